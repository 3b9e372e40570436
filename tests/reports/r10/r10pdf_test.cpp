// R10 printed to a PDF by rastro-report's work (its parameter form filled in and "&Imprime"
// clicked), read back with pdftotext and pdftoppm and checked against the demo tables.
#include "reportrun.h"

#include "demodb.h"
#include "erpdb/embeddeddb.h"
#include "erpfixture.h"
#include "support/pdfread.h"
#include "support/plantdayrun.h"
#include "support/qtprint.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace
{

// The positions checked in this file are in mm on a landscape page 297 wide and 210 high. Bands
// are placed from this margin, so a literal such as 28.0 in a test is measured from the margin and
// stands at 34.35 on the page.
constexpr double kMargin = 6.35;
constexpr double kPageHeader = 47.6;
// The footer band is 22.5 mm high and rests on the bottom margin, so it begins at 181.15 mm.
constexpr double kFooterTop = 210 - kMargin - 22.5;
// This is the distance between the left edges of the two list columns, not a page position: the
// second column begins at 6.35 + 142.748 = 149.098 mm.
constexpr double kSecondColumn = 142.748;
constexpr double kTolerance = 0.3; // mm, for texts read back from the PDF

// One word of a page, its box in mm from the page's top left corner.
struct Word {
    QString text;
    double x, y, r, b;
};
using Page = std::vector<Word>;

std::vector<Page> readWords(const QString& pdf)
{
    std::vector<Page> pages;
    for (const testsupport::PdfWord& w : testsupport::pdfWords(pdf)) {
        // The vector only grows, whatever order the words arrive in: a word of page index 2 makes
        // it 3 long. A page without words before the last one read stays as an empty Page, so
        // indexes remain page indexes.
        pages.resize(std::max(pages.size(), size_t(w.page + 1)));
        const QRectF& r = w.rectMm;
        pages[size_t(w.page)].push_back({w.text, r.left(), r.top(), r.right(), r.bottom()});
    }
    return pages;
}

// Whether a word's middle falls inside [left, left + width]: a centred text wider than its
// box overflows on both sides.
bool within(const Word& w, double left, double width)
{
    const double middle = (w.x + w.r) / 2;
    return middle >= left && middle <= left + width;
}

// The words on one line at top (mm) inside [left, left + width], joined by blanks.
QString textIn(const Page& page, double left, double top, double width)
{
    // An empty result means that nothing prints in the box. The readers below depend on that to
    // find the end of a table, and the footer test to show that a text is absent.
    std::vector<const Word*> in;
    for (const Word& w : page) {
        if (std::abs(w.y - top) <= kTolerance && within(w, left, width)) {
            in.push_back(&w);
        }
    }
    std::sort(in.begin(), in.end(), [](const Word* a, const Word* b) { return a->x < b->x; });
    QStringList texts;
    for (const Word* w : in) {
        texts << w->text;
    }
    return texts.join(' ');
}

// The first word of page reading text whose left edge is near x (any x when x < 0).
const Word* findWord(const Page& page, const QString& text, double x = -1)
{
    // "First" is the order in which the words were stored, which need not be their order on the
    // page. The pointer refers into page and is valid only as long as that vector is left
    // unchanged.
    for (const Word& w : page) {
        if (w.text == text && (x < 0 || std::abs(w.x - x) <= kTolerance)) {
            return &w;
        }
    }
    return nullptr;
}

// Empty text and several words joined by blanks ("12 13") both fail, so this also serves to tell a
// table row from the heading, total or blank line around it.
bool isNumber(const QString& s)
{
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

// --- what the pages print ------------------------------------------------------------------

struct Half {
    // The order of these eight fields matters: Day::halves fills a Half by position and leaves
    // page, column and top at their defaults.
    QString lot, seq, side, destination, sisbov, ph, status, reasons;
    // Where the row prints (read from the PDF only): page, column origin and text top, mm.
    int page = -1;
    double column = 0, top = 0;
    // Identifies a half when the printed list is compared with the tables. The pH is part of it,
    // so a wrong reading shows up as a different key.
    QString key() const { return QStringList{lot, seq, side, ph}.join('|'); }
};

// One chamber opening as printed. Its halves, totals and legend may stand on later pages than its
// header, so readReport keeps adding to the last Section until it meets another header.
struct Section {
    int firstPage = 0;
    double headerTop = 0; // mm from the page's top
    QString chamber, maturation, closed, opened, collectStart, collectEnd, hours, heads;
    QStringList lots;
    std::vector<Half> halves;
    // While the block is being read this also holds the sum row for a moment; readTotalsAndLegend
    // then moves it to totalsSum.
    QStringList totals; // "status|quantity"
    QString totalsSum;
    QString legendHeading;
    QStringList legend; // "description|range"
};

struct Reason {
    QString code, description, quantity;
};

struct Printed {
    std::vector<Page> pages;
    std::vector<Section> sections;
    std::vector<Reason> reasons;
    QString reasonsTotal;
    // Set when the title of the summary is found, which tells a missing summary from one that has
    // no rows.
    bool hasReasons = false;

    // Every listed half of the run.
    QStringList halfKeys() const
    {
        // The keys are sorted as text because the run is compared as a whole here, whatever
        // opening or column a half stands in. Duplicates stay, so a half printed twice makes the
        // lists differ.
        QStringList keys;
        for (const Section& s : sections) {
            for (const Half& h : s.halves) {
                keys << h.key();
            }
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

// The rows of the half-carcass list on one page, column by column.
std::vector<Half> listRows(const Page& page, int pageIndex)
{
    std::vector<Half> rows;
    // The left column is read to its bottom before the right one, which is the order in which the
    // expected halves are laid against the printed ones, index by index.
    for (const double cx : {kMargin, kMargin + kSecondColumn}) {
        std::vector<double> tops;
        for (const Word& w : page) {
            // A row is recognised by its content: a number in the lot cell, a number in the
            // sequence cell and A or B in the side cell, all on one line. Headings and the other
            // blocks of the page fail one of the three.
            if (isNumber(w.text) && within(w, cx, 6.9) &&
                isNumber(textIn(page, cx + 6.6, w.y, 8.2))) {
                const QString side = textIn(page, cx + 14.6, w.y, 8.7);
                if (side == "A" || side == "B") {
                    tops.push_back(w.y);
                }
            }
        }
        // The order is needed below, where the top of row k + 1 marks the end of row k.
        std::sort(tops.begin(), tops.end());
        for (size_t k = 0; k < tops.size(); ++k) {
            const double y = tops[k];
            Half h;
            h.lot = textIn(page, cx, y, 6.9);
            h.seq = textIn(page, cx + 6.6, y, 8.2);
            h.side = textIn(page, cx + 14.6, y, 8.7);
            h.destination = textIn(page, cx + 23.0, y, 15.9);
            h.sisbov = textIn(page, cx + 38.6, y, 19.8);
            h.ph = textIn(page, cx + 58.2, y, 8.5);
            h.reasons = textIn(page, cx + 122.0, y, 19.6);
            // The status cell wraps: its words down to the next row.
            const double end = k + 1 < tops.size() ? tops[k + 1] - kTolerance : y + 12;
            // With rows at 60.0 and 63.2 mm, the first takes status words with tops from 59.7 up
            // to but not including 62.9. The last row of a column has no successor and takes the
            // 12 mm below its top.
            std::vector<const Word*> status;
            for (const Word& w : page) {
                if (w.y >= y - kTolerance && w.y < end && within(w, cx + 66.4, 55.8)) {
                    status.push_back(&w);
                }
            }
            // Reading order, line by line and then left to right, so that a wrapped status is put
            // together in the order it was written.
            std::sort(status.begin(), status.end(), [](const Word* a, const Word* b) {
                return std::make_pair(a->y, a->x) < std::make_pair(b->y, b->x);
            });
            for (const Word* w : status) {
                h.status += w->text; // compared without blanks: a wrap may split anywhere
            }
            h.page = pageIndex;
            // The paint test uses page, column and top to find this row's status cell again in the
            // rendered image.
            h.column = cx;
            h.top = y;
            rows.push_back(h);
        }
    }
    return rows;
}

// Each block is located by its title, and the rest is read at fixed distances from it. Rows are
// appended to s, so the caller must pass the section to which the page belongs.
void readTotalsAndLegend(const Page& page, Section& s)
{
    const double m = kMargin;
    for (const Word& w : page) {
        // The word "Total" at this place is not enough to identify the block; the line must also
        // begin with the words of the title.
        if (w.text == "Total" && std::abs(w.x - (m + 1.9)) <= kTolerance &&
            textIn(page, m + 1.9, w.y, 40).startsWith("Total de Meias")) {
            // Rows of 3.4 mm under the 18 mm title, then the sum (0.2 mm lower in its band).
            const double top = w.y - 8.2;
            // The first row is looked for 10.1 mm below the title text (-8.2 + 18.0 + 0.3) and the
            // next at 13.5. The sum stands only 0.2 mm lower than a row would, within kTolerance,
            // so this loop reads it as one more row. The first line without a quantity ends it.
            for (int k = 0;; ++k) {
                const double y = top + 18.0 + 3.4 * k + 0.3;
                const QString quantity = textIn(page, m + 46.3, y, 12.2);
                if (quantity.isEmpty()) {
                    break;
                }
                s.totals << textIn(page, m + 1.9, y, 36.5) + '|' + quantity;
            }
            // The last row read is the sum, not a status. It is taken out of the list and only its
            // quantity is kept: a row "x|12" leaves "12".
            if (!s.totals.isEmpty()) {
                s.totalsSum = s.totals.takeLast().section('|', 1);
            }
        }
        if (w.text == "Legenda" && std::abs(w.x - (m + 1.3)) <= kTolerance) {
            const double top = w.y - 4.2;
            s.legendHeading = textIn(page, m + 74.6, top + 9.3, 27.5);
            // Rows begin 9.3 mm below the title text and follow every 3.7 mm. The description ends
            // the loop, not the range, because a destination without bounds prints an empty range
            // and must not cut the legend short.
            for (int k = 0;; ++k) {
                const double y = top + 13.2 + 3.7 * k + 0.3;
                const QString description = textIn(page, m + 1.3, y, 69.6);
                if (description.isEmpty()) {
                    break;
                }
                // An empty range leaves the bar at the end of the row, which is how the first test
                // recognises such a destination.
                s.legend << description + '|' + textIn(page, m + 74.6, y, 27.5);
            }
        }
    }
}

// The summary belongs to the whole run, so its rows go to the Printed itself and not to the
// section that happens to be current.
void readReasons(const Page& page, Printed& out)
{
    const double m = kMargin;
    const Word* title = findWord(page, "Motivo", m + 0.5);
    if (!title || textIn(page, m + 0.5, title->y, 60) != "Motivo Desclassificações") {
        return;
    }
    out.hasReasons = true;
    const double top = title->y - 1.9;
    // Declared outside the loop because its final value, the number of rows on this page, gives
    // the position of the total below.
    int k = 0;
    for (;; ++k) {
        const double y = top + 14.6 + 4.8 * k + 0.5;
        const QString code = textIn(page, m + 1.6, y, 10.8);
        if (!isNumber(code)) { // the band of the total follows
            break;
        }
        out.reasons.push_back(
            {code, textIn(page, m + 16.7, y, 128.9), textIn(page, m + 151.6, y, 11.4)});
    }
    // The total stands where the next row would, 0.3 mm lower: after three rows that is top + 14.6
    // + 14.4 + 0.8, or 29.8 mm under the top of the block. Without the label "Total" there,
    // reasonsTotal stays empty.
    const double total = top + 14.6 + 4.8 * k + 0.8;
    if (textIn(page, m + 5.8, total, 10) == "Total") {
        out.reasonsTotal = textIn(page, m + 145.8, total, 17.2);
    }
}

// Per page the header is looked for first, because a page that opens a section also carries its
// first rows. The list, the totals and the legend then go to the latest section.
Printed readReport(const QString& pdf)
{
    Printed out;
    out.pages = readWords(pdf);
    const double m = kMargin;
    for (int p = 0; p < int(out.pages.size()); ++p) {
        const Page& page = out.pages[size_t(p)];
        // An opening header starts a page; the pages up to the next one belong to it.
        for (const Word& w : page) {
            // The label is right-aligned, so its right edge identifies it, at 6.35 + 7.1 + 19.3 =
            // 32.75 mm. Its top less 5.8 mm gives the top of the header, from which all the other
            // fields are measured.
            if (w.text == "Fechamento:" && std::abs(w.r - (m + 7.1 + 19.3)) <= kTolerance) {
                const double t = w.y - 5.8;
                Section s;
                s.firstPage = p;
                s.headerTop = t;
                s.chamber = textIn(page, m + 17.5, t + 0.8, 79.4);
                s.maturation = textIn(page, m + 244.5, t + 0.5, 38.6);
                s.closed = textIn(page, m + 27.3, t + 5.8, 40.5);
                s.opened = textIn(page, m + 27.3, t + 9.8, 40.5);
                s.collectStart = textIn(page, m + 27.3, t + 13.5, 40.5);
                s.collectEnd = textIn(page, m + 27.3, t + 17.2, 40.5);
                s.hours = textIn(page, m + 87.8, t + 16.9, 17.5);
                s.heads = textIn(page, m + 245.8, t + 13.0, 17.5);
                // The lot grid: rows of 4.8 mm under 16.4 mm, until the list's column header.
                for (int row = 0;; ++row) {
                    const QString lots = textIn(page, m + 231.5, t + 16.4 + 0.8 + 4.8 * row, 47.9);
                    if (lots.isEmpty()) {
                        break;
                    }
                    // textIn joins words with single blanks, so splitting gives one entry per
                    // printed lot number, from left to right.
                    s.lots << lots.split(' ');
                }
                out.sections.push_back(s);
                // A page opens one section at most; further words of the page are not searched for
                // another header.
                break;
            }
        }
        // Pages before the first header have no section to receive their rows and are passed over,
        // including any summary on them.
        if (out.sections.empty()) {
            continue;
        }
        // The reference stays valid because nothing is added to out.sections during the rest of
        // this pass.
        Section& current = out.sections.back();
        for (const Half& half : listRows(page, p)) {
            current.halves.push_back(half);
        }
        readTotalsAndLegend(page, current);
        readReasons(page, out);
    }
    return out;
}

// --- what the tables hold ------------------------------------------------------------------

QString dateTime(const QString& stored)
{
    if (stored == "<null>") {
        return {};
    }
    // Only the 19 characters up to the seconds are parsed, so a fraction after them does not
    // matter: "2026-12-15 06:30:00.000" gives "15/12/2026 06:30:00". A text that cannot be parsed
    // gives an empty string.
    return QDateTime::fromString(stored.left(19), "yyyy-MM-dd HH:mm:ss")
        .toString("dd/MM/yyyy HH:mm:ss");
}

// Hours and minutes from opening to closing, as wall-clock texts subtract (no zone).
QString hours(const QString& opened, const QString& closed)
{
    if (closed == "<null>") {
        return {};
    }
    const auto at = [](const QString& s) {
        QDateTime t = QDateTime::fromString(s.left(19), "yyyy-MM-dd HH:mm:ss");
        // Read as local time, a change of daylight saving between the two texts would shift the
        // difference by an hour.
        t.setTimeSpec(Qt::UTC);
        return t;
    };
    // Seconds are cut off, not rounded: from 22:10:00 to 06:05:30 the next day is 28530 s, so 475
    // minutes and "07:55". Two digits are the least printed; 100 hours or more take as many as
    // they need.
    const qint64 minutes = at(opened).secsTo(at(closed)) / 60;
    return QString("%1:%2")
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

// Two decimals with a comma, as in "5,80". The pH values and the bounds of the legend both go
// through here, so they compare as text with the page.
QString decimal(double v)
{
    return QString::number(v, 'f', 2).replace('.', ',');
}

// One reading of a half with all that the report derives from it. classification and status1 keep
// the marker "<null>", which Filter::passes and the test of unclassified animals look for, while
// missing destinations are turned into empty strings.
struct Reading {
    QString opening, chamberId, chamberCode, lot, seq, side, ph, classification, status1;
    bool typified = false;
    QString destination;      // the pH destination's code; empty when there is none
    QString finalDestination; // the final destination's code; empty when there is none
    // status is the text of the half's own row; wholeStatus is that of the carcass and feeds the
    // totals. readingDestination holds an id, the key into Day::destinations, unlike the two
    // destination codes above.
    QString sisbov, status, wholeStatus, reasons, readingDestination;
};

struct Opening {
    // load fills these by position. The times stay as the stored text, whose year-first form sorts
    // in time order without parsing.
    QString id, chamberId, chamber, opened, closed, collectStart, collectEnd;
    bool maturation = false;
};

// The day of a line read straight from the tables: openings, readings with what each half
// prints, the destinations' ranges and the reasons' descriptions.
class Day
{
public:
    Day(const QString& folder, double line, const QDate& date)
    {
        QSqlDatabase c = erpdb::openEmbedded("r10pdf", folder, "QUALIDADE", "qualidade");
        testsupport::query(c, "SET ROLE VORLA_USER IDENTIFIED BY VORLAUSER2024");
        testsupport::query(c, "BEGIN VORLA.SET_NLS_PARAMETERS; END;");
        const QVariantMap day{{"LINHA", line}, {"DATA", date}};
        load(c, day);
        // Qt requires that no handle to a connection is left when it is removed, so this one is
        // emptied first. By then load has copied everything into the members, and a Day needs no
        // database afterwards.
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase("r10pdf");
    }

    // Halves that pass the situation (0 "Conforme", 1 "Não Conforme", 2 "Todas") and the lists.
    struct Filter {
        // An empty list below places no restriction. The tests fill a Filter by position, with the
        // situation first, so the order of the members matters.
        int situacao = 2;
        QStringList destinations{}, lots{}, chambers{};
        // By the pH destination; byFinal: by the final one, as the totals count.
        bool passes(const Reading& r, bool byFinal = false) const
        {
            // "EX" is the one class that conforms. An animal without a classification is neither 0
            // nor 1 and passes only under 2.
            const bool situation =
                situacao == 2 || (situacao == 0 && r.classification == "EX") ||
                (situacao == 1 && r.classification != "EX" && r.classification != "<null>");
            const QString& destination = byFinal ? r.finalDestination : r.destination;
            // A reading without a destination is rejected even when no destinations are listed.
            // With byFinal the final destination takes over both checks, so a half can be listed
            // and not counted in the totals, or the reverse.
            return situation && !destination.isEmpty() &&
                   (destinations.isEmpty() || destinations.contains(destination)) &&
                   (lots.isEmpty() || lots.contains(r.lot)) &&
                   (chambers.isEmpty() || chambers.contains(r.chamberCode));
        }
    };

    // The openings the report prints, in its order: chamber text, opening time, id.
    std::vector<Opening> printed(const Filter& f) const
    {
        std::vector<Opening> out;
        for (const Opening& o : openings) {
            // passes() does not ask for typified, so an opening whose readings are all untypified
            // is still printed, with its heads and lots but an empty list.
            if (std::any_of(readings.begin(), readings.end(),
                            [&](const Reading& r) { return r.opening == o.id && f.passes(r); })) {
                out.push_back(o);
            }
        }
        std::sort(out.begin(), out.end(), [](const Opening& a, const Opening& b) {
            // The id is compared as a number, so 9 comes before 10 when chamber and opening time
            // are equal.
            return std::make_tuple(a.chamber, a.opened, a.id.toLongLong()) <
                   std::make_tuple(b.chamber, b.opened, b.id.toLongLong());
        });
        return out;
    }
    std::vector<const Reading*> of(const QString& opening, const Filter& f) const
    {
        // The pointers refer into readings, which is not changed once the constructor is done.
        // They come in the order of the query; callers that need another order sort.
        std::vector<const Reading*> out;
        for (const Reading& r : readings) {
            if (r.opening == opening && f.passes(r)) {
                out.push_back(&r);
            }
        }
        return out;
    }
    // Heads in the chamber over the printed openings: half the readings, ",5" when odd.
    QString heads(const QString& chamberId, const Filter& f) const
    {
        // Counts by chamber and not by opening, so a chamber opened twice shows the same number in
        // both headers. Seven passing readings give "3,5", eight give "4".
        const auto n = std::count_if(readings.begin(), readings.end(), [&](const Reading& r) {
            return r.chamberId == chamberId && f.passes(r);
        });
        return n % 2 ? QString("%1,5").arg(n / 2) : QString::number(n / 2);
    }
    QStringList lots(const QString& opening, const Filter& f) const
    {
        // Lots are collected as numbers so that 9 sorts before 10, and each is kept once.
        // Untypified halves contribute their lot too, although the list leaves them out.
        QList<int> lots;
        for (const Reading* r : of(opening, f)) {
            if (!lots.contains(r->lot.toInt())) {
                lots << r->lot.toInt();
            }
        }
        std::sort(lots.begin(), lots.end());
        QStringList out;
        for (int l : lots) {
            out << QString::number(l);
        }
        return out;
    }
    std::vector<Half> halves(const QString& opening, const Filter& f) const
    {
        std::vector<Half> out;
        for (const Reading* r : of(opening, f)) {
            if (r->typified) {
                out.push_back({r->lot, r->seq, r->side, r->destination, r->sisbov, r->ph, r->status,
                               r->reasons});
            }
        }
        // Lot and sequence compare as numbers and A comes before B. The printed rows are checked
        // against this by index, so the order itself is under test.
        std::sort(out.begin(), out.end(), [](const Half& a, const Half& b) {
            return std::make_tuple(a.lot.toInt(), a.seq.toInt(), a.side) <
                   std::make_tuple(b.lot.toInt(), b.seq.toInt(), b.side);
        });
        return out;
    }
    // Halves per status of the whole carcass, by the final destination: "status|count".
    QStringList totals(const QString& opening, const Filter& f) const
    {
        // The key has two parts, so one status text met under two values of status1 gives two
        // rows, such as "x|3" and "x|2", instead of a single "x|5".
        std::map<std::pair<QString, QString>, int> counts;
        for (const Reading& r : readings) {
            if (r.opening == opening && r.typified && f.passes(r, true)) {
                ++counts[{r.status1, r.wholeStatus}];
            }
        }
        QStringList out;
        for (const auto& [status, n] : counts) {
            out << status.second + '|' + QString::number(n);
        }
        // The sort goes by the finished text, not by the key of the map; the printed rows are
        // sorted the same way before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The legend: destinations of the opening's readings with a traceability class, met as a
    // pH destination somewhere in the run, by class: "code - description|range".
    QStringList legend(const Opening& o, const Filter& f) const
    {
        // The codes of pH destinations that pass anywhere in the run, not only in this opening.
        // The loop below does not filter the opening's readings themselves; it only asks whether
        // their destination is in this set.
        QSet<QString> run;
        for (const Reading& r : readings) {
            if (f.passes(r)) {
                run << r.destination;
            }
        }
        std::map<QString, QString> rows;
        for (const Reading& r : readings) {
            const auto d = destinations.find(r.readingDestination);
            if (r.opening != o.id || d == destinations.end() || d->classification.isEmpty() ||
                !run.contains(d->code)) {
                continue;
            }
            // An opening with maturation uses its own pair of limits. With 5,40 and 5,80 the range
            // reads ">= 5,40 E <= 5,80"; a single limit gives its half alone, and none gives an
            // empty range.
            const QString low = o.maturation ? d->minMatured : d->min;
            const QString high = o.maturation ? d->maxMatured : d->max;
            QString range;
            if (!low.isEmpty() && !high.isEmpty()) {
                range = ">= " + low + " E <= " + high;
            } else if (!low.isEmpty()) {
                range = ">= " + low;
            } else if (!high.isEmpty()) {
                range = "<= " + high;
            }
            // The class is the key, so each class gets one row and the map puts them in order of
            // class. When two destinations share a class, the reading met last decides.
            rows[d->classification] = d->code + " - " + d->description + '|' + range;
        }
        QStringList out;
        for (const auto& [cls, row] : rows) {
            out << row;
        }
        return out;
    }
    // Per reason code of the run, how often halves list it: "code|description|count".
    QStringList reasons(const Filter& f) const
    {
        std::map<int, int> counts;
        for (const Reading& r : readings) {
            if (!f.passes(r)) {
                continue;
            }
            // The reasons are cut to 40 characters as in the list. With two-digit codes, thirteen
            // take 38 characters and a comma, so the fourteenth is left with its first digit,
            // which counts only if that digit is itself a known code. A code repeated within a
            // half counts each time.
            for (const QString& code : r.reasons.left(40).split(',', Qt::SkipEmptyParts)) {
                if (reasonNames.contains(code)) {
                    ++counts[code.toInt()];
                }
            }
        }
        QStringList out;
        // The keys are numbers, so the rows come in numeric order of code, the order in which the
        // test expects them printed.
        for (const auto& [code, n] : counts) {
            out << QString("%1|%2|%3").arg(code).arg(reasonNames[QString::number(code)]).arg(n);
        }
        return out;
    }

    std::vector<Opening> openings;
    std::vector<Reading> readings;
    struct Destination {
        QString code, description, classification, min, max, minMatured, maxMatured;
    };
    QMap<QString, Destination> destinations; // by id
    QMap<QString, QString> reasonNames;      // by code

private:
    // The lookups are filled before the readings, because the last loop resolves statuses and
    // reasons from them while it builds each Reading.
    void load(QSqlDatabase& c, const QVariantMap& day)
    {
        for (const QString& row : testsupport::queryLines(
                 c,
                 "SELECT H.ID_HISTORICO_ABERTURA_CAMARA, C.ID_CAMARA,\n"
                 "       C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, H.DATA_ABERTURA_CAMARA,\n"
                 "       H.DATA_FECHAMENTO_CAMARA, H.DATA_INICIO_COLETA, H.DATA_FIM_COLETA,\n"
                 "       H.MATURACAO\n"
                 "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
                 "  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA\n"
                 " WHERE H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n"
                 "   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'",
                 day)) {
            // Inside these loops c names the fields of the row and hides the connection. The
            // fields are taken by position, so the SELECT list and the indexes must change
            // together.
            const QStringList c = row.split('|');
            openings.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7] == "1"});
        }
        for (const QString& row : testsupport::queryLines(
                 c, "SELECT ID_DESTINO_ABATE, SIGLA, DESCRICAO, CLASSIFICACAO_RASTREABILIDADE,\n"
                    "       MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, LIMITE_PH_MATURADO\n"
                    "  FROM VORLA_PEC.DESTINO_ABATE")) {
            const QStringList c = row.split('|');
            // A null limit becomes an empty string, which legend() takes as no bound on that side.
            const auto bound = [](const QString& v) {
                return v == "<null>" ? QString() : decimal(v.toDouble());
            };
            destinations[c[0]] = {c[1],        c[2],        c[3] == "<null>" ? QString() : c[3],
                                  bound(c[4]), bound(c[5]), bound(c[6]),
                                  bound(c[7])};
        }
        for (const QString& row : testsupport::queryLines(
                 c, "SELECT CODIGO, DESCRICAO FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO")) {
            // Everything after the first bar is kept, so a description that contains a bar stays
            // whole.
            reasonNames[row.section('|', 0, 0)] = row.section('|', 1);
        }
        // Destinations each half (A, B) or the whole carcass (AB) conforms to, best first.
        struct Conforms {
            QString code;
            int priority;
        };
        QMap<QString, QMap<QString, std::vector<Conforms>>> conforms; // animal, label
        // A destination without a priority is given 99999, which puts it behind those with a lower
        // number.
        for (const QString& row : testsupport::queryLines(
                 c,
                 "SELECT RD.ID_REGISTRO_ABATE, RD.BANDA, DA.SIGLA, NVL(DA.PRIORIDADE, 99999)\n"
                 "  FROM VORLA_PEC.REGISTRO_ABATE_DESTINO RD\n"
                 "  JOIN VORLA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE\n"
                 "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = RD.ID_REGISTRO_ABATE\n"
                 " WHERE R.DATA_ABATE = :DATA",
                 day)) {
            const QStringList c = row.split('|');
            conforms[c[0]][c[1]].push_back({c[2], c[3].toInt()});
        }
        // The list is taken by value, so sorting it leaves the map alone. Equal priorities fall
        // back to the code, and a repeated code keeps its first, best place: (Y, 2), (X, 1), (X,
        // 1) become "X,Y".
        const auto joined = [](std::vector<Conforms> list) {
            std::sort(list.begin(), list.end(), [](const Conforms& a, const Conforms& b) {
                return std::make_pair(a.priority, a.code) < std::make_pair(b.priority, b.code);
            });
            QStringList codes;
            for (const Conforms& d : list) {
                if (!codes.contains(d.code)) {
                    codes << d.code;
                }
            }
            return codes.join(',');
        };
        QMap<QString, QMap<QString, QStringList>> anomalies; // animal, label -> codes
        // The codes are appended in order of ID_HISTORICO_ANOMALIA and not sorted later, so that
        // order is the one expected in the reasons cell.
        for (const QString& row : testsupport::queryLines(
                 c,
                 "SELECT A.ID_REGISTRO_ABATE, A.BANDA, A.CODIGO_MOTIVO\n"
                 "  FROM VORLA_PEC.HISTORICO_ANOMALIA A\n"
                 "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = A.ID_REGISTRO_ABATE\n"
                 " WHERE R.DATA_ABATE = :DATA AND A.PONTO_CONTROLE = 'PH'\n"
                 "   AND A.CODIGO_MOTIVO IS NOT NULL\n"
                 " ORDER BY A.ID_HISTORICO_ANOMALIA",
                 day)) {
            const QStringList c = row.split('|');
            anomalies[c[0]][c[1]] << c[2];
        }
        for (const QString& row : testsupport::queryLines(
                 c,
                 "SELECT I.ID_HISTORICO_ABERTURA_CAMARA, H.ID_CAMARA, C.CODIGO_CAMARA,\n"
                 "       L.SEQUENCIA, R.SEQUENCIA_ABATE, I.BANDA, I.VALOR_PH,\n"
                 "       R.RESULTADO_CLASSIFICACAO, I.RESULTADO_CLASSIFICACAO,\n"
                 "       T.ID_TIPIFICACAO_GADO, T.GRAXARIA, T.MOTIVO_DESCLASSIFICACAO,\n"
                 "       DPH.SIGLA, DFIN.SIGLA, P.UTILIZA_DESCLASSIFICACAO_BANDA,\n"
                 "       D.NUMERO_DIA, R.NUMERO_BRINCO, R.ID_REGISTRO_ABATE, I.ID_DESTINO_ABATE\n"
                 "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
                 "  JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
                 "    ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA\n"
                 "  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA\n"
                 "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE\n"
                 "  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
                 "  LEFT JOIN VORLA_PEC.DESTINO_ABATE DPH\n"
                 "    ON DPH.ID_DESTINO_ABATE = COALESCE(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE)\n"
                 "  LEFT JOIN VORLA_PEC.DESTINO_ABATE DFIN\n"
                 "    ON DFIN.ID_DESTINO_ABATE = COALESCE(R.PROCEDENCIA_FINAL, "
                 "L.ID_DESTINO_ABATE)\n"
                 "  LEFT JOIN VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = "
                 "R.ID_TIPIFICACAO\n"
                 "  LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
                 "  LEFT JOIN VORLA_PEC.DIA D ON D.ID_DIA = R.ID_DIA\n"
                 " WHERE H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA\n"
                 "   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'",
                 day)) {
            const QStringList c = row.split('|');
            Reading r;
            r.opening = c[0];
            r.chamberId = c[1];
            r.chamberCode = c[2];
            r.lot = c[3];
            r.seq = c[4];
            r.side = c[5] == "1" ? "A" : "B";
            r.ph = c[6] == "<null>" ? QString() : decimal(c[6].toDouble());
            r.classification = c[7];
            r.status1 = c[8];
            r.typified = c[9] != "<null>";
            r.destination = c[12] == "<null>" ? QString() : c[12];
            r.finalDestination = c[13] == "<null>" ? QString() : c[13];
            // A company without the side setting (or without parameters) disqualifies and
            // classifies the whole carcass.
            const QString label = c[14] == "1" ? r.side : QString("AB");
            // NUMERO_DIA takes precedence and NUMERO_BRINCO is used only when it is null; with
            // both null the cell is expected empty.
            r.sisbov = c[15] != "<null>" ? c[15] : c[16] == "<null>" ? QString() : c[16];
            const bool rendering = c[10] == "1";
            // When GRAXARIA is 1 the disqualification text replaces the list of destinations. An
            // animal with no conforming destinations gets an empty entry from the map, hence an
            // empty status.
            r.status = rendering ? c[11] : joined(conforms[c[17]][label]);
            // The carcass conforms to what is recorded for it as a whole and to what both halves
            // share. With AB holding W, A holding X and Y, and B holding Y and Z, the result is W
            // and Y by priority. This is a copy, so the entry in the map is not extended; joined()
            // drops duplicates.
            std::vector<Conforms> whole = conforms[c[17]]["AB"];
            for (const Conforms& a : conforms[c[17]]["A"]) {
                for (const Conforms& b : conforms[c[17]]["B"]) {
                    if (a.code == b.code) {
                        whole.push_back(a);
                    }
                }
            }
            r.wholeStatus = rendering ? c[11] : joined(whole);
            r.reasons = anomalies[c[17]][label].join(',');
            r.readingDestination = c[18];
            readings.push_back(r);
        }
    }
};

// --- the runs ------------------------------------------------------------------------------

struct Ask {
    // Empty stands for the demo line. The tests fill an Ask by position, as in render({"6"}), so
    // this member must stay first and the rest in order.
    QString line{};
    // Must name the same day as plantDay().result.demoDate, from which day() reads the tables;
    // otherwise the page and the expectation describe different days.
    QString date = "15/12/2026";
    QString destinos{}, lotes{}, camaras{};
    int situacao = 2;
};

// A test calls render(), which leaves the path in pdf and the pages as read in report, and then
// compares report with a Day built directly from the tables.
class R10Pdf : public testsupport::PlantDayRun
{
protected:
    // Rows of a query on the demo database, as "a|b" lines.
    static QStringList db(const QString& sql, const QVariantMap& binds = {})
    {
        // The connection name differs from the one Day uses, so the two never replace each other.
        // The handle is emptied before the removal here as well.
        QSqlDatabase c =
            erpdb::openEmbedded("r10pdf-db", testdemo::plantDay().folder, "QUALIDADE", "qualidade");
        testsupport::query(c, "SET ROLE VORLA_USER IDENTIFIED BY VORLAUSER2024");
        const QStringList rows = testsupport::queryLines(c, sql, binds);
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase("r10pdf-db");
        return rows;
    }

    static QString demoLine() { return QString::number(testdemo::plantDay().result.demoLineId); }

    // The demo day of a line, read once per process.
    static const Day& day(const QString& line)
    {
        // Loading a Day runs several queries, so each line's is kept for the life of the process.
        // The references handed out stay valid, because entries are never removed.
        static std::map<QString, std::unique_ptr<Day>> days;
        auto& d = days[line];
        if (!d) {
            d = std::make_unique<Day>(testdemo::plantDay().folder, line.toDouble(),
                                      testdemo::plantDay().result.demoDate);
        }
        return *d;
    }

    // Runs rastro-report's work for R10 on the demo database; the PDF's words in report.
    int render(Ask ask)
    {
        // Each run gets a file name of its own, so a run that writes nothing cannot be mistaken
        // for an earlier one that did.
        pdf = dir->filePath(QStringLiteral("r10-%1.pdf").arg(++runs));
        QStringList args = {"--settings", testdemo::plantDaySettingsFile(),
                            "--report",   "R10",
                            "--line",     ask.line.isEmpty() ? demoLine() : ask.line,
                            "--date",     ask.date,
                            "--situacao", QString::number(ask.situacao),
                            "--pdf",      pdf};
        for (const auto& [option, value] :
             {std::pair{"--destinos", ask.destinos}, std::pair{"--lotes", ask.lotes},
              std::pair{"--camaras", ask.camaras}}) {
            // An option whose value is empty is left out altogether, not passed as an empty text.
            if (!value.isEmpty()) {
                args << option << value;
            }
        }
        const int code = reportrun::run(args);
        // Any other exit code empties report, so a test cannot go on with the pages of an earlier
        // run.
        report = code == reportrun::Written ? readReport(pdf) : Printed();
        return code;
    }

    // Every printed opening against its tables: header, list, totals and legend.
    void expectOpeningsMatchTheirTables(const Day& d, const Day::Filter& f)
    {
        const std::vector<Opening> openings = d.printed(f);
        // A failed ASSERT leaves only this helper, not the test that called it. The sizes are
        // asserted before the loops because sections and rows are paired by index, which makes
        // their order part of the check.
        ASSERT_FALSE(openings.empty());
        ASSERT_EQ(report.sections.size(), openings.size());
        for (size_t k = 0; k < openings.size(); ++k) {
            const Opening& o = openings[k];
            const Section& s = report.sections[k];
            SCOPED_TRACE(QString("opening %1, %2").arg(o.id, o.chamber).toStdString());
            EXPECT_EQ(s.chamber, o.chamber);
            EXPECT_EQ(s.maturation, o.maturation ? "MATURAÇÃO" : "SEM MATURAÇÃO");
            EXPECT_EQ(s.closed, dateTime(o.closed));
            EXPECT_EQ(s.opened, dateTime(o.opened));
            EXPECT_EQ(s.collectStart, dateTime(o.collectStart));
            EXPECT_EQ(s.collectEnd, dateTime(o.collectEnd));
            EXPECT_EQ(s.hours, hours(o.opened, o.closed));
            EXPECT_EQ(s.heads, d.heads(o.chamberId, f));
            EXPECT_EQ(s.lots, d.lots(o.id, f));

            const std::vector<Half> halves = d.halves(o.id, f);
            ASSERT_EQ(s.halves.size(), halves.size());
            for (size_t h = 0; h < halves.size(); ++h) {
                const Half& e = halves[h];
                const Half& p = s.halves[h];
                const QString row = e.key();
                EXPECT_EQ(p.key(), row) << "row " << h;
                EXPECT_EQ(p.destination, e.destination) << row.toStdString();
                EXPECT_EQ(p.sisbov, e.sisbov) << row.toStdString();
                // The text is cut to 100 characters before its blanks are removed, blanks counting
                // towards the limit. The printed side was joined without blanks, because a wrap in
                // the narrow cell hides where they stood.
                EXPECT_EQ(p.status, e.status.left(100).remove(' ')) << row.toStdString();
                EXPECT_EQ(p.reasons, e.reasons.left(40)) << row.toStdString();
            }

            // Only the content of the rows is compared; their order on the page is not checked.
            QStringList totals = s.totals;
            std::sort(totals.begin(), totals.end());
            const QStringList expected = d.totals(o.id, f);
            EXPECT_EQ(totals, expected);
            int sum = 0;
            for (const QString& t : expected) {
                // The count is the last field, so a bar inside the status would not disturb it.
                // The sum is built from the tables and not from the printed rows, so it tests the
                // printed total independently.
                sum += t.section('|', -1).toInt();
            }
            EXPECT_EQ(s.totalsSum, QString::number(sum));
            EXPECT_EQ(s.legendHeading, o.maturation ? "pH Aceito Maturacao" : "pH Aceito");
            EXPECT_EQ(s.legend, d.legend(o, f));
        }
    }

    QString pdf;
    Printed report;
    static int runs;
};

int R10Pdf::runs = 0;

TEST_F(R10Pdf, EveryOpeningPrintsItsHeaderHalvesTotalsAndLegend)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const Day& d = day(demoLine());
    expectOpeningsMatchTheirTables(d, {});

    // The cases the table above must have met on the demo day.
    QMap<QString, int> perChamber;
    // These flags show that the demo data really holds the special cases. Without them the
    // comparison above could pass without ever meeting a still-open chamber or a destination
    // without limits.
    bool stillOpen = false, emptyRange = false;
    for (const Section& s : report.sections) {
        ++perChamber[s.chamber];
        stillOpen = stillOpen || (s.closed.isEmpty() && s.hours.isEmpty() && !s.opened.isEmpty());
        emptyRange = emptyRange || std::any_of(s.legend.begin(), s.legend.end(),
                                               [](const QString& l) { return l.endsWith('|'); });
    }
    // Gives a chamber with exactly two openings, or an empty text when there is none. That count
    // guarantees the two entries of both that are read below.
    const QString twice = perChamber.key(2);
    ASSERT_FALSE(twice.isEmpty()) << "a chamber opened twice";
    std::vector<const Section*> both;
    for (const Section& s : report.sections) {
        if (s.chamber == twice) {
            both.push_back(&s);
        }
    }
    EXPECT_NE(both[0]->opened, both[1]->opened) << "each header shows its own opening";
    EXPECT_NE(both[0]->totalsSum, both[1]->totalsSum) << "each opening has its own totals";
    EXPECT_TRUE(stillOpen) << "a still-open chamber prints blank closing and hours";
    EXPECT_TRUE(emptyRange) << "a destination without bounds prints an empty range";
    const bool classless = std::any_of(d.readings.begin(), d.readings.end(), [&](const Reading& r) {
        return d.destinations.contains(r.readingDestination) &&
               d.destinations.value(r.readingDestination).classification.isEmpty();
    });
    EXPECT_TRUE(classless) << "a destination without a class is met (and has no legend row)";
}

TEST_F(R10Pdf, SummaryCountsEachReasonOverTheRun)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const QStringList expected = day(demoLine()).reasons({});
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(report.hasReasons);
    QStringList printed;
    int sum = 0;
    for (const Reason& r : report.reasons) {
        printed << r.code + '|' + r.description + '|' + r.quantity;
        sum += r.quantity.toInt();
    }
    // Compared as lists, so the order of the codes is checked along with descriptions and counts.
    EXPECT_EQ(printed, expected);
    int expectedSum = 0;
    for (const QString& r : expected) {
        expectedSum += r.section('|', -1).toInt();
    }
    EXPECT_EQ(report.reasonsTotal, QString::number(expectedSum));
    EXPECT_EQ(sum, expectedSum);
}

TEST_F(R10Pdf, LineWithoutParametersListsItsHalves)
{
    // Where the join finds no PARAMETROS row, load() uses the label "AB", so both halves of an
    // animal are expected with the status and reasons of the whole carcass.
    ASSERT_EQ(render({"6"}), reportrun::Written);
    expectOpeningsMatchTheirTables(day("6"), {});
}

TEST_F(R10Pdf, SituationAndListsChooseTheHalvesAndTheHeaderSaysSo)
{
    const Day& d = day(demoLine());
    // A chamber, lot and destination of the day, each with a value that matches nothing.
    const Reading& sample = d.readings.front();
    // run and filter state the same selection twice, once for the program and once for the tables,
    // and must be changed together. The last three are the header's wording: lists go in with ","
    // and are printed with ", ".
    const struct {
        const char* name;
        Ask run;
        Day::Filter filter;
        const char* situation;
        QString destinos, lotes, camaras; // as the header prints them
    } cases[] = {
        {"Todas", {}, {}, "Todas", "<Todas>", "<Todas>", "<Todas>"},
        {"Conforme",
         {{}, "15/12/2026", {}, {}, {}, 0},
         {0},
         "Conforme",
         "<Todas>",
         "<Todas>",
         "<Todas>"},
        {"Não Conforme",
         {{}, "15/12/2026", {}, {}, {}, 1},
         {1},
         "Não Conforme",
         "<Todas>",
         "<Todas>",
         "<Todas>"},
        {"lists",
         {{}, "15/12/2026", sample.destination + ",XX", sample.lot + ",999", sample.chamberCode, 2},
         {2, {sample.destination, "XX"}, {sample.lot, "999"}, {sample.chamberCode}},
         "Todas",
         sample.destination + ", XX",
         sample.lot + ", 999",
         sample.chamberCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(render(c.run), reportrun::Written);
        const Page& first = report.pages.front();
        const double m = kMargin;
        EXPECT_EQ(textIn(first, m + 28.0, m + 38.1, 27.0), c.situation);
        EXPECT_EQ(textIn(first, m + 28.0, m + 26.7, 100), c.destinos);
        EXPECT_EQ(textIn(first, m + 28.0, m + 30.7, 100), c.lotes);
        EXPECT_EQ(textIn(first, m + 28.0, m + 34.4, 100), c.camaras);
        // The keys of the whole run are compared first, so a half too many or too few is named
        // even when the sections no longer pair up by index.
        QStringList expected;
        for (const Opening& o : d.printed(c.filter)) {
            for (const Half& h : d.halves(o.id, c.filter)) {
                expected << h.key();
            }
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(report.halfKeys(), expected);
        expectOpeningsMatchTheirTables(d, c.filter);
    }
    // Unclassified animals are listed only under "Todas".
    int unclassified = 0;
    for (const Reading& r : d.readings) {
        // Adds 1 for each typified half without a classification. At least one is needed, or
        // "Todas" would not be shown to list more than the other two situations together.
        unclassified += r.classification == "<null>" && r.typified;
    }
    EXPECT_GT(unclassified, 0) << "the demo day has unclassified animals";
}

TEST_F(R10Pdf, EmissionDateFollowsTheLinesCompany)
{
    const QString setting =
        "SELECT NVL(P.DATA_EMISSAO_RELATORIO, 0)\n"
        "  FROM VORLA_PCP.LINHA_PRODUCAO L\n"
        "  LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = L.CODIGO_EMPRESA\n"
        " WHERE L.ID_LINHA_PRODUCAO = :LINHA";
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    for (const QString& line : {demoLine(), QString("6")}) {
        SCOPED_TRACE(line.toStdString());
        const bool on = db(setting, {{"LINHA", line.toDouble()}}).value(0) == "1";
        // Makes sure that the two lines differ in the setting, so that both the printed and the
        // blank date are exercised.
        EXPECT_EQ(on, line == demoLine())
            << "the demo line's company prints the date, line 6's not";
        ASSERT_EQ(render({line}), reportrun::Written);
        // At least two pages are required, so the footer is also checked beyond the first. Where
        // the setting is off, textIn must find nothing at all, label included.
        ASSERT_GE(report.pages.size(), 2u);
        for (const Page& page : report.pages) {
            const double y = kFooterTop + 19.3;
            EXPECT_EQ(textIn(page, kMargin + 222.0, y, 12.0), on ? "Emissão:" : "");
            EXPECT_EQ(textIn(page, kMargin + 234.4, y, 14.3), on ? today : "");
            EXPECT_EQ(textIn(page, kMargin + 104.5, y, 63.3), "Usuario: QUALIDADE");
        }
    }
}

// The pixels of a rectangle (mm on the page) by colour: fill shares, text counts.
struct Sample {
    double red = 0, white = 0; // shares of the rectangle
    int whitePixels = 0, darkPixels = 0;
};
Sample sample(const QImage& image, const QRectF& mm)
{
    // Pixels per mm, from the 297 mm width of the page; at 200 dpi that is about 7.87. The
    // rectangle must lie within the image and cover at least one pixel, since the shares are
    // divided by the count.
    const double px = image.width() / 297.0;
    Sample s;
    int n = 0;
    for (int y = int(mm.top() * px); y < int(mm.bottom() * px); ++y) {
        for (int x = int(mm.left() * px); x < int(mm.right() * px); ++x) {
            const QRgb c = image.pixel(x, y);
            ++n;
            // The thresholds leave a gap between the colours, so the blended pixels at the edges
            // of letters count as none of the three.
            s.red += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            s.whitePixels += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
            s.darkPixels += qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
        }
    }
    s.red /= n;
    s.white = double(s.whitePixels) / n;
    return s;
}

TEST_F(R10Pdf, ReasonsPaintTheStatusCellRedWithWhiteTextAndTheNextRowStaysWhite)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const Day& d = day(demoLine());
    const std::vector<Opening> openings = d.printed({});
    ASSERT_EQ(report.sections.size(), openings.size());
    // A half with reasons followed in its column by one without, both with a status text.
    const Half* red = nullptr;
    const Half* next = nullptr;
    for (size_t k = 0; k < openings.size() && !red; ++k) {
        const std::vector<Half> expected = d.halves(openings[k].id, {});
        const std::vector<Half>& printed = report.sections[k].halves;
        ASSERT_EQ(printed.size(), expected.size());
        for (size_t h = 0; h + 1 < expected.size(); ++h) {
            // The reasons come from the tables and the place from the page. Both rows must share
            // page and column, so that the second lies directly below the first and would show a
            // red fill carried over.
            if (!expected[h].reasons.isEmpty() && expected[h + 1].reasons.isEmpty() &&
                !expected[h].status.isEmpty() && !expected[h + 1].status.isEmpty() &&
                printed[h].page == printed[h + 1].page &&
                printed[h].column == printed[h + 1].column) {
                red = &printed[h];
                next = &printed[h + 1];
                break;
            }
        }
    }
    ASSERT_TRUE(red) << "the demo day has a half with reasons followed by one without";
    // With -singlefile pdftoppm adds only ".png" to this name and no page number. Its pages count
    // from 1, hence the + 1.
    const QString png = dir->filePath("status");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "200", "-singlefile", "-f",
                                             QString::number(red->page + 1), "-l",
                                             QString::number(red->page + 1), pdf, png}),
              0);
    const QImage image(png + ".png");
    ASSERT_FALSE(image.isNull());
    // The status cell of a row: 66.4 mm into the column, 55.8 wide, 3.2 high from the row's
    // top (its texts stand 0.2 mm lower); the border is left out.
    const auto cell = [](const Half& h) {
        // A row with its text at 100 mm in the first column gives 73.15 to 128.15 mm across and
        // 100.2 to 102.6 mm down.
        return QRectF(h.column + 66.4, h.top - 0.2, 55.8, 3.2).adjusted(0.4, 0.4, -0.4, -0.4);
    };
    const Sample r = sample(image, cell(*red));
    // The letters take part of the cell, so more than half is asked of the fill instead of all of
    // it.
    EXPECT_GT(r.red, 0.5) << "red fill";
    EXPECT_GT(r.whitePixels, 10) << "white text";
    EXPECT_EQ(r.darkPixels, 0) << "no black text";
    const Sample w = sample(image, cell(*next));
    EXPECT_EQ(w.red, 0) << "the next row is not red";
    EXPECT_GT(w.white, 0.5) << "white fill";
    EXPECT_GT(w.darkPixels, 10) << "black text";
}

