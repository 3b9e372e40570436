// What a report parameter form hands to its report: the filters its statements bind and the
// texts and switches its band handlers print. Each report's state adds its own to these.
#pragma once

#include <QDate>
#include <QString>

namespace kit
{

// The filters every report's statements bind: the line, the slaughter date and the flags of
// the destination and lot lists (1 when the list filters).
struct Filtros {
    double idLinhaProducao = 0;
    QDate dataAbate;
    int filtrarProcedencia = 0;
    int filtrarLote = 0;
};

// What the band handlers read from the form besides the filters.
struct FormState {
    // The company prints the emission date in the page footer.
    bool ImprimiDataEmissao = false;
    // The filter texts of the page header ("<Todas>" for an empty list).
    QString listaProcedenciaFiltro;
    QString listaLoteFiltro;
};

} // namespace kit
