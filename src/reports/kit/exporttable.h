// The rows a report's pages read, as tables for a spreadsheet: each report names its columns
// as data (caption and field of a data set) and keeps the readings its band handlers make.
#pragma once

#include "reportengine/datatable.h"
#include "session/dataset.h"

#include <QVariant>
#include <QVector>

#include <vector>

namespace kit
{

// What a column's values are, beyond plain cells; a column may be several.
enum ColumnKind {
    Plain = 0,
    Date = 1,       // a date in a spreadsheet (see reportengine::dateCell)
    Identifier = 2, // a SISBOV, a list of reason codes, a code: always text
    Optional = 4,   // only when the report shows its optional columns
};

// One column of an exported table: its caption and the data set's field it shows.
struct ExportColumn {
    const char* caption;
    const char* field;
    int kinds = Plain;
    bool is(ColumnKind kind) const { return (kinds & kind) != 0; }
};
using ExportColumns = std::vector<ExportColumn>;

// The fields that name a half carcass in a report's list, and the columns that show them: the
// same captions in every report's spreadsheet, then the report's own columns after them.
struct HalfCarcassFields {
    const char* lote;
    const char* sequencia;
    const char* banda;
    const char* habilitacao;
    const char* sisbov;
};
ExportColumns halfCarcassColumns(const HalfCarcassFields& fields, const ExportColumns& after);

// The columns a run shows: all of them, or those that are not optional.
ExportColumns shownColumns(const ExportColumns& columns, bool optionalShown);

// Appends the columns' captions to table and marks those that hold identifiers.
void addColumns(reportengine::DataTable& table, const ExportColumns& columns);

// The current row's values of columns; throws session::Error for a field set lacks.
QVector<QVariant> currentValues(const session::DataSet& set, const ExportColumns& columns);

// One table row per row of set, whatever its cursor: prefix, then the values of columns.
void appendRows(reportengine::DataTable& table, const session::DataSet& set,
                const QVector<QVariant>& prefix, const ExportColumns& columns);

} // namespace kit
