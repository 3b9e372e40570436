#include "reports/r10/r10export.h"

namespace r10
{

namespace
{

using reportengine::DataTable;

struct Column {
    const char* caption;
    const char* field;
    bool date = false;
};

// The opening's heading as it prints above its list; its dates are dates in a spreadsheet.
const Column kOpening[] = {{"Câmara", "DESCRICAO_CAMARA"},
                           {"Maturação", "DESC_MATURACA"},
                           {"Fechamento", "DATA_FECHAMENTO_CAMARA", true},
                           {"Abertura", "DATA_ABERTURA_CAMARA", true},
                           {"Data Início Coleta", "DATA_INICIO_COLETA", true},
                           {"Data Final Coleta", "DATA_FIM_COLETA", true}};
// Enough of the heading to tell one opening's totals from another's.
const Column kOpeningKey[] = {{"Câmara", "DESCRICAO_CAMARA"},
                              {"Fechamento", "DATA_FECHAMENTO_CAMARA", true},
                              {"Abertura", "DATA_ABERTURA_CAMARA", true}};
const Column kHalves[] = {{"Lote", "LOTE"},
                          {"Seq.", "SEQUENCIAL"},
                          {"Banda", "BANDA"},
                          {"Habilitação", "PROCEDENCIA"},
                          {"SISBOV", "NUMERO_DIA"},
                          {"pH", "VALOR_PH"},
                          {"Conforme Para", "STATUS"},
                          {"Motivo Desclassificação", "ANOMALIAS"}};
const Column kTotals[] = {{"Status", "STATUS"}, {"Quantidade", "QUANTIDADE"}};
const Column kReasons[] = {
    {"Código", "CODIGO"}, {"Descrição", "DESCRICAO"}, {"Quantidade", "QTDE"}};

template <size_t N> void addCaptions(DataTable& table, const Column (&columns)[N])
{
    for (const Column& c : columns) {
        table.captions << QString::fromUtf8(c.caption);
    }
}

// The current row's values of columns.
template <size_t N>
QVector<QVariant> currentValues(const session::DataSet& set, const Column (&columns)[N])
{
    QVector<QVariant> values;
    for (const Column& c : columns) {
        const QVariant v = set.field(QLatin1String(c.field));
        values << (c.date ? reportengine::dateCell(v) : v);
    }
    return values;
}

// One table row per row of set, after the values of prefix.
template <size_t N>
void appendRows(DataTable& table, session::DataSet& set, const QVector<QVariant>& prefix,
                const Column (&columns)[N])
{
    for (set.first(); !set.eof(); set.next()) {
        table.rows << prefix + currentValues(set, columns);
    }
}

// Puts the main data set back on its row however the export ends.
class RowKeeper
{
public:
    explicit RowKeeper(session::DataSet& set) : set_(set), row_(set.currentRow()) {}
    ~RowKeeper()
    {
        if (row_ >= 0 && row_ < set_.rowCount()) {
            set_.setCurrentRow(row_);
        }
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    session::DataSet& set_;
    int row_;
};

} // namespace

QList<DataTable> dataTables(R10Data& data, const R10Filtros& filtros)
{
    DataTable halves;
    halves.name = QStringLiteral("Meias-carcaças");
    addCaptions(halves, kOpening);
    addCaptions(halves, kHalves);
    DataTable totals;
    totals.name = QStringLiteral("Total de Meias Carcaças");
    addCaptions(totals, kOpeningKey);
    addCaptions(totals, kTotals);
    DataTable reasons;
    reasons.name = QStringLiteral("Motivo Desclassificações");
    addCaptions(reasons, kReasons);

    session::DataSet& main = data.cds_Relatorio;
    if (!main.isOpen()) {
        data.openRelatorio(filtros);
    }
    {
        const RowKeeper keeper(main);
        // Each main row is an opening with its own heading, list and totals.
        for (int r = 0; r < main.rowCount(); ++r) {
            main.setCurrentRow(r);
            data.openRelatorioItem(filtros);
            appendRows(halves, data.cds_RelatorioItem, currentValues(main, kOpening), kHalves);
            appendRows(totals, data.CDS_Total, currentValues(main, kOpeningKey), kTotals);
        }
    }
    // The summary counts the reasons of the whole run, which the legend keys hold once rebuilt.
    data.CarregaLegendas(filtros);
    data.openLegendaAnomalias();
    appendRows(reasons, data.cdsLegendaAnomalias, {}, kReasons);
    return {halves, totals, reasons};
}

} // namespace r10
