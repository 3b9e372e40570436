// What a report is called: its code and its name, on its form's title and its page header.
#pragma once

#include <QString>

namespace kit
{

struct ReportName {
    QString code; // "R08": the stamp's report, the start of a proposed file name
    QString name; // "Mapeamento de Câmaras de Resfriamento"
    // The form's title, "R08 - Mapeamento de Câmaras de Resfriamento".
    QString title() const { return code + QStringLiteral(" - ") + name; }
};

} // namespace kit
