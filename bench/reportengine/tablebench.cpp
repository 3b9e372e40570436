/*
 * Measures the report engine against direct QPainter drawing on the same plain table, in time and
 * memory. compare() starts the program again through runChild(), engine and floor by turns; each
 * child enters runOne(), which builds the rows, resets the memory peak, runs one of the two and
 * prints one line. runChild() splits that line by position, so the print format and the parser
 * must change together. Both sides take their columns, fonts and heights from the constants here,
 * and a process of its own for each run keeps one run's memory out of the next one's peak.
 */
#include "tablebench.h"

#include "reportengine/datatext.h"
#include "reportengine/generator.h"
#include "reportengine/label.h"
#include "reportengine/pdftarget.h"
#include "reportengine/report.h"
#include "reportengine/shape.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"
#include "reportengine/textmeasurer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace reportengine;

namespace tablebench
{

namespace
{

struct Column {
    const char* caption;
    const char* field;
    double width; // mm
    Alignment align;
};

// The widths add up to 284.3 mm, which is the 297 mm page less two margins of 6.35. makeRows()
// takes its field names from this table, so a change of order here needs the same change in the
// values it appends.
const Column kColumns[] = {
    {"Lote", "LOTE", 16, Alignment::Right},
    {"Seq.", "SEQ", 16, Alignment::Right},
    {"Banda", "BANDA", 14, Alignment::Center},
    {"Habilitação", "PROCEDENCIA", 28, Alignment::Center},
    {"SISBOV", "SISBOV", 40, Alignment::Center},
    {"pH", "PH", 16, Alignment::Right},
    {"Conforme Para", "STATUS", 110.3, Alignment::Center},
    {"Motivo", "ANOMALIAS", 44, Alignment::Center},
};
constexpr double kMargin = 6.35;
constexpr double kHeader = 8;
constexpr double kRow = 3.8;
constexpr double kFooter = 6;
// That is 183.3 / 3.8 = 48.2, rounded down. Only the floor uses it, as the engine breaks pages by
// itself, so it must follow any change to the heights above or the two stop drawing the same
// pages.
constexpr int kRowsPerPage = 48; // (210 - 2 * 6.35 - 8 - 6) / 3.8
const char* kPh = "#,0.00;-#,0.00";

// KB of the process's resident memory: now (VmRSS) or its peak (VmHWM).
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // The key has to include its colon, or the colon would stay in front of the number and
            // the conversion would give 0.
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// The peak is measured from here: what building the rows took does not count.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        // On Linux, writing 5 here sets VmHWM back to the current resident size. If the file
        // cannot be opened, the old peak stays and the figures include the building of the rows.
        f.write("5");
    }
}

TableDataSource makeRows(int count)
{
    QStringList names;
    for (const Column& c : kColumns) {
        names << QString::fromLatin1(c.field);
    }
    TableDataSource rows(names);
    const QString statuses[] = {
        QStringLiteral("Lista Geral"),
        QStringLiteral("Exportação União Europeia, Lista Geral, Hilton, China, Chile"),
        QStringLiteral("Mercado Interno")};
    QVector<QVector<QVariant>> all;
    all.reserve(count);
    // Row i = 400 is the first of lot 2, with sequence 401, band B, pH 5.40, the second status and
    // the anomalies "12, 15". Nothing is random, so each child gets the same data for the same
    // count.
    for (int i = 0; i < count; ++i) {
        all.append({1 + i / 400, i + 1, i % 2 ? QStringLiteral("A") : QStringLiteral("B"),
                    QStringLiteral("SIF %1").arg(1000 + i % 7),
                    QStringLiteral("1050%1").arg(i, 11, 10, QChar('0')), 5.4 + (i % 100) / 100.0,
                    statuses[i % 3], i % 5 ? QString() : QStringLiteral("12, 15")});
    }
    rows.setRows(std::move(all));
    return rows;
}

QFont font(bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7);
    f.setBold(bold);
    return f;
}

