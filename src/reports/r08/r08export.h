// R08's rows for a spreadsheet: the half-carcass list and the summary table, as printed.
#pragma once

#include "reportengine/datatable.h"
#include "reports/kit/exporttable.h"
#include "reports/kit/rowkeeper.h"
#include "session/dataset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace r08
{

// The rows one run of R08 read, kept as its pages were made: what "Exportar" and the data files
// of rastro-report write, so that they hold the rows the pages show whatever the database does
// afterwards. The band handlers fill it in print order.
class R08Rows
{
public:
    // A run that prints the "Conforme Para" columns or not.
    explicit R08Rows(bool conformePara) : conformePara_(conformePara) {}

    // The half carcasses of the list printed under main's current row, a chamber's heading;
    // key says what the list was opened with. A list laid out again (moved to the next page)
    // was read again: its last reading is the one the page shows.
    void list(const QString& key, const session::DataSet& main, const session::DataSet& halves);
    // The summary table the run printed.
    void resumo(const session::DataSet& rows);

    // The half carcasses of every list printed, each list once, in the report's order, then the
    // summary table; the "Conforme Para" columns only when the report shows them.
    QList<reportengine::DataTable> tables() const;

private:
    struct List {
        QVector<QVariant> heading; // the chamber and its closing, as they print above the list
        session::DataSet halves;
    };

    reportengine::DataTable meiasCarcacas() const;
    reportengine::DataTable resumoTable() const;

    bool conformePara_;
    kit::RowKeeper<QString, List> lists_;
    session::DataSet resumo_;
};

} // namespace r08
