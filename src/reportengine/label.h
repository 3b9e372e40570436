#pragma once

#include "reportengine/textelement.h"

namespace reportengine
{

// A fixed caption; handlers may change it.
class Label : public TextElement
{
public:
    Label(QString name, QRectF rectMm, QString caption = {})
        : TextElement(ElementKind::Label, std::move(name), rectMm), caption(std::move(caption))
    {
    }
    QString caption;
};

} // namespace reportengine
