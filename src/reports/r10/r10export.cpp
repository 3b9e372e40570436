/*
 * Keeps what each opening and the summary read while the report was generated, then lays it out as
 * three tables. The heading values are taken from the main row at once, because main moves on to
 * other openings before the tables are asked for. The tables are then made from the stored values
 * without a query. A column list serves both for a table's columns and for its rows, so the two
 * uses must name the same lists in the same order.
 */
#include "reports/r10/r10export.h"

namespace r10
{

namespace
{

using kit::ExportColumns;
using reportengine::DataTable;

// The opening's heading as it prints above its list; its dates are dates in a spreadsheet.
const ExportColumns kOpening = {{"Câmara", "DESCRICAO_CAMARA"},
                                {"Maturação", "DESC_MATURACA"},
                                {"Fechamento", "DATA_FECHAMENTO_CAMARA", kit::Date},
                                {"Abertura", "DATA_ABERTURA_CAMARA", kit::Date},
                                {"Data Início Coleta", "DATA_INICIO_COLETA", kit::Date},
                                {"Data Final Coleta", "DATA_FIM_COLETA", kit::Date}};
// Enough of the heading to tell one opening's totals from another's.
const ExportColumns kOpeningKey = {{"Câmara", "DESCRICAO_CAMARA"},
                                   {"Fechamento", "DATA_FECHAMENTO_CAMARA", kit::Date},
                                   {"Abertura", "DATA_ABERTURA_CAMARA", kit::Date}};
const ExportColumns kHalves =
    kit::halfCarcassColumns({"LOTE", "SEQUENCIAL", "BANDA", "PROCEDENCIA", "NUMERO_DIA"},
                            {{"pH", "VALOR_PH"},
                             {"Conforme Para", "STATUS"},
                             {"Motivo Desclassificação", "ANOMALIAS", kit::Identifier}});
// The field names are the column aliases of kSqlTotal and must change with them.
const ExportColumns kTotals = {{"Status", "STATUS"}, {"Quantidade", "QUANTIDADE"}};
const ExportColumns kReasons = {
    {"Código", "CODIGO", kit::Identifier}, {"Descrição", "DESCRICAO"}, {"Quantidade", "QTDE"}};

} // namespace

void R10Rows::opening(const session::DataSet& main, const session::DataSet& halves,
                      const session::DataSet& totals)
{
    openings_.keep(main.currentRow(), {kit::currentValues(main, kOpening),
                                       kit::currentValues(main, kOpeningKey), halves, totals});
}

void R10Rows::reasons(const session::DataSet& summary)
{
    reasons_ = summary;
}

QList<DataTable> R10Rows::tables() const
{
    DataTable halves;
    halves.name = QStringLiteral("Meias-carcaças");
    // The opening's columns go in before the list's, the order in which heading and kHalves are
    // handed to appendRows below.
    kit::addColumns(halves, kOpening);
    kit::addColumns(halves, kHalves);
    DataTable totals;
    totals.name = QStringLiteral("Total de Meias Carcaças");
    kit::addColumns(totals, kOpeningKey);
    // Five columns in all: three that identify the opening and the two of kTotals.
    kit::addColumns(totals, kTotals);
    DataTable reasons;
    reasons.name = QStringLiteral("Motivo Desclassificações");
    kit::addColumns(reasons, kReasons);
    // Each opening has its own heading, list and totals, in the report's order.
    for (const Opening& opening : openings_.readings()) {
        kit::appendRows(halves, opening.halves, opening.heading, kHalves);
        kit::appendRows(totals, opening.totals, opening.key, kTotals);
    }
    // The summary covers the whole run, so its rows take no opening's values in front, just as its
    // table has no heading columns.
    kit::appendRows(reasons, reasons_, {}, kReasons);
    return {halves, totals, reasons};
}

} // namespace r10
