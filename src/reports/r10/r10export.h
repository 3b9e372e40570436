// R10's rows for a spreadsheet: the pH list of every chamber opening, its totals and the
// disqualification summary, as printed.
#pragma once

#include "reportengine/datatable.h"
#include "reports/kit/exporttable.h"
#include "reports/kit/rowkeeper.h"
#include "session/dataset.h"

#include <QVector>

namespace r10
{

// The rows one run of R10 read, kept as its pages were made: what "Exportar" and the data files
// of rastro-report write, so that they hold the rows the pages show whatever the database (or
// another report rewriting the legend keys) does afterwards. The band handlers fill it.
class R10Rows
{
public:
    // The half carcasses and the totals read for main's current row, an opening. An opening
    // laid out again (moved to the next page) was read again: its last reading is the one the
    // page shows.
    void opening(const session::DataSet& main, const session::DataSet& halves,
                 const session::DataSet& totals);
    // The halves per disqualification reason the run's summary printed.
    void reasons(const session::DataSet& summary);

    // Three tables, in the report's order: the half carcasses of every opening printed, with
    // the opening's heading ("Meias-carcaças"); each opening's halves per status ("Total de
    // Meias Carcaças"); the halves per disqualification reason over the run ("Motivo
    // Desclassificações").
    QList<reportengine::DataTable> tables() const;

private:
    struct Opening {
        QVector<QVariant> heading; // as it prints above the list
        QVector<QVariant> key;     // enough of it to tell one opening's totals from another's
        session::DataSet halves;
        session::DataSet totals;
    };

    kit::RowKeeper<int, Opening> openings_; // by the main data set's row
    session::DataSet reasons_;
};

} // namespace r10