// A phrase printed on one line: the left and right edges of its words and their top (mm).
std::optional<QRectF> phrase(const Page& page, const QString& text, double top)
{
    // The line is searched within 1 mm, wider than kTolerance, so a text that is slightly out of
    // place is still found and the caller reports by how much it is off.
    std::vector<const Word*> line;
    for (const Word& w : page) {
        if (std::abs(w.y - top) <= 1.0) {
            line.push_back(&w);
        }
    }
    std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x < b->x; });
    const QStringList words = text.split(' ');
    // Written as a sum because the sizes are unsigned: line.size() - words.size() would wrap round
    // on a line shorter than the phrase. The leftmost match is returned.
    for (size_t k = 0; k + words.size() <= line.size(); ++k) {
        bool all = true;
        for (int i = 0; i < words.size() && all; ++i) {
            all = line[k + size_t(i)]->text == words[i];
        }
        if (all) {
            const Word* last = line[k + size_t(words.size()) - 1];
            return QRectF(QPointF(line[k]->x, line[k]->y), QPointF(last->r, last->b));
        }
    }
    return std::nullopt;
}

TEST_F(R10Pdf, HeaderAndFooterTextsStandAtTheirPlaces)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const Page& page = report.pages.front();
    const QString line = db("SELECT DESCRICAO FROM VORLA_PCP.LINHA_PRODUCAO WHERE "
                            "ID_LINHA_PRODUCAO = :LINHA",
                            {{"LINHA", demoLine().toDouble()}})
                             .value(0);
    const QString pages = QString("Página 1 de %1").arg(report.pages.size());
    // Origins of the three bands on the first page. The opening header follows the page header
    // directly there, at 6.35 + 47.6 = 53.95 mm.
    const double m = kMargin, header = m, opening = m + kPageHeader, footer = kFooterTop;
    enum Edge { Left, Right, Centre };
    const struct {
        QString text;
        Edge edge;
        // For a right edge the table gives the left of the box plus its width: 2.1 + 24.9 puts the
        // end of the label at 27.0, or 33.35 mm on the page. A negative x skips the horizontal
        // check.
        double originY, x, y; // x: the edge's place in the band, mm from the margin
    } cases[] = {
        // page header
        {"Registro de pH em Meias Carcaças", Right, header, 186.3 + 97.4, 11.1},
        {"Linha Produção:", Right, header, 2.1 + 24.9, 18.8},
        {line, Left, header, 28.0, 18.8},
        {"Data do Abate:", Right, header, 5.3 + 21.7, 22.8},
        {"15/12/2026", Left, header, 28.0, 22.8},
        {"Habilitação:", Right, header, 10.9 + 16.1, 26.7},
        {"<Todas>", Left, header, 28.0, 26.7},
        {"Lote:", Right, header, 19.9 + 6.8, 30.7},
        {"<Todas>", Left, header, 28.0, 30.7},
        {"Câmara:", Right, header, 15.9 + 11.1, 34.4},
        {"<Todas>", Left, header, 28.0, 34.4},
        {"Situação:", Left, header, 14.3, 38.1},
        {"Todas", Left, header, 28.0, 38.1},
        {"Serviço de Inspeção Federal", Left, header, -1, 42.3}, // right edge checked below
        {"R10", Right, header, 275.7 + 7.1, 41.8},
        // opening header
        {"Câmara:", Left, opening, 4.0, 0.8},
        {report.sections.front().maturation, Centre, opening, 244.5 + 38.6 / 2, 0.5},
        {"Fechamento:", Right, opening, 7.1 + 19.3, 5.8},
        {"Abertura:", Right, opening, 12.2 + 14.3, 9.8},
        {"Data Início Coleta:", Right, opening, 0.8 + 26.2, 13.5},
        {"Data Final Coleta:", Right, opening, 0.0 + 26.5, 17.2},
        {"Total Horas:", Left, opening, 69.6, 16.9},
        {"Número de Carcaças na Câmara:", Left, opening, 196.3, 13.0},
        {"Identificação dos Lotes:", Left, opening, 196.3, 16.9},
        // page footer
        {"Inspetor de Qualidade", Centre, footer, 13.5 + 38.6 / 2, 13.5},
        {"Supervisor de Qualidade", Centre, footer, 122.8 + 38.6 / 2, 13.5},
        {"Garantia de Qualidade", Centre, footer, 234.7 + 38.6 / 2, 13.5},
        {"rastro - Rastreabilidade de Abate", Left, footer, 0.8, 19.3},
        {"Usuario:", Left, footer, 104.5, 19.3},
        {"QUALIDADE", Left, footer, 116.7, 19.3},
        {"Emissão:", Left, footer, 222.0, 19.3},
        {QDate::currentDate().toString("dd/MM/yyyy"), Left, footer, 234.4, 19.3},
        {pages, Right, footer, 268.6 + 11.1, 19.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<QRectF> box = phrase(page, c.text, c.originY + c.y);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->top(), c.originY + c.y, kTolerance);
        const double x = c.edge == Left    ? box->left()
                         : c.edge == Right ? box->right()
                                           : box->center().x();
        if (c.x >= 0) {
            EXPECT_NEAR(x, m + c.x, kTolerance);
        }
    }
    // The federal inspection text ends at 271.5 mm, whatever its length.
    const std::optional<QRectF> sif = phrase(page, "Serviço de Inspeção Federal", m + 42.3);
    ASSERT_TRUE(sif);
    double right = 0;
    for (const Word& w : page) {
        // Takes the furthest right edge among the words that start at or after the phrase on its
        // line. "R10" stands further right but 0.5 mm higher by the layout, outside kTolerance, so
        // it does not count.
        if (std::abs(w.y - sif->top()) <= kTolerance && w.x >= sif->left()) {
            right = std::max(right, w.r);
        }
    }
    EXPECT_NEAR(right, m + 271.5, kTolerance);
}

