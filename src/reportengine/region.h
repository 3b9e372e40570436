#pragma once

#include "reportengine/element.h"

#include <memory>
#include <vector>

namespace reportengine
{

// Holds elements (positioned relative to the region), hidden as a whole, growing with its
// content and never split.
class Region : public Element
{
public:
    Region(QString name, QRectF rectMm) : Element(ElementKind::Region, std::move(name), rectMm) {}

    template <class T, class... Args> T* add(Args&&... args)
    {
        auto e = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = e.get();
        elements.push_back(std::move(e));
        return raw;
    }

    std::vector<std::unique_ptr<Element>> elements;
    bool stretch = true;
};

} // namespace reportengine
