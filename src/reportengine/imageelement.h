#pragma once

#include "reportengine/element.h"

#include <QImage>

namespace reportengine
{

// A picture stretched into its box, with or without keeping the aspect ratio (then centred).
class ImageElement : public Element
{
public:
    ImageElement(QString name, QRectF rectMm) : Element(ElementKind::Image, std::move(name), rectMm)
    {
    }
    QImage image;
    bool keepAspectRatio = false;
    int tag = 0; // free for the template's handlers
};

} // namespace reportengine
