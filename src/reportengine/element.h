// Base of every printable element of a band: a name, a rectangle in mm relative to its band
// (or region), visibility and how it follows the growth of its band.
#pragma once

#include <QRectF>
#include <QString>

namespace reportengine
{

enum class ElementKind {
    Label,
    DataText,
    SystemVariable,
    Calc,
    Shape,
    Line,
    Image,
    Region,
    SubReport
};

class Element
{
public:
    Element(ElementKind kind, QString name, QRectF rectMm)
        : name(std::move(name)), rect(rectMm), kind_(kind)
    {
    }
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ElementKind kind() const { return kind_; }
    bool isText() const
    {
        return kind_ == ElementKind::Label || kind_ == ElementKind::DataText ||
               kind_ == ElementKind::SystemVariable || kind_ == ElementKind::Calc;
    }

    QString name;
    QRectF rect; // mm, relative to the band or region that holds the element
    bool visible = true;
    // The height follows the band's (or region's) growth, keeping the bottom distance.
    bool stretchWithParent = false;
    // Keeps its distance to the bottom of the band after the band has grown.
    bool anchorBottom = false;
    // Placed below this element (sub-reports stacked whatever their heights); a hidden one
    // gives up its space.
    Element* shiftBelow = nullptr;

private:
    ElementKind kind_;
};

} // namespace reportengine
