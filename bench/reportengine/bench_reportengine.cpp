// Report engine throughput: 50,000 rows in a two-column sub-report under a new-page group
// (about 1,000 pages), generated and written to PDF. Prints pages per second, peak memory, the
// ratio of the whole run to the floor (painting the same generated pages into a QPdfWriter
// with no layout), when the first page was ready, and the slowest page drawn at 100 %.
#include "tablebench.h"

#include "reportengine/datatext.h"
#include "reportengine/generator.h"
#include "reportengine/label.h"
#include "reportengine/line.h"
#include "reportengine/pagepainter.h"
#include "reportengine/pdftarget.h"
#include "reportengine/region.h"
#include "reportengine/report.h"
#include "reportengine/shape.h"
#include "reportengine/subreport.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace reportengine;

namespace
{

int kRows = 50000; // a first argument changes it
// Rows are dealt to the chambers in turn, so the default 50,000 rows give each one 2,500.
constexpr int kChambers = 20;

// Takes the number out of the "VmHWM:" line of the Linux status file: the key is cut off, the
// blanks trimmed, and the first word before "kB" converted. Returns -1 when the file or the line
// is not there.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// The report holds pointers to the two data sources, and its beforePrint handlers capture this, so
// an object must stay where it was built and not be copied or moved. The report is declared last
// and so is destroyed before the sources it points to.
struct Synthetic {
    TableDataSource chambers{{QStringLiteral("ID_CAMARA"), QStringLiteral("DESCRICAO")}};
    TableDataSource items{{QStringLiteral("LOTE"), QStringLiteral("SEQ"), QStringLiteral("BANDA"),
                           QStringLiteral("PROCEDENCIA"), QStringLiteral("SISBOV"),
                           QStringLiteral("PH"), QStringLiteral("STATUS"),
                           QStringLiteral("ANOMALIAS")}};
    // Indexed by chamber, then row, then column; the columns follow the order of the names given
    // to items.
    QVector<QVector<QVector<QVariant>>> perChamber;
    Report report;

    Synthetic()
    {
        const QStringList statuses = {
            QStringLiteral("Lista Geral"),
            QStringLiteral("Exportação União Europeia, Lista Geral, Hilton, China, Chile"),
            QStringLiteral("Mercado Interno")};
        perChamber.resize(kChambers);
        // For i = 45 the row goes to chamber index 5 with lot 1, sequence 46, band A, pH 5.85, the
        // first status and the anomalies "12, 15". As 20 is a multiple of 5 and of 2, all rows of
        // a chamber agree on having anomalies and on the band: chambers at index 0, 5, 10 and 15
        // print wholly red.
        for (int i = 0; i < kRows; ++i) {
            const int c = i % kChambers;
            perChamber[c].append(
                {1 + i / 400, i + 1, i % 2 ? QStringLiteral("A") : QStringLiteral("B"),
                 QStringLiteral("SIF %1").arg(1000 + i % 7),
                 QStringLiteral("1050%1").arg(i, 9, 10, QChar('0')), 5.4 + (i % 100) / 100.0,
                 statuses[i % 3], i % 5 ? QString() : QStringLiteral("12, 15")});
        }
        // ID_CAMARA counts from 1 but perChamber from 0; the two are joined by row position, so
        // the chambers must be appended in index order.
        for (int c = 0; c < kChambers; ++c) {
            chambers.appendRow({c + 1, QStringLiteral("Câmara %1").arg(c + 1)});
        }
        build();
    }

