// One generation of a report into a Document: walks the data sets, raises the handlers, and
// places the bands through a PageWriter. Used by Generator.
#pragma once

#include "reportengine/bandlayouter.h"
#include "reportengine/pagewriter.h"
#include "reportengine/report.h"
#include "reportengine/runningtotals.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <map>
#include <vector>

namespace reportengine
{

class SubReport;

// Thrown between pages when the generation was cancelled.
struct GenerationCancelled {
};

struct FlowOptions {
    QDateTime printTime = QDateTime::currentDateTime();
    QLocale locale;
};

class ReportFlow
{
public:
    ReportFlow(Report& report, Document& doc, FlowOptions options);

    // Called after each page whose content is final, with the number of final pages; may
    // throw GenerationCancelled.
    std::function<void(int)> pagesFinal;

    // Generates every page; handler exceptions propagate.
    void run();

private:
    struct Occurrence; // state of one report (main or child) while it prints

    void startPage();
    void finishPage();
    void announce();

    void printBody(Report& r);
    int printGroupLevel(Report& r, size_t level, int row);
    bool breaksAt(Report& r, size_t level, int row);
    void printDetail(Report& r, int row);
    void printBand(Report& r, Band* band, int row);
    void placeBand(Band& band, LaidBand& laid);
    void placeBandWithSubReports(Band& band, LaidBand& laid);
    double flowSubReport(SubReport& s, double y);
    void printFixedBand(Report& r, Band* band, double y, double* height);
    void emitOps(const LaidBand& laid, double x, double y, bool anchoredOnly, bool skipAnchored);
    void positionRow(Report& r, int row);
    void place(Report& r, Band& band, LaidBand& laid, int row);
    void markPlaced();

    template <class F> void keepTogether(bool enabled, F body);

    Report& main_;
    Document& doc_;
    FlowOptions options_;
    PageWriter writer_;
    BandLayouter layouter_;
    int mainRow_ = -1;
    // The footer shows the last main row that reached the page: a row whose band moves to the
    // next page belongs to that page's footer.
    int footerRow_ = -1;
    int placingMainRow_ = -1; // main row of the band being placed; -1 for other bands
    int detailsOnPage_ = 0;
    int finishedPages_ = 0;
    int announced_ = 0;
    int groupLevelOutline_ = 0;
    RunningTotals totals_;
};

} // namespace reportengine