TEST_F(R10Pdf, LotGridWrapsPastSevenLots)
{
    ASSERT_EQ(render({}), reportrun::Written);
    const Day& d = day(demoLine());
    const std::vector<Opening> openings = d.printed({});
    ASSERT_EQ(report.sections.size(), openings.size());
    // Stops at the first opening with at least eight lots, the smallest number that needs a second
    // row in the grid.
    size_t k = 0;
    while (k < openings.size() && d.lots(openings[k].id, {}).size() <= 7) {
        ++k;
    }
    ASSERT_LT(k, openings.size()) << "an opening of the demo day holds more than seven lots";
    const QStringList lots = d.lots(openings[k].id, {});
    const Section& s = report.sections[k];
    const Page& page = report.pages[size_t(s.firstPage)];
    // Seven cells of 5.588 mm a row from 3.81 mm into the block at 231.5, 16.4; rows of 4.8 mm;
    // each number right-aligned in 3.2 mm from 0.8 mm into its cell.
    for (int i = 0; i < lots.size(); ++i) {
        // The lot with index 9 belongs in row 1, column 2 counted from 0: 22.0 mm below the top of
        // the header, with its right edge at 256.836 mm on the page.
        const double top = s.headerTop + 16.4 + 0.8 + 4.8 * (i / 7);
        const double right = kMargin + 231.5 + 3.81 + 5.588 * (i % 7) + 0.8 + 3.2;
        const bool found = std::any_of(page.begin(), page.end(), [&](const Word& w) {
            return w.text == lots[i] && std::abs(w.y - top) <= kTolerance &&
                   std::abs(w.r - right) <= kTolerance;
        });
        EXPECT_TRUE(found) << "lot " << lots[i].toStdString() << " in row " << i / 7 + 1
                           << ", column " << i % 7 + 1;
    }
    // The header grows with the grid and the list starts under it.
    const int rows = int(lots.size() + 6) / 7;
    // The division above rounds up: 7 lots give 1 row, 8 give 2. One row would end at 21.2 mm, so
    // the header keeps its least height of 21.7; two rows bring it to 26.0 and the heading "Seq."
    // to 29.7 mm below the header's top.
    const Word* seq = findWord(page, "Seq.");
    ASSERT_TRUE(seq);
    EXPECT_NEAR(seq->y, s.headerTop + std::max(21.7, 16.4 + 4.8 * rows) + 3.7, kTolerance);
}

TEST_F(R10Pdf, BadListLineAndNoDataEndWithTheirExitCodes)
{
    // Members left out of an Ask keep their defaults, so each case differs from a normal run only
    // in the value it names.
    const struct {
        const char* name;
        Ask run;
        int exit;
    } cases[] = {
        {"chamber line not a number", {{}, "15/12/2026", {}, {}, "3a"}, reportrun::BadInput},
        {"lot line not a number", {{}, "15/12/2026", {}, "1,x"}, reportrun::BadInput},
        {"no opening for the destination", {{}, "15/12/2026", "XX"}, reportrun::NoData},
        {"a day without openings", {{}, "14/12/2020"}, reportrun::NoData},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render(c.run), c.exit) << c.name;
        // render() has just set pdf to a name not used before, so a file found here could only
        // come from this run.
        EXPECT_FALSE(QFile::exists(pdf)) << c.name << ": no report is written";
    }
}

} // namespace