    void build()
    {
        report.data = &chambers;
        Band& header = report.band(BandKind::PageHeader, 30);
        auto* title = header.add<Label>(QStringLiteral("title"), QRectF(186.3, 11.1, 97.4, 6),
                                        QStringLiteral("Registro de pH em Meias Carcaças"));
        title->font.setPointSizeF(14);
        title->font.setBold(true);
        title->alignment = reportengine::Alignment::Right;
        header.add<Shape>(QStringLiteral("frame"), QRectF(0, 17.7, 284.3, 12));
        header.add<DataText>(QStringLiteral("camara"), QRectF(28, 20, 100, 4), &chambers,
                             QStringLiteral("DESCRICAO"));
        Band& footer = report.band(BandKind::PageFooter, 10);
        footer.add<Line>(QStringLiteral("rule"), QRectF(0, 2, 284.3, 0), Qt::Horizontal);
        auto* page = footer.add<SystemVariable>(QStringLiteral("page"), QRectF(268.6, 3, 11.1, 4),
                                                SystemVariableType::PageDescription);
        page->alignment = reportengine::Alignment::Right;
        footer.add<SystemVariable>(QStringLiteral("date"), QRectF(230, 3, 20, 4),
                                   SystemVariableType::PrintDate);

        Group& g =
            report.addGroup(QStringLiteral("camara"), &chambers, QStringLiteral("ID_CAMARA"));
        // Each ID_CAMARA value occurs in one row of chambers, so every chamber is a group of its
        // own and starts a new page.
        g.newPage = true;
        g.header.height = 8;
        g.header.add<Shape>(QStringLiteral("bar"), QRectF(0, 0, 284.3, 6))->fill =
            QColor(192, 192, 192);
        g.header.add<DataText>(QStringLiteral("gh"), QRectF(4, 1, 80, 4), &chambers,
                               QStringLiteral("DESCRICAO"));

        Band& detail = report.band(BandKind::Detail, 3.7);
        // The outer detail prints once per chamber, and this handler fills items with that
        // chamber's rows before the sub-report walks them. Without it the list would have no rows
        // to print.
        detail.beforePrint = [this] { items.setRows(perChamber[chambers.currentRow()]); };
        auto* list = detail.add<SubReport>(QStringLiteral("list"), QRectF(0, 0, 284.3, 3.7),
                                           std::make_unique<Report>(QStringLiteral("list")));
        Report& c = list->report();
        c.data = &items;
        // The last cell ends at 122.0 + 19.6 = 141.6 mm, just short of the second column's start
        // at 142.748, so the two halves do not touch.
        c.columns = {{0, 144.69}, {142.748, 144.69}};
        Band& ch = c.band(BandKind::ColumnHeader, 7.1);
        // The three arrays run in parallel by k, in millimetres; a column added to one needs an
        // entry in the others and a new loop limit.
        const double lefts[] = {0, 6.6, 14.6, 23.0, 38.6, 58.2, 66.4, 122.0};
        const double widths[] = {6.9, 8.2, 8.7, 15.9, 19.8, 8.5, 55.8, 19.6};
        const char* fields[] = {"LOTE",   "SEQ", "BANDA",  "PROCEDENCIA",
                                "SISBOV", "PH",  "STATUS", "ANOMALIAS"};
        constexpr double rowHeight = 5.027;
        Band& row = c.band(BandKind::Detail, rowHeight);
        for (int k = 0; k < 8; ++k) {
            ch.add<Shape>(QStringLiteral("h%1").arg(k), QRectF(lefts[k], 0, widths[k], 7.1));
            auto* cap =
                ch.add<Label>(QStringLiteral("hc%1").arg(k), QRectF(lefts[k], 3.7, widths[k], 3),
                              QString::fromLatin1(fields[k]));
            cap->font.setPointSizeF(7);
            cap->font.setBold(true);
            // STATUS gets its heading here but no plain cell; the region after the loop draws it,
            // since its fill and text colour change from row to row.
            if (k == 6) {
                continue;
            }
            row.add<Shape>(QStringLiteral("b%1").arg(k), QRectF(lefts[k], 0, widths[k], rowHeight))
                ->stretchWithParent = true;
            auto* t = row.add<DataText>(QStringLiteral("t%1").arg(k),
                                        QRectF(lefts[k] + 0.3, 0.2, widths[k] - 0.6, 2.8), &items,
                                        QString::fromLatin1(fields[k]));
            t->font.setPointSizeF(7);
            t->alignment = reportengine::Alignment::Center;
            // Column 5 is PH, shown with two decimals.
            if (k == 5) {
                t->displayFormat = QStringLiteral("#,0.00;-#,0.00");
            }
        }
        // The region takes the place of column 6, with the same left edge and width as lefts[6]
        // and widths[6]. Its children are placed relative to it, hence their start at 0.
        auto* region =
            row.add<Region>(QStringLiteral("conforme"), QRectF(66.4, 0, 55.8, rowHeight));
        auto* cell = region->add<Shape>(QStringLiteral("cell"), QRectF(0, 0, 55.8, rowHeight));
        cell->stretchWithParent = true;
        auto* status = region->add<DataText>(QStringLiteral("status"), QRectF(0.3, 0.2, 55.2, 2.8),
                                             &items, QStringLiteral("STATUS"));
        status->font.setPointSizeF(6);
        status->wrap = WrapMode::Word;
        status->alignment = reportengine::Alignment::Center;
        // The same cell and text objects serve every row, so both colours are set in both cases;
        // setting just the red case would leave the following rows red. A row with "12, 15" gets
        // white text on red, one with empty or blank anomalies black on white.
        row.beforePrint = [this, cell, status] {
            const bool red =
                !items.value(QStringLiteral("ANOMALIAS")).toString().trimmed().isEmpty();
            cell->fill = red ? QColor(255, 0, 0) : QColor(255, 255, 255);
            status->color = red ? Qt::white : Qt::black;
        };
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which reads the variable when it is constructed.
    // A platform chosen by the caller is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // bench-reportengine --table engine|floor ROWS PDF: one run of the plain table.
    if (argc == 5 && qstrcmp(argv[1], "--table") == 0) {
        // Children started by tablebench::compare() enter here and leave before the full
        // benchmark, so they do not start children of their own.
        return tablebench::runOne(QString::fromLatin1(argv[2]), std::atoi(argv[3]),
                                  QString::fromLocal8Bit(argv[4]));
    }
    if (argc > 1) {
        // Must precede the Synthetic object below, whose constructor reads kRows.
        kRows = std::atoi(argv[1]);
    }
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Synthetic s;

    Document doc;
    Generator generator;
    QElapsedTimer clock;
    qint64 firstPageMs = -1;
    // Only the first signal is recorded. The clock starts after the rows and the report are built,
    // so the time counts generation alone.
    QObject::connect(&generator, &Generator::pagesReady, [&](int) {
        if (firstPageMs < 0) {
            firstPageMs = clock.elapsed();
        }
    });
    clock.start();
    const auto state = generator.generate(s.report, doc);
    const qint64 generateMs = clock.elapsed();
    if (state != Document::State::Complete) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(doc.errorText()));
        return 1;
    }

