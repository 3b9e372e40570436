/*
 * Turns data set rows into spreadsheet table rows, driven by lists of column descriptions. A
 * caller picks the columns with shownColumns, adds their captions with addColumns, then adds
 * values through currentValues or appendRows. The same column list has to be used for captions and
 * values, because they match by position alone.
 */
#include "reports/kit/exporttable.h"

namespace kit
{

namespace
{

QVariant cell(const ExportColumn& column, const QVariant& value)
{
    return column.is(Date) ? reportengine::dateCell(value) : value;
}

} // namespace

ExportColumns halfCarcassColumns(const HalfCarcassFields& f, const ExportColumns& after)
{
    ExportColumns columns{{"Lote", f.lote},
                          {"Seq.", f.sequencia},
                          {"Banda", f.banda},
                          {"Habilitação", f.habilitacao},
                          {"SISBOV", f.sisbov, Identifier}};
    columns.insert(columns.end(), after.begin(), after.end());
    return columns;
}

ExportColumns shownColumns(const ExportColumns& columns, bool optionalShown)
{
    ExportColumns shown;
    for (const ExportColumn& c : columns) {
        if (optionalShown || !c.is(Optional)) {
            shown.push_back(c);
        }
    }
    return shown;
}

void addColumns(reportengine::DataTable& table, const ExportColumns& columns)
{
    for (const ExportColumn& c : columns) {
        if (c.is(Identifier)) {
            // Taken before the caption is added, so it is the new column's own index: with 2
            // captions present, a fifth column SISBOV is marked 6.
            table.identifiers << int(table.captions.size());
        }
        table.captions << QString::fromUtf8(c.caption);
    }
}

QVector<QVariant> currentValues(const session::DataSet& set, const ExportColumns& columns)
{
    QVector<QVariant> values;
    for (const ExportColumn& c : columns) {
        values << cell(c, set.field(QLatin1String(c.field)));
    }
    return values;
}

void appendRows(reportengine::DataTable& table, const session::DataSet& set,
                const QVector<QVariant>& prefix, const ExportColumns& columns)
{
    // Field positions are looked up once, not again for each row.
    std::vector<int> indexes;
    for (const ExportColumn& c : columns) {
        indexes.push_back(set.fieldIndex(QLatin1String(c.field)));
    }
    for (int r = 0; r < set.rowCount(); ++r) {
        // The prefix's captions must already stand before those of columns in the table.
        QVector<QVariant> row = prefix;
        for (size_t c = 0; c < columns.size(); ++c) {
            row << cell(columns[c], set.value(r, indexes[c]));
        }
        table.rows << row;
    }
}

} // namespace kit
