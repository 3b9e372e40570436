#pragma once

#include "reportengine/textelement.h"

namespace reportengine
{

enum class SystemVariableType { PageNumber, PageDescription, PrintDate, PrintDateTime };

// Page number ("3"), page description ("Página 3 de 12"), print date or date-time.
class SystemVariable : public TextElement
{
public:
    SystemVariable(QString name, QRectF rectMm, SystemVariableType type)
        : TextElement(ElementKind::SystemVariable, std::move(name), rectMm), type(type)
    {
    }
    SystemVariableType type;
    QString displayFormat; // for the dates; empty: "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss"
};

} // namespace reportengine