    QTemporaryDir dir;
    clock.restart();
    QString error;
    if (!PdfTarget(dir.filePath(QStringLiteral("report.pdf"))).output(doc, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = clock.elapsed();
    const qint64 pdfBytes = QFile(dir.filePath(QStringLiteral("report.pdf"))).size();

    // The floor: the same display list into a PDF again, no layout at all; best of two, as
    // the machine may be shared.
    qint64 floorMs = pdfMs;
    // Starting from the first write's time, two more writes can only lower the figure: 900, then
    // 850 and 870 ms, gives 850.
    for (int i = 0; i < 2; ++i) {
        clock.restart();
        PdfTarget(dir.filePath(QStringLiteral("floor.pdf"))).output(doc, &error);
        floorMs = qMin(floorMs, clock.elapsed());
    }

    // Any page at 100 % (96 dpi): the slowest of a sample.
    qint64 slowestUs = 0;
    // About 50 pages are sampled: 1,000 pages give a step of 20. Below 50 pages the division
    // yields 0, and qMax raises the step to 1, without which the loop would not advance.
    for (int p = 0; p < doc.pageCount(); p += qMax(1, doc.pageCount() / 50)) {
        QElapsedTimer t;
        t.start();
        // Pixels per millimetre, about 3.78, which makes an A4 landscape page 1123 by 794 pixels.
        // The matching dots per metre tell the painter the image's real resolution.
        const double ppm = 96 / 25.4;
        QImage img(qRound(297 * ppm), qRound(210 * ppm), QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(qRound(ppm * 1000));
        img.setDotsPerMeterY(qRound(ppm * 1000));
        img.fill(Qt::white);
        QPainter painter(&img);
        PagePainter(doc).paintPage(p, painter);
        painter.end();
        // The time includes allocating and clearing the image, not just painting the page.
        slowestUs = qMax(slowestUs, t.nsecsElapsed() / 1000);
    }

    size_t ops = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        ops += doc.page(p).ops.size();
    }
    const double wholeMs = double(generateMs + pdfMs);
    // Writing the PDF is the same work in the run and in the floor, so the ratio compares the
    // run's layout plus one floor with the floor.
    const qint64 floorBestMs = qMax<qint64>(1, floorMs);
    std::printf(
        "rows                      %d in %d groups (new page each), two-column sub-report\n", kRows,
        kChambers);
    std::printf("pages                     %d (%zu drawing operations)\n", doc.pageCount(), ops);
    std::printf("generation                %lld ms\n", static_cast<long long>(generateMs));
    std::printf("PDF write                 %lld ms (%lld KB)\n", static_cast<long long>(pdfMs),
                static_cast<long long>(pdfBytes / 1024));
    std::printf("floor (paint list to PDF) %lld ms (best of three writes)\n",
                static_cast<long long>(floorMs));
    // Uses the first PDF write, while the ratio below uses the fastest one.
    std::printf("pages per second          %.0f (generation and PDF)\n",
                doc.pageCount() / (wholeMs / 1000.0));
    // With 800 ms of generation and a floor of 1,000 ms the ratio is 1.80. The floor is raised to
    // at least 1 ms so that the division holds.
    std::printf("ratio whole run / floor   %.2f (goal <= 2.0; generation + floor over floor)\n",
                double(generateMs + floorBestMs) / double(floorBestMs));
    // The peak is that of the whole process so far, with the synthetic rows, the extra writes and
    // the page images included.
    std::printf("peak memory               %.1f MB (goal < 150 MB)\n", peakKb() / 1024.0);
    std::printf("first page ready after    %lld ms of %lld ms generation\n",
                static_cast<long long>(firstPageMs), static_cast<long long>(generateMs));
    std::printf("slowest page at 100 %%     %.1f ms (goal < 50 ms)\n", slowestUs / 1000.0);
    // Comes last because it runs this program again as child processes, whose memory does not
    // enter the peak printed above.
    tablebench::compare(QCoreApplication::applicationFilePath());
    return 0;
}
