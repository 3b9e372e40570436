#pragma once

#include "reportengine/textelement.h"

namespace reportengine
{

class DataSource;

// A field of the current row of any data set, formatted with a display format.
class DataText : public TextElement
{
public:
    DataText(QString name, QRectF rectMm, DataSource* source, QString field)
        : TextElement(ElementKind::DataText, std::move(name), rectMm), source(source),
          field(std::move(field))
    {
    }
    DataSource* source;
    QString field;
    QString displayFormat; // notation "dd/mm/yyyy hh:nn", "#,0.00;-#,0.00"
    bool blankWhenZero = false;
};

} // namespace reportengine
