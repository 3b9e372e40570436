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
void appendRows(DataTable& table, const session::DataSet& set, const QVector<QVariant>& prefix,
                const Column (&columns)[N])
{
    QList<int> indexes;
    for (const Column& c : columns) {
        indexes << set.fieldIndex(QLatin1String(c.field));
    }
    for (int r = 0; r < set.rowCount(); ++r) {
        QVector<QVariant> row = prefix;
        for (size_t c = 0; c < N; ++c) {
            const QVariant& v = set.value(r, indexes[int(c)]);
            row << (columns[c].date ? reportengine::dateCell(v) : v);
        }
        table.rows << row;
    }
}

// The columns of table that hold identifiers: the SISBOV, the list of reason codes, a code.
template <size_t N> void markIdentifiers(DataTable& table, int first, const Column (&columns)[N])
{
    for (size_t c = 0; c < N; ++c) {
        const QLatin1String field(columns[c].field);
        if (field == QLatin1String("NUMERO_DIA") || field == QLatin1String("ANOMALIAS") ||
            field == QLatin1String("CODIGO")) {
            table.identifiers << first + int(c);
        }
    }
}

} // namespace

void R10Rows::opening(const session::DataSet& main, const session::DataSet& halves,
                      const session::DataSet& totals)
{
    openings_[main.currentRow()] = {currentValues(main, kOpening), currentValues(main, kOpeningKey),
                                    halves, totals};
}

void R10Rows::reasons(const session::DataSet& summary)
{
    reasons_ = summary;
}

QList<DataTable> R10Rows::tables() const
{
    DataTable halves;
    halves.name = QStringLiteral("Meias-carcaças");
    addCaptions(halves, kOpening);
    addCaptions(halves, kHalves);
    markIdentifiers(halves, int(std::size(kOpening)), kHalves);
    DataTable totals;
    totals.name = QStringLiteral("Total de Meias Carcaças");
    addCaptions(totals, kOpeningKey);
    addCaptions(totals, kTotals);
    DataTable reasons;
    reasons.name = QStringLiteral("Motivo Desclassificações");
    addCaptions(reasons, kReasons);
    markIdentifiers(reasons, 0, kReasons);
    // Each main row is an opening with its own heading, list and totals, in the report's order.
    for (const auto& [row, opening] : openings_) {
        appendRows(halves, opening.halves, opening.heading, kHalves);
        appendRows(totals, opening.totals, opening.key, kTotals);
    }
    appendRows(reasons, reasons_, {}, kReasons);
    return {halves, totals, reasons};
}

} // namespace r10