// The report keeps pointers to rows, which must therefore outlive it. Positions start at 0 here,
// whereas runFloor() adds the margin itself.
void buildReport(Report& report, TableDataSource& rows)
{
    report.data = &rows;
    Band& header = report.band(BandKind::PageHeader, kHeader);
    Band& detail = report.band(BandKind::Detail, kRow);
    double left = 0;
    for (const Column& c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        header.add<Shape>("h" + field, QRectF(left, 0, c.width, kHeader));
        auto* caption = header.add<Label>("c" + field, QRectF(left + 0.5, 2.5, c.width - 1, 3),
                                          QString::fromUtf8(c.caption));
        caption->font = font(true);
        caption->alignment = Alignment::Center;
        detail.add<Shape>("b" + field, QRectF(left, 0, c.width, kRow));
        auto* text = detail.add<DataText>("t" + field, QRectF(left + 0.5, 0.4, c.width - 1, 3),
                                          &rows, field);
        text->font = font(false);
        text->alignment = c.align;
        if (field == QLatin1String("PH")) {
            text->displayFormat = QString::fromLatin1(kPh);
        }
        left += c.width;
    }
    // Keeps each row at 3.8 mm whatever its text, as in the floor, where the row height is fixed.
    detail.canGrow = false;
    Band& footer = report.band(BandKind::PageFooter, kFooter);
    auto* page = footer.add<SystemVariable>(QStringLiteral("page"), QRectF(224.3, 1.5, 60, 4),
                                            SystemVariableType::PageDescription);
    page->font = font(false);
    page->alignment = Alignment::Right;
}

bool runEngine(TableDataSource& rows, const QString& pdf, int* pages)
{
    Report report(QStringLiteral("table"));
    buildReport(report, rows);
    Generator generator;
    int count = 0;
    // Each signal overwrites the count, so the last one leaves the total; it is passed on only
    // when the run completes.
    QObject::connect(&generator, &Generator::pagesReady, [&](int n) { count = n; });
    PdfTarget target(pdf);
    if (generator.print(report, target) != Document::State::Complete) {
        std::fprintf(stderr, "engine run failed: %s\n", qPrintable(generator.outputError()));
        return false;
    }
    *pages = count;
    return true;
}

