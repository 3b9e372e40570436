/*
 * Gathers the rows of an R08 run while its pages are made and turns them into two tables on
 * request. list() files each half-carcass reading under its key together with the chamber heading,
 * and resumo() holds the summary. tables() then builds both from these stored readings without
 * querying again, so it belongs after the run has filled them.
 */
#include "reports/r08/r08export.h"

namespace r08
{

namespace
{

using kit::ExportColumns;

// The chamber heading a list prints under.
const ExportColumns kHeading = {{"Câmara", "CAMARA"},
                                {"Data Fechamento", "DATA_FECHAMENTO_CAMARA", kit::Date}};
const ExportColumns kHalves =
    kit::halfCarcassColumns({"SEQ_LOTE", "SEQUENCIA_ABATE", "BANDA", "CLASSIFICACAO", "NUMERO_DIA"},
                            {{"Motivo Desclassificação", "ANOMALIAS", kit::Identifier},
                             {"Conforme Para", "STATUS", kit::Optional}});
const ExportColumns kResumo = {{"Câmara", "CAMARA"},
                               {"Habilitação", "CLASSIFICACAO_RASTREABILIDADE"},
                               {"Conforme Para", "STATUS", kit::Optional},
                               {"Motivo Desclassificação", "ANOMALIAS", kit::Identifier},
                               {"Total", "TOTAL_CAMARA"},
                               {"Desclassificadas Abate", "DESCLASSIFICADOS"},
                               {"Habilitadas p/ Exportação", "CLASSIFICADOS"}};

} // namespace

void R08Rows::list(const QString& key, const session::DataSet& main, const session::DataSet& halves)
{
    // The heading values are read now, because main's current row moves on to other chambers
    // before tables() is called.
    lists_.keep(key, {kit::currentValues(main, kHeading), halves});
}

void R08Rows::resumo(const session::DataSet& rows)
{
    resumo_ = rows;
}

QList<reportengine::DataTable> R08Rows::tables() const
{
    return {meiasCarcacas(), resumoTable()};
}

reportengine::DataTable R08Rows::meiasCarcacas() const
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Meias-carcaças");
    // Filtered once and used for both the captions and the rows, so the two stay aligned when
    // Conforme Para is hidden.
    const ExportColumns halves = kit::shownColumns(kHalves, conformePara_);
    kit::addColumns(table, kHeading);
    kit::addColumns(table, halves);
    for (const List& list : lists_.readings()) {
        kit::appendRows(table, list.halves, list.heading, halves);
    }
    return table;
}

reportengine::DataTable R08Rows::resumoTable() const
{
    reportengine::DataTable table;
    table.name = QStringLiteral("Resumo");
    const ExportColumns columns = kit::shownColumns(kResumo, conformePara_);
    kit::addColumns(table, columns);
    // The heading is empty because the summary carries the chamber as a column of its own.
    kit::appendRows(table, resumo_, {}, columns);
    return table;
}

} // namespace r08
