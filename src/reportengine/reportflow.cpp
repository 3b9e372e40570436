#include "reportengine/reportflow.h"

#include "reportengine/datasource.h"
#include "reportengine/displayformat.h"
#include "reportengine/region.h"
#include "reportengine/subreport.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace reportengine
{

namespace
{

// A report without a data source counts as having no rows, so the callers need no null check of
// their own.
int rowCount(const Report& r)
{
    return r.data ? r.data->rowCount() : 0;
}

// One level deeper in the outline while a group that made a node prints.
class OutlineNesting
{
public:
    OutlineNesting(int& depth, bool deeper) : depth_(depth), deeper_(deeper) { depth_ += deeper_; }
    ~OutlineNesting() { depth_ -= deeper_; }
    OutlineNesting(const OutlineNesting&) = delete;
    OutlineNesting& operator=(const OutlineNesting&) = delete;

private:
    int& depth_;
    int deeper_;
};

// Looks at the band's direct elements only; a sub-report nested inside another element is not
// found here.
bool hasSubReports(const Band& band)
{
    return std::any_of(band.elements.begin(), band.elements.end(),
                       [](const auto& e) { return e->kind() == ElementKind::SubReport; });
}

bool showsAnything(const std::vector<std::unique_ptr<Element>>& elements)
{
    return std::any_of(elements.begin(), elements.end(), [](const auto& e) {
        return e->visible && (e->kind() != ElementKind::Region ||
                              showsAnything(static_cast<const Region&>(*e).elements));
    });
}

// How far below the top of a new column a kept-together sub-report starts when a break
// moves it there: as far as below its band's top, when nothing of the band stands above it
// (the band lands there as it is); at the top when it follows content left behind.
double offsetAfterBreak(const Band& band, const SubReport& sub)
{
    if (sub.shiftBelow) {
        return 0;
    }
    const bool above = std::any_of(band.elements.begin(), band.elements.end(), [&](const auto& e) {
        return e.get() != &sub && e->visible && e->rect.top() < sub.rect.top();
    });
    return above ? 0 : sub.rect.top();
}

} // namespace

ReportFlow::ReportFlow(Report& report, Document& doc, FlowOptions options)
    : main_(report), doc_(doc), options_(std::move(options)), writer_(doc),
      layouter_(doc, options_.printTime, options_.locale)
{
    // Both callbacks capture this, so the flow must stay at the same address for as long as the
    // writer may break pages.
    writer_.startPage = [this] { startPage(); };
    writer_.finishPage = [this] { finishPage(); };
}

void ReportFlow::run()
{
    doc_.clear(main_.page);
    doc_.documentName = main_.documentName;
    doc_.setState(Document::State::Generating);
    totals_.collect(main_);
    state_.mainRow = rowCount(main_) > 0 ? 0 : -1;
    positionRow(main_, state_.mainRow);
    if (main_.beforePrint) {
        main_.beforePrint();
    }

    std::vector<ColumnSpec> columns;
    if (main_.columns.empty()) {
        columns.push_back({main_.page.margins.left(), main_.page.printableWidth()});
    } else {
        for (const ColumnSpec& c : main_.columns) {
            columns.push_back({main_.page.margins.left() + c.left, c.width});
        }
    }
    startPage();
    writer_.pushFrame(ColumnFrame(columns, main_.columnFlow, 0), writer_.bodyTop());
    if (Band* header = main_.bandIfAny(BandKind::ColumnHeader)) {
        writer_.frame().onColumnStart = [this, header] {
            printBand(main_, header, state_.mainRow);
        };
    }
    writer_.printColumnHeader();
    printBody(main_);
    landOutline(true);
    finishPage();
    announce();
}

// --- pages -------------------------------------------------------------------------------

void ReportFlow::startPage()
{
    doc_.addPage();
    state_.detailsOnPage = 0;
    const PageSetup& ps = main_.page;
    double headerHeight = 0;
    printFixedBand(main_, main_.bandIfAny(BandKind::PageHeader), ps.margins.top(), &headerHeight);
    const Band* footer = main_.bandIfAny(BandKind::PageFooter);
    const double footerHeight = footer ? footer->height : 0;
    writer_.setBody(ps.margins.top() + headerHeight,
                    ps.paper.height() - ps.margins.bottom() - footerHeight);
}

void ReportFlow::finishPage()
{
    const PageSetup& ps = main_.page;
    if (Band* footer = main_.bandIfAny(BandKind::PageFooter)) {
        // The footer prints with the last row that reached this page. If row 7 caused the break,
        // mainRow is already 7 while footerRow is still 6; the swap lets the footer show 6, and
        // mainRow then returns to 7 for the next page's header.
        const int row = state_.mainRow;
        state_.mainRow = state_.footerRow;
        printFixedBand(main_, footer, ps.paper.height() - ps.margins.bottom() - footer->height,
                       nullptr);
        state_.mainRow = row;
    }
    state_.finishedPages = doc_.pageCount();
    announce();
}

// Keeps a page, and those after it, from becoming final while it lives.
class ReportFlow::PageHold
{
public:
    PageHold(ReportFlow& flow, int page) : flow_(flow) { flow_.heldPages_.push_back(page); }
    ~PageHold() { flow_.heldPages_.pop_back(); }
    PageHold(const PageHold&) = delete;
    PageHold& operator=(const PageHold&) = delete;

private:
    ReportFlow& flow_;
};

void ReportFlow::announce()
{
    int final = state_.finishedPages;
    for (int page : heldPages_) {
        final = std::min(final, page);
    }
    if (writer_.blocksMayMove() || final <= announced_) {
        return;
    }
    announced_ = final;
    doc_.setFinalPages(announced_);
    if (pagesFinal) {
        pagesFinal(announced_);
    }
}

void ReportFlow::printFixedBand(Report& r, Band* band, double y, double* height)
{
    // Zeroed first so that a missing or hidden band takes no room from the body.
    if (height) {
        *height = 0;
    }
    if (!band) {
        return;
    }
    // Header and footer show the main set's row being printed (its last row after the end).
    positionRow(r, state_.mainRow);
    if (band->beforePrint) {
        band->beforePrint();
        // The handler may have moved the cursor, so the row is set again before the layout reads
        // its values.
        positionRow(r, state_.mainRow);
    }
    if (!band->visible) {
        return;
    }
    LaidBand laid = layouter_.layout(*band, r.page.printableWidth());
    // Drawn straight at the given position, without asking the writer for room, so a header or
    // footer cannot itself start a page break.
    emitOps(laid, r.page.margins.left(), y, false, false);
    if (height) {
        *height = laid.height;
    }
}

// --- rows and groups ---------------------------------------------------------------------

void ReportFlow::printBody(Report& r)
{
    printBand(r, r.bandIfAny(BandKind::Title), rowCount(r) > 0 ? 0 : -1);
    int row = 0;
    while (row < rowCount(r)) {
        row = printGroupLevel(r, 0, row, {});
    }
    const int last = rowCount(r) - 1;
    if (&r == &main_) {
        state_.mainRow = last;
    }
    Band* summary = r.bandIfAny(BandKind::Summary);
    printBand(r, summary, last, summary && summary->newPage);
}

int ReportFlow::printGroupLevel(Report& r, size_t level, int row, const Tail& tail)
{
    if (level == r.groups.size()) {
        // A footer never starts a column alone: the group's last row goes with it (and when
        // that row holds a list, the list's last row).
        // The last row of a list that carries what follows its band moves with it even from
        // the top of a column: the rest must not open a page by itself.
        keepTogether(
            bool(tail), [&](bool) { printDetail(r, row, tail); }, TooTall::SplitAfterTheBreak,
            tail && &r == carrying_);
        return row + 1;
    }
    Group& g = *r.groups[level];
    if (g.newPage) {
        writer_.breakPage();
    }
    const int end = groupEnd(r, level, row);
    const bool footerPrints =
        g.footer.visible && (g.footer.height > 0 || !g.footer.elements.empty());
    const Tail footer = [&] {
        // The footer prints while the group's last row is current.
        printBand(r, &g.footer, end - 1);
        if (tail) {
            tail();
        }
    };
    keepTogether(g.keepTogether, [&](bool) {
        totals_.reset(r, &g);
        positionRow(r, row);
        const bool node = g.outline && main_.preview.outline && g.source;
        if (node) {
            const QString& field = g.outlineField.isEmpty() ? g.field : g.outlineField;
            addOutline(g.outlineText ? g.outlineText()
                                     : formatValue(g.source->value(field), {}, options_.locale));
        }
        // The nodes of the groups inside this one, sub-reports' included, hang under its node.
        const OutlineNesting nested(outlineDepth_, node);
        printGroupHeader(r, g, row);
        int next = row;
        bool footerPrinted = false;
        while (next < end) {
            const bool last =
                (level + 1 < r.groups.size() ? groupEnd(r, level + 1, next) : next + 1) >= end;
            footerPrinted = last && (footerPrints || tail);
            next = printGroupLevel(r, level + 1, next, footerPrinted ? footer : Tail());
        }
        if (!footerPrinted) {
            footer(); // runs the footer's handler, which may still show it
        }
    });
    return end;
}

void ReportFlow::printGroupHeader(Report& r, Group& g, int row)
{
    const ColumnFrame& f = writer_.frame();
    // The position is noted before printing because the header itself may break to another column
    // or page. If it did, it now stands at the top there.
    const bool atTop = f.atBlockTop();
    const int page = writer_.pageIndex();
    const int column = f.column();
    printBand(r, &g.header, row);
    // A header at the top of a column leads in what follows: a block kept together right
    // under it counts as starting at the top, since moving it would leave the header alone.
    if (atTop || page != writer_.pageIndex() || column != writer_.frame().column()) {
        writer_.frame().markLeadIn();
    }
}

// Compares row with the one before it, so row must be at least 1. A change in an outer group also
// ends the inner ones, even when their own value stays the same. Only neighbouring rows are
// compared: a value that comes back later starts a new group, so the data must be ordered by the
// group fields. Leaves the cursor moved.
bool ReportFlow::breaksAt(Report& r, size_t level, int row)
{
    for (size_t k = 0; k <= level; ++k) {
        const Group& g = *r.groups[k];
        DataSource* src = g.source ? g.source : r.data;
        src->setCurrentRow(row);
        const QVariant now = src->value(g.field);
        src->setCurrentRow(row - 1);
        const QVariant before = src->value(g.field);
        if (now != before) {
            return true;
        }
    }
    return false;
}

// The first row after the group of `level` that starts at `row`.
int ReportFlow::groupEnd(Report& r, size_t level, int row)
{
    int end = row + 1;
    while (end < rowCount(r) && !breaksAt(r, level, end)) {
        ++end;
    }
    return end;
}

void ReportFlow::printDetail(Report& r, int row, const Tail& tail)
{
    if (working) {
        working();
    }
    if (&r == &main_ && r.maxRecordsPerPage > 0 && state_.detailsOnPage >= r.maxRecordsPerPage) {
        writer_.breakPage();
    }
    if (&r == &main_) {
        ++state_.detailsOnPage;
    }
    Band* band = r.bandIfAny(BandKind::Detail);
    positionRow(r, row);
    if (&r == &main_) {
        state_.mainRow = row;
    }
    if (band && band->beforePrint) {
        band->beforePrint();
        positionRow(r, row);
    }
    totals_.accumulate(r);
    if (band && band->visible) {
        LaidBand laid = layouter_.layout(*band, writer_.frame().columnWidth());
        place(r, *band, laid, row, tail);
    } else if (tail) {
        tail();
    }
}

void ReportFlow::place(Report& r, Band& band, LaidBand& laid, int row, const Tail& tail)
{
    const int outer = placingMainRow_;
    placingMainRow_ = &r == &main_ ? std::max(row, 0) : -1;
    if (hasSubReports(band)) {
        placeBandWithSubReports(band, laid, tail);
        placingMainRow_ = outer;
        return;
    }
    placeBand(band, laid);
    placingMainRow_ = outer;
    if (tail) {
        tail();
    }
}

void ReportFlow::addOutline(const QString& text)
{
    doc_.outline().push_back({outlineDepth_, text, -1});
}

void ReportFlow::landOutline(bool showsSomething)
{
    // A node points at the page of the first band under it that shows something: a header
    // that moves to the next page, or a zero-height one whose first row does, takes it along.
    if (!showsSomething) {
        return;
    }
    auto& entries = doc_.outline();
    for (auto it = entries.rbegin(); it != entries.rend() && it->page < 0; ++it) {
        it->page = std::max(0, writer_.pageIndex());
    }
}

void ReportFlow::markPlaced()
{
    if (placingMainRow_ >= 0) {
        state_.footerRow = placingMainRow_;
    }
}

void ReportFlow::printBand(Report& r, Band* band, int row, bool newPage)
{
    if (!band) {
        return;
    }
    if (row >= 0) {
        positionRow(r, row);
        if (&r == &main_) {
            state_.mainRow = row;
        }
    }
    if (band->beforePrint) {
        band->beforePrint();
        if (row >= 0) {
            positionRow(r, row);
        }
    }
    if (!band->visible) {
        return;
    }
    if (!showsAnything(band->elements)) {
        // Nothing of it shows: it keeps its room where it fits, but never breaks a column or
        // a page, which would leave one empty.
        if (writer_.frame().fits(band->height, writer_.contentBottom())) {
            writer_.frame().advance(band->height);
        }
        return;
    }
    if (newPage) {
        writer_.breakPage();
    }
    if (!band->outlineText.isEmpty() && main_.preview.outline) {
        addOutline(band->outlineText);
    }
    LaidBand laid = layouter_.layout(*band, writer_.frame().columnWidth());
    place(r, *band, laid, row >= 0 ? row : state_.mainRow);
}

void ReportFlow::positionRow(Report& r, int row)
{
    // Negative rows and empty sets are ignored, and a row past the end becomes the last one.
    if (r.data && row >= 0 && r.data->rowCount() > 0) {
        r.data->setCurrentRow(std::min(row, r.data->rowCount() - 1));
    }
}

// --- placing bands -----------------------------------------------------------------------

void ReportFlow::emitOps(const LaidBand& laid, double x, double y, bool anchoredOnly,
                         bool skipAnchored)
{
    auto& ops = writer_.page().ops;
    for (const LaidOp& l : laid.ops) {
        if ((anchoredOnly && !l.anchored) || (skipAnchored && l.anchored)) {
            continue;
        }
        // Works on a copy because the operations are relative to the band, and a host band is
        // emitted twice: the rest at its start, the anchored part at its end.
        DrawOp op = l.op;
        op.x = float(op.x + x);
        op.y = float(op.y + y);
        ops.push_back(std::move(op));
    }
}

void ReportFlow::placeBand(Band& band, LaidBand& laid)
{
    Q_UNUSED(band);
    writer_.ensure(laid.height);
    markPlaced();
    landOutline(laid.height > 0 || !laid.ops.empty());
    const QPointF at = writer_.frame().cursor();
    emitOps(laid, at.x(), at.y(), false, false);
    writer_.frame().advance(laid.height);
}

void ReportFlow::placeBandWithSubReports(Band& band, LaidBand& laid, const Tail& tail)
{
    // The static part above and beside the sub-reports must fit where the band starts.
    double firstSubTop = laid.height;
    for (const auto& e : band.elements) {
        if (e->kind() == ElementKind::SubReport && e->visible) {
            firstSubTop = std::min(firstSubTop, e->rect.top());
        }
    }
    double staticBottom = 0;
    for (const LaidOp& l : laid.ops) {
        if (!l.anchored && !l.stretch) {
            staticBottom = std::max(staticBottom, double(l.op.y + l.op.h));
        }
    }
    writer_.ensure(std::max(staticBottom, firstSubTop));
    markPlaced();
    HostBandStart start;
    start.at = writer_.frame().cursor();
    start.page = writer_.pageIndex();
    start.pageBottom = writer_.bodyBottom();
    start.firstOp = writer_.page().ops.size();
    emitOps(laid, start.at.x(), start.at.y(), false, true);
    // Nothing of its own here: its sub-reports' first band, wherever it lands, shows it.
    landOutline(writer_.page().ops.size() > start.firstOp);

    // The band's stretching elements grow once its sub-reports have ended: the page where it
    // starts is not final before then.
    const bool stretches = std::any_of(laid.ops.begin(), laid.ops.end(),
                                       [](const LaidOp& l) { return l.stretch && !l.anchored; });
    {
        std::optional<PageHold> hold;
        if (stretches) {
            hold.emplace(*this, start.page);
        }
        placeSubReports(band, start, start.at.y() + staticBottom, bool(tail),
                        [&](double contentEnd) {
                            finishHostBand(laid, start, contentEnd);
                            if (tail) {
                                tail();
                            }
                        });
    }
    announce();
}

// Flows the band's sub-reports, each at its place in the band or stacked under the one it
// follows, then hands finish where their content ends on the page the last one ended
// (staticEnd when none prints there). With carry, the last one hands it on from its last row,
// so that what follows the band goes with that row.
void ReportFlow::placeSubReports(Band& band, const HostBandStart& start, double staticEnd,
                                 bool carry, const std::function<void(double)>& finish)
{
    const Element* last = nullptr;
    for (const auto& e : band.elements) {
        if (e->kind() == ElementKind::SubReport && e->visible) {
            last = e.get();
        }
    }
    struct Placed {
        double start;
        double end;
        bool visible;
    };
    std::map<const Element*, Placed> placed;
    int contentPage = start.page;
    double contentEnd = staticEnd;
    for (const auto& e : band.elements) {
        if (e->kind() != ElementKind::SubReport) {
            continue;
        }
        auto& sub = static_cast<SubReport&>(*e);
        double y;
        auto prev = sub.shiftBelow ? placed.find(sub.shiftBelow) : placed.end();
        if (prev != placed.end()) {
            // Stacked: under the previous one whatever its height; a hidden one gives up its
            // place.
            y = prev->second.visible
                    ? prev->second.end +
                          std::max(0.0, sub.rect.top() - sub.shiftBelow->rect.bottom())
                    : prev->second.start;
        } else {
            y = writer_.pageIndex() == start.page ? start.at.y() + sub.rect.top()
                                                  : writer_.frame().cursor().y();
        }
        if (!sub.visible) {
            placed[&sub] = {y, y, false};
            continue;
        }
        // Where the content ends once this one ended at end.
        const auto endingAt = [&, contentPage, contentEnd](double end) {
            return writer_.pageIndex() != contentPage ? end : std::max(contentEnd, end);
        };
        if (carry && &sub == last) {
            flowSubReport(sub, y, offsetAfterBreak(band, sub),
                          [&](double end) { finish(endingAt(end)); });
            return;
        }
        const double end = flowSubReport(sub, y, offsetAfterBreak(band, sub), nullptr);
        placed[&sub] = {y, end, true};
        contentEnd = endingAt(end);
        contentPage = writer_.pageIndex();
    }
    finish(contentEnd);
}

// Ends the host band under its sub-reports' content: its stretching elements grow to the
// band's height on the page where it started, and its anchored elements go to its bottom.
void ReportFlow::finishHostBand(const LaidBand& laid, const HostBandStart& start, double contentEnd)
{
    const bool samePage = writer_.pageIndex() == start.page;
    // A band starting at 50 with height 30, content down to 120 and an anchored span of 6 ends at
    // 126. Stretching elements then grow by 126 - 50 - 30 = 46, and an anchored element designed
    // at 24 lands at 96 + 24 = 120.
    double bandEnd = contentEnd + laid.anchorSpan;
    if (samePage) {
        bandEnd = std::max(bandEnd, start.at.y() + laid.height);
    }
    if (laid.anchorSpan > 0 && bandEnd > writer_.bodyBottom() + 1e-6) {
        writer_.frame().setY(contentEnd);
        writer_.ensure(laid.anchorSpan);
        bandEnd = writer_.frame().cursor().y() + laid.anchorSpan;
    } else if (laid.anchorSpan == 0 && contentEnd <= writer_.bodyBottom()) {
        // With nothing anchored, unused band height below the content is cut off at the body's
        // bottom instead of running past it.
        bandEnd = std::min(bandEnd, writer_.bodyBottom());
    }

    auto& startOps = writer_.document().page(start.page).ops;
    const double growth = (samePage ? bandEnd : start.pageBottom) - start.at.y() - laid.height;
    // Follows the order in which emitOps added the operations at the start. Anchored ones were
    // skipped there, so they must not advance k here; the two filters have to stay alike.
    size_t k = start.firstOp;
    for (const LaidOp& l : laid.ops) {
        if (l.anchored) {
            continue;
        }
        if (l.stretch && k < startOps.size()) {
            startOps[k].h = float(std::max(0.0, startOps[k].h + growth));
        }
        ++k;
    }
    const double anchoredTop = bandEnd - laid.height;
    emitOps(laid, start.at.x(), anchoredTop, true, false);
    writer_.frame().setY(bandEnd);
}

double ReportFlow::flowSubReport(SubReport& sub, double y, double offsetAfterBreak,
                                 const std::function<void(double)>& after)
{
    Report& c = sub.report();
    double end = y;
    keepTogether(sub.keepTogether, [&](bool afterBreak) {
        // Moved by a break: the sub-report starts in its new column where its band puts it.
        const double startY = afterBreak ? writer_.frame().cursor().y() + offsetAfterBreak : y;
        end = startY;
        totals_.reset(c, nullptr);
        if (rowCount(c) > 0) {
            c.data->setCurrentRow(0);
        }
        if (c.beforePrint) {
            c.beforePrint();
        }
        if (c.data && rowCount(c) == 0 && !c.printWhenEmpty) {
            if (after) {
                after(end);
            }
            return;
        }
        const std::vector<ColumnSpec> whole{{0, sub.rect.width()}};
        writer_.pushFrame(ColumnFrame(whole, ColumnFlow::DownThenAcross, sub.rect.left()), startY);
        writer_.frame().markContentTop();
        printBand(c, c.bandIfAny(BandKind::Title), rowCount(c) > 0 ? 0 : -1);

        ColumnFrame& f = writer_.frame();
        const double origin = f.originX();
        const double columnsTop = f.bottom();
        f.setColumns(c.columns.empty() ? whole : c.columns, c.columnFlow);
        f.restart(origin, columnsTop);
        if (Band* header = c.bandIfAny(BandKind::ColumnHeader)) {
            f.onColumnStart = [this, &c, header] { printBand(c, header, -1); };
        }
        if (Band* footer = c.bandIfAny(BandKind::ColumnFooter)) {
            // Printed at the end of every column, under its last row.
            f.footerReserve = footer->visible ? footer->height : 0;
            f.onColumnEnd = [this, &c, footer] { printBand(c, footer, -1); };
        }
        writer_.printColumnHeader();

        // What follows the rows: the column footer and the summary; given after, also what
        // follows the sub-report, run from its last row so that it goes with that row.
        const auto finishRows = [&] {
            writer_.printColumnFooter();
            ColumnFrame& g = writer_.frame();
            const double summaryTop = g.bottom();
            const double contentTop = g.contentTop();
            g.onColumnStart = nullptr;
            g.onColumnEnd = nullptr;
            g.footerReserve = 0;
            g.setColumns(whole, ColumnFlow::DownThenAcross);
            g.restart(g.originX(), summaryTop);
            // The summary goes on from the rows: a block kept together in it is not at the top
            // of the page merely because the columns ended, and may still move to the next one.
            g.setContentTop(std::min(contentTop, summaryTop));
            printBand(c, c.bandIfAny(BandKind::Summary), rowCount(c) - 1);
            end = writer_.frame().bottom();
            writer_.popFrame();
            if (after) {
                after(end);
            }
        };
        bool finished = false;
        const Tail rest = [&] {
            finishRows();
            finished = true;
        };
        int row = 0;
        while (row < rowCount(c)) {
            const bool lastGroup =
                (c.groups.empty() ? row + 1 : groupEnd(c, 0, row)) >= rowCount(c);
            const QScopedValueRollback<const Report*> carrying(carrying_,
                                                               after && lastGroup ? &c : carrying_);
            row = printGroupLevel(c, 0, row, after && lastGroup ? rest : Tail());
        }
        if (!finished) {
            finishRows();
        }
    });
    return end;
}

template <class F>
void ReportFlow::keepTogether(bool enabled, F body, TooTall tooTall, bool evenFromTheTop)
{
    // Splitting a last row and its footer after a break: the footer's own block and the row
    // blocks inside it print where they come (moving on by themselves they would leave the
    // footer's start alone again); a list further inside still keeps together.
    const bool split = std::exchange(splitNextBlock_, false) ||
                       (splittingAfterBreak_ > 0 && tooTall == TooTall::SplitAfterTheBreak);
    if (!enabled || split) {
        body(false);
        return;
    }
    const Undo start = undoPoint();
    // While the block may still be undone, the page it starts on stays open; one that starts
    // at the top of every frame stays where it is whatever follows, and its pages become final
    // as they are finished.
    std::optional<PageHold> hold;
    if (evenFromTheTop || !writer_.blockWouldStay()) {
        hold.emplace(*this, start.pages.pages - 1);
    }
    BlockOverflow overflow{};
    const auto whereItStands = [&] { body(false); };
    const auto afterTheBreak = [&] { body(true); };
    if (!tryBlock(evenFromTheTop, whereItStands, &overflow)) {
        // Undo the block, sums included, and print it whole after the break where it fits
        // there. One that does not fit an empty column either starts where it stood and is
        // split: moving it would only leave the room here empty.
        undo(start);
        writer_.performBreak(overflow.breakDepth);
        BlockOverflow again{};
        bool placed = tryBlock(true, afterTheBreak, &again);
        if (!placed && evenFromTheTop && again.breakDepth < overflow.breakDepth) {
            // It fitted no column left on the page: it goes on to the next page.
            undo(start);
            overflow = again;
            writer_.performBreak(overflow.breakDepth);
            placed = tryBlock(true, afterTheBreak, nullptr);
        }
        if (!placed) {
            undo(start);
            hold.reset(); // printed for good: its pages become final
            if (tooTall == TooTall::SplitAfterTheBreak) {
                writer_.performBreak(overflow.breakDepth);
                const QScopedValueRollback<int> splitting(splittingAfterBreak_,
                                                          splittingAfterBreak_ + 1);
                const QScopedValueRollback<bool> next(splitNextBlock_, true);
                afterTheBreak();
            } else {
                whereItStands();
            }
        }
    }
    hold.reset();
    announce();
}

template <class F> bool ReportFlow::tryBlock(bool mustFit, F print, BlockOverflow* overflow)
{
    const int id = writer_.openBlock(mustFit);
    try {
        print();
        writer_.closeBlock(id);
        return true;
    } catch (const BlockOverflow& o) {
        writer_.closeBlock(id);
        // The overflow belongs to an enclosing block, which must handle it. This block is closed
        // first so that the writer's open blocks stay properly nested.
        if (o.blockId != id) {
            throw;
        }
        if (overflow) {
            *overflow = o;
        }
        return false;
    }
}

ReportFlow::Undo ReportFlow::undoPoint() const
{
    const auto& entries = doc_.outline();
    size_t landed = entries.size();
    while (landed > 0 && entries[landed - 1].page < 0) {
        --landed;
    }
    return {writer_.snapshot(), totals_.snapshot(), state_, landed};
}

void ReportFlow::undo(const Undo& u)
{
    writer_.rollback(u.pages);
    totals_.restore(u.sums);
    state_ = u.state;
    // Nodes that were waiting for their page wait again: the block lands elsewhere now.
    auto& entries = doc_.outline();
    for (size_t i = u.outlineLanded; i < entries.size(); ++i) {
        entries[i].page = -1;
    }
}

} // namespace reportengine
