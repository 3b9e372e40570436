// One generation of a report into a Document: walks the data sets, raises the handlers, and
// places the bands through a PageWriter. Used by Generator.
#pragma once

#include "reportengine/bandlayouter.h"
#include "reportengine/pagewriter.h"
#include "reportengine/report.h"
#include "reportengine/runningtotals.h"

#include <QDateTime>
#include <QLocale>
#include <QPointF>

#include <functional>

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

    // Called at every detail row, pages final or not (a long block may be pending); may throw
    // GenerationCancelled.
    std::function<void()> working;

    // Generates every page; handler exceptions propagate.
    void run();

private:
    // Where the generation stands, as far as a block kept together must undo it when the block
    // moves past a break (the pages and the sums keep their own snapshots).
    struct State {
        int mainRow = -1;
        // The footer shows the last main row that reached the page: a row whose band moves
        // to the next page belongs to that page's footer.
        int footerRow = -1;
        int detailsOnPage = 0;
        int finishedPages = 0;
    };

    // Where a band with sub-reports started: its top left, page, the page's body bottom and
    // its first op there.
    struct HostBandStart {
        QPointF at;
        int page = 0;
        double pageBottom = 0;
        size_t firstOp = 0;
    };

    void startPage();
    void finishPage();
    void announce();

    // Prints what follows a group's last row: its footer and those of the groups around it
    // that end there too.
    using Tail = std::function<void()>;

    void printBody(Report& r);
    int printGroupLevel(Report& r, size_t level, int row, const Tail& tail);
    void printGroupHeader(Report& r, Group& g, int row);
    bool breaksAt(Report& r, size_t level, int row);
    int groupEnd(Report& r, size_t level, int row);
    // tail: what follows the row (a group's footer), printed with it.
    void printDetail(Report& r, int row, const Tail& tail = {});
    // newPage: the band starts on a new page, if it shows anything.
    void printBand(Report& r, Band* band, int row, bool newPage = false);
    void placeBand(Band& band, LaidBand& laid);
    void placeBandWithSubReports(Band& band, LaidBand& laid, const Tail& tail);
    void placeSubReports(Band& band, const HostBandStart& start, double staticEnd, bool carry,
                         const std::function<void(double)>& finish);
    void finishHostBand(const LaidBand& laid, const HostBandStart& start, double contentEnd);
    // Returns where the sub-report ends; given after, hands that on to it instead, from its
    // last row.
    double flowSubReport(SubReport& s, double y, double offsetAfterBreak,
                         const std::function<void(double)>& after);
    void printFixedBand(Report& r, Band* band, double y, double* height);
    void emitOps(const LaidBand& laid, double x, double y, bool anchoredOnly, bool skipAnchored);
    void positionRow(Report& r, int row);
    void place(Report& r, Band& band, LaidBand& laid, int row, const Tail& tail = {});
    void markPlaced();
    // A node of the preview's outline at the current depth; its page is known once a band of
    // its content is placed (landOutline).
    void addOutline(const QString& text);
    void landOutline(bool showsSomething);

    // Where a block kept together goes when it does not fit an empty column or page either:
    // where it stood (moving it would only leave the room there empty), or after the break
    // all the same (a group's last row with a footer taller than a page: the footer must not
    // start the page alone).
    enum class TooTall { SplitWhereItStands, SplitAfterTheBreak };
    // evenFromTheTop: the block moves at any break, also one it meets at the top of a column.
    template <class F>
    void keepTogether(bool enabled, F body, TooTall tooTall = TooTall::SplitWhereItStands,
                      bool evenFromTheTop = false);
    // Runs print in a block; false (all it printed still there) when the block overflowed.
    template <class F> bool tryBlock(bool mustFit, F print, BlockOverflow* overflow);
    struct Undo {
        PageWriter::Snapshot pages;
        std::vector<double> sums;
        State state;
        size_t outlineLanded; // outline nodes before it had their page
    };
    Undo undoPoint() const;
    void undo(const Undo& u);

    Report& main_;
    Document& doc_;
    FlowOptions options_;
    PageWriter writer_;
    BandLayouter layouter_;
    State state_;
    int placingMainRow_ = -1; // main row of the band being placed; -1 for other bands
    int announced_ = 0;
    int outlineDepth_ = 0; // groups with a node around what prints now
    // Pages from the lowest of these on are not final yet: a block may still be undone back to
    // it, or a band that started on it may still grow there.
    std::vector<int> heldPages_;
    const Report* carrying_ = nullptr; // a list whose last rows carry what follows its band
    int splittingAfterBreak_ = 0;      // a last row and its footer split after a break
    bool splitNextBlock_ = false;      // the footer's own block, the first met after that row
    class PageHold;
    RunningTotals totals_;
};

} // namespace reportengine