// The floor: what the engine's pages hold, painted cell by cell straight onto the PDF, as a
// program that knows its table's geometry would do it.
bool runFloor(TableDataSource& rows, const QString& pdf, int* pages)
{
    QFile file(pdf);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p(&writer);
    // Writer units per millimetre at 1200 dpi, about 47.2; all coordinates below are millimetres
    // times s.
    const double s = 1200 / 25.4;
    const QFont regular = TextMeasurer::layoutFont(font(false));
    const QFont bold = TextMeasurer::layoutFont(font(true));
    // A 0.75 point line in writer units: 0.75 / 72 * 1200 = 12.5.
    p.setPen(QPen(Qt::black, 0.75 / 72 * 25.4 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QLocale locale;
    // Rounds up: 10,000 rows give (10,000 + 47) / 48 = 209 pages, the last one holding 16 rows.
    const int total = (rows.rowCount() + kRowsPerPage - 1) / kRowsPerPage;
    const auto flags = [](Alignment a) {
        return int(Qt::AlignTop) | (a == Alignment::Right    ? Qt::AlignRight
                                    : a == Alignment::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft);
    };
    // Half the line width, about 0.13 mm. Rectangles are drawn this much inside the cell so that
    // the stroke does not spill over its edge.
    const double inset = 0.75 / 72 * 25.4 / 2;
    for (int page = 0; page < total; ++page) {
        // The writer already stands on its first page when painting begins; calling newPage()
        // there would leave a blank one.
        if (page > 0) {
            writer.newPage();
        }
        double left = kMargin;
        p.setFont(bold);
        for (const Column& c : kColumns) {
            p.drawRect(QRectF((left + inset) * s, (kMargin + inset) * s, (c.width - 2 * inset) * s,
                              (kHeader - 2 * inset) * s));
            p.drawText(QRectF((left + 0.5) * s, (kMargin + 2.5) * s, (c.width - 1) * s, 3 * s),
                       int(Qt::AlignTop | Qt::AlignHCenter), QString::fromUtf8(c.caption));
            left += c.width;
        }
        p.setFont(regular);
        const int first = page * kRowsPerPage;
        const int last = std::min(rows.rowCount(), first + kRowsPerPage);
        for (int r = first; r < last; ++r) {
            // value() reads from the current row, so the row is selected before any cell.
            rows.setCurrentRow(r);
            const double y = kMargin + kHeader + (r - first) * kRow;
            left = kMargin;
            for (const Column& c : kColumns) {
                const QVariant v = rows.value(QString::fromLatin1(c.field));
                // PH is the only double in the rows. The default locale set by runOne() writes it
                // with a decimal comma, such as 5,85, in line with the two decimals of kPh.
                const QString text = v.typeId() == QMetaType::Double
                                         ? locale.toString(v.toDouble(), 'f', 2)
                                         : v.toString();
                p.drawRect(QRectF((left + inset) * s, (y + inset) * s, (c.width - 2 * inset) * s,
                                  (kRow - 2 * inset) * s));
                p.drawText(QRectF((left + 0.5) * s, (y + 0.4) * s, (c.width - 1) * s, 3 * s),
                           flags(c.align), text);
                left += c.width;
            }
        }
        p.drawText(
            QRectF((kMargin + 224.3) * s, (210 - kMargin - kFooter + 1.5) * s, 60 * s, 4 * s),
            flags(Alignment::Right), QStringLiteral("Página %1 de %2").arg(page + 1).arg(total));
    }
    // The PDF is finished when painting ends, so the file's error state is read only after this.
    p.end();
    *pages = total;
    return file.error() == QFileDevice::NoError;
}

struct Figures {
    double ms = 0;
    double aboveRowsMb = 0;
    int pages = 0;
};

// Waits without a time limit. A child that fails prints no figures, and the result then stays at
// zero.
Figures runChild(const QString& self, const QString& kind, int rows, const QString& pdf)
{
    QProcess child;
    child.start(self, {QStringLiteral("--table"), kind, QString::number(rows), pdf});
    child.waitForFinished(-1);
    Figures f;
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).split(' ');
    if (parts.size() >= 3) {
        f.ms = parts[0].toDouble();
        f.aboveRowsMb = parts[1].toDouble() / 1024.0;
        f.pages = parts[2].toInt();
    }
    return f;
}

// Takes a copy because it sorts. Five values give the one at index 2; an even count would give the
// upper of the middle two.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int runOne(const QString& kind, int rowCount, const QString& pdf)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TableDataSource rows = makeRows(rowCount);
    // Read before the peak is reset, as the base that is subtracted from the later peak: what
    // remains is the memory the run needed on top of its rows.
    const long rowsKb = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    int pages = 0;
    const bool ok =
        kind == QLatin1String("floor") ? runFloor(rows, pdf, &pages) : runEngine(rows, pdf, &pages);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!ok) {
        return 1;
    }
    std::printf("%.1f %ld %d\n", ms, statusKb("VmHWM:") - rowsKb, pages);
    return 0;
}

void compare(const QString& self)
{
    QTemporaryDir dir;
    constexpr int kPairs = 5;
    std::printf("\nthe plain table (8 columns, 7 pt, 48 rows a page, to PDF), engine and floor "
                "alternately, %d runs each, medians\n",
                kPairs);
    std::printf("%8s %6s | %10s %14s | %10s %14s | %s\n", "rows", "pages", "engine ms",
                "MB above rows", "floor ms", "MB above rows", "engine / floor (wall)");
    for (int rows : {10000, 50000}) {
        std::vector<double> engine, floor, ratio, engineMb, floorMb;
        int pages = 0;
        // Engine and floor alternate so that a slow spell of the machine tends to hit both. The
        // ratio is taken within each pair and its median printed, which need not equal the ratio
        // of the two medians.
        for (int i = 0; i < kPairs; ++i) {
            const Figures e = runChild(self, QStringLiteral("engine"), rows,
                                       dir.filePath(QStringLiteral("engine.pdf")));
            const Figures f = runChild(self, QStringLiteral("floor"), rows,
                                       dir.filePath(QStringLiteral("floor.pdf")));
            engine.push_back(e.ms);
            floor.push_back(f.ms);
            ratio.push_back(f.ms > 0 ? e.ms / f.ms : 0);
            engineMb.push_back(e.aboveRowsMb);
            floorMb.push_back(f.aboveRowsMb);
            pages = e.pages;
        }
        std::printf("%8d %6d | %10.0f %14.1f | %10.0f %14.1f | %.2f (goal <= 1.00)\n", rows, pages,
                    median(engine), median(engineMb), median(floor), median(floorMb),
                    median(ratio));
    }
}

} // namespace tablebench
