// A horizontal strip of a report printed at one moment of the flow (page header, detail, ...).
#pragma once

#include "reportengine/element.h"

#include <functional>
#include <memory>
#include <vector>

namespace reportengine
{

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ColumnFooter,
    Summary,
    PageFooter
};

class Band
{
public:
    Band(BandKind kind, double heightMm) : kind(kind), height(heightMm) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    template <class T, class... Args> T* add(Args&&... args)
    {
        auto e = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = e.get();
        elements.push_back(std::move(e));
        return raw;
    }
    // Element of this band or of its regions by name; nullptr if none.
    Element* find(const QString& name) const;

    BandKind kind;
    double height; // mm at design
    bool canGrow = true;
    bool visible = true;
    bool newPage = false; // summary: starts on a new page
    // Not empty: the band has a node of that name in the preview's outline (the summary's).
    QString outlineText;
    // Runs just before the band is laid out; may throw to stop the generation.
    std::function<void()> beforePrint;
    std::vector<std::unique_ptr<Element>> elements;
};

} // namespace reportengine
