// Pages written as they become final: painted on a second thread while the layout goes on,
// released from the generating document, with the page-count texts filled in at the end; the
// PDF is the one the whole document gives.
#include "enginetestsupport.h"

#include "reportengine/datatext.h"
#include "reportengine/generator.h"
#include "reportengine/label.h"
#include "reportengine/pagestreamer.h"
#include "reportengine/pdfsink.h"
#include "reportengine/pdftarget.h"
#include "reportengine/shape.h"
#include "reportengine/subreport.h"
#include "reportengine/systemvariable.h"
#include "reportengine/tabledatasource.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace reportengine;
using namespace enginetest;

namespace
{

constexpr int kRowsPerPage = 21; // (210 - 2 * 6.35 - 20 - 22.5) / 7.35

// The report keeps a pointer to data and the detail's callback captures this, so the object has to
// stay where it was built for as long as the report is used.
struct LongReport {
    TableDataSource data{{QStringLiteral("SEQ"), QStringLiteral("STATUS")}};
    Report report;
    // Atomic because the layout raises it while the painting thread reads it through WatchedPdf.
    std::atomic<int> rowsLaidOut{0};

    explicit LongReport(int rows)
    {
        for (int i = 1; i <= rows; ++i) {
            data.appendRow({i, QStringLiteral("Status%1").arg(i)});
        }
        report.data = &data;
        Band& header = report.band(BandKind::PageHeader, 20);
        header.add<Label>(QStringLiteral("title"), QRectF(0, 5, 100, 6),
                          QStringLiteral("Registro de pH"));
        Band& footer = report.band(BandKind::PageFooter, 22.5);
        // Placed 19.3 mm down the footer, this text lands near 181.15 + 19.3 = 200.45 mm on the
        // page, below the limit footerLine searches from.
        auto* page = footer.add<SystemVariable>(QStringLiteral("page"), QRectF(250, 19.3, 30, 3),
                                                SystemVariableType::PageDescription);
        page->alignment = Alignment::Right;
        Band& detail = report.band(BandKind::Detail, 7.35);
        detail.add<Shape>(QStringLiteral("cell"), QRectF(0, 0, 100, 7.35));
        detail.add<DataText>(QStringLiteral("seq"), QRectF(2, 1, 20, 4), &data,
                             QStringLiteral("SEQ"));
        detail.add<DataText>(QStringLiteral("status"), QRectF(30, 1, 60, 4), &data,
                             QStringLiteral("STATUS"));
        // Counts a row before it is printed, so the row being laid out is already included.
        detail.beforePrint = [this] { ++rowsLaidOut; };
    }
};

// A PDF target whose sink notes, for each page it paints, how far the layout had come.
class WatchedPdf : public PrintTarget
{
public:
    WatchedPdf(QString path, const std::atomic<int>& rows) : path_(std::move(path)), rows_(rows) {}
    // A whole document goes through a plain PdfTarget and leaves no record here; pages are watched
    // on the openSink path.
    bool output(const Document& doc, QString* error) override
    {
        return PdfTarget(path_).output(doc, error);
    }
    // The sink keeps a reference to this target, so the target must outlive it.
    std::unique_ptr<PageSink> openSink() override
    {
        return std::make_unique<Sink>(*this, PdfOptions{path_, {}, false});
    }

    // One entry is added per call to page(), in call order, the failing page included. The tests
    // read it without the lock, after print() has returned.
    std::vector<int> rowsWhenPainted; // by page
    // No page index is negative, so -1 means no failure.
    int failAtPage = -1;
    bool slow = false; // a printer slower than the layout
    bool abandoned = false;

private:
    class Sink : public PdfSink
    {
    public:
        Sink(WatchedPdf& owner, PdfOptions options) : PdfSink(std::move(options)), owner_(owner) {}
        bool page(const Document& pages, int index, QString* error) override
        {
            {
                // The lock covers the note alone and is released before the sleep, so a slow page
                // does not hold it.
                std::lock_guard<std::mutex> lock(owner_.mutex_);
                owner_.rowsWhenPainted.push_back(owner_.rows_);
            }
            if (owner_.slow) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
            // The check comes after the note and before the real painting: the failing page is
            // recorded but never reaches PdfSink.
            if (index == owner_.failAtPage) {
                *error = QStringLiteral("disco cheio");
                return false;
            }
            return PdfSink::page(pages, index, error);
        }
        // Notes the call, then lets PdfSink do its own abandoning, which still has to run for the
        // tests that expect no file.
        void abandon() override
        {
            owner_.abandoned = true;
            PdfSink::abandon();
        }

    private:
        WatchedPdf& owner_;
    };

    QString path_;
    // A reference, not a copy: each read gives the layout's progress at that moment.
    const std::atomic<int>& rows_;
    std::mutex mutex_;
};

QStringList footerLine(const QVector<PdfWord>& words, int page)
{
    QStringList line;
    for (const PdfWord& w : words) {
        if (w.page == page && w.rectMm.top() > 190) {
            line << w.text;
        }
    }
    return line;
}

// Takes what follows "Pages:" up to the end of that line, so "Pages:   25" gives 25. If pdfinfo
// cannot be started the output is empty and the result is 0, which fails the comparison in the
// calling test.
int pdfPages(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    return QString::fromUtf8(info.readAllStandardOutput())
        .section(QStringLiteral("Pages:"), 1)
        .section(u'\n', 0, 0)
        .trimmed()
        .toInt();
}

TEST(Streaming, pagesArePaintedWhileTheReportIsStillLaidOut)
{
    // Three times the queue's limit, so the finished pages cannot all wait in the queue until the
    // layout ends.
    const int pages = 3 * PageStreamer::kMaxQueuedPages;
    LongReport r(pages * kRowsPerPage);
    QTemporaryDir dir;
    WatchedPdf target(dir.filePath(QStringLiteral("long.pdf")), r.rowsLaidOut);
    Generator generator;
    ASSERT_EQ(generator.print(r.report, target), Document::State::Complete);
    ASSERT_EQ(target.rowsWhenPainted.size(), size_t(pages));
    // The first page is painted long before the last row is laid out.
    EXPECT_LT(target.rowsWhenPainted.front(), (PageStreamer::kMaxQueuedPages + 2) * kRowsPerPage);
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("long.pdf"))), pages);
}

TEST(Streaming, aSlowTargetHoldsTheLayoutBackToAFewPagesAhead)
{
    // Memory stays flat: however fast the layout, only a few finished pages wait for the
    // painting thread at any time.
    const int pages = 3 * PageStreamer::kMaxQueuedPages;
    LongReport r(pages * kRowsPerPage);
    QTemporaryDir dir;
    WatchedPdf target(dir.filePath(QStringLiteral("slow.pdf")), r.rowsLaidOut);
    target.slow = true;
    Generator generator;
    ASSERT_EQ(generator.print(r.report, target), Document::State::Complete);
    ASSERT_EQ(target.rowsWhenPainted.size(), size_t(pages));
    for (size_t page = 0; page < target.rowsWhenPainted.size(); ++page) {
        // Integer division drops the page still being filled: with 190 rows laid out while page 4
        // is painted, 190 / 21 = 9 and 9 - 4 = 5 pages ahead.
        const int pagesAhead = target.rowsWhenPainted[page] / kRowsPerPage - int(page);
        EXPECT_LE(pagesAhead, PageStreamer::kMaxQueuedPages + 2) << "page " << page;
    }
}

// Drives PageStreamer by hand, without a Generator, so that the document can be inspected between
// two hand-overs.
TEST(Streaming, aPageHandedOverLeavesTheGeneratingDocument)
{
    LongReport r(5 * kRowsPerPage);
    Document doc = generate(r.report);
    ASSERT_EQ(doc.pageCount(), 5);
    QTemporaryDir dir;
    PdfSink sink({dir.filePath(QStringLiteral("s.pdf")), {}, false});
    PageStreamer streamer(sink);
    doc.setState(Document::State::Generating); // as while the report runs
    // The number is the end of the range, not included: pages 0 to 2 go and page 3 stays.
    ASSERT_TRUE(streamer.handOver(doc, 3));
    // Checked straight after the call, before finish(): the content leaves the document at the
    // hand-over itself.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(doc.page(p).ops.empty()) << p;
    }
    EXPECT_FALSE(doc.page(3).ops.empty());
    // The count is a running total, so 5 adds pages 3 and 4 to the three already handed over.
    ASSERT_TRUE(streamer.handOver(doc, 5));
    // The total is given here, and the file is read only afterwards, when the "de 5" texts can
    // have been filled in.
    EXPECT_TRUE(streamer.finish(5));
    const auto words = pdfWords(dir.filePath(QStringLiteral("s.pdf")));
    EXPECT_EQ(footerLine(words, 4).join(' '), QStringLiteral("Página 5 de 5"));
}

TEST(Streaming, thePageCountIsTheTotalOnEveryPageAsInTheWholeDocument)
{
    // 25 * 21 - 3 = 522 rows: 24 full pages and a last one of 18, so the report does not end
    // exactly at a page break.
    LongReport r(25 * kRowsPerPage - 3);
    QTemporaryDir dir;
    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    PdfTarget target(streamed);
    Generator generator;
    ASSERT_EQ(generator.print(r.report, target), Document::State::Complete);
    const QString whole = writePdf(generate(r.report), dir.path(), QStringLiteral("whole.pdf"));

    ASSERT_EQ(pdfPages(streamed), 25) << "the pages that carried the counts are gone";
    const auto words = pdfWords(streamed);
    const auto wholeWords = pdfWords(whole);
    ASSERT_EQ(words.size(), wholeWords.size());
    for (int p = 0; p < 25; ++p) {
        EXPECT_EQ(footerLine(words, p).join(' '), QStringLiteral("Página %1 de 25").arg(p + 1));
    }
    // Word for word where the whole document puts them, the page counts included.
    auto sorted = [](QVector<PdfWord> v) {
        std::sort(v.begin(), v.end(), [](const PdfWord& a, const PdfWord& b) {
            // rx() and ry() refer into temporary points that live until the end of this return
            // statement; the ties must not be stored and compared later.
            return std::tie(a.page, a.text, a.rectMm.topLeft().rx(), a.rectMm.topLeft().ry()) <
                   std::tie(b.page, b.text, b.rectMm.topLeft().rx(), b.rectMm.topLeft().ry());
        });
        return v;
    };
    const auto a = sorted(words);
    const auto b = sorted(wholeWords);
    for (int i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].page, b[i].page);
        ASSERT_EQ(a[i].text, b[i].text);
        EXPECT_NEAR(a[i].rectMm.left(), b[i].rectMm.left(), 0.001) << a[i].text.toStdString();
        EXPECT_NEAR(a[i].rectMm.top(), b[i].rectMm.top(), 0.001) << a[i].text.toStdString();
    }
    EXPECT_EQ(pdfPage(streamed, 24, 40), pdfPage(whole, 24, 40));
}

TEST(Streaming, aTargetThatFailsStopsTheReportAndLeavesNoFile)
{
    // Longer than the queue can hold, so the layout is still running when the third page fails.
    LongReport r(3 * PageStreamer::kMaxQueuedPages * kRowsPerPage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.pdf"));
    WatchedPdf target(path, r.rowsLaidOut);
    target.failAtPage = 2;
    Generator generator;
    EXPECT_EQ(generator.print(r.report, target), Document::State::Failed);
    EXPECT_EQ(generator.outputError(), QStringLiteral("disco cheio"));
    // The two kinds of failure are kept apart: the sink's message arrives through outputError(),
    // while failure() stays empty.
    EXPECT_FALSE(generator.failure()) << "the report itself did not fail";
    EXPECT_TRUE(target.abandoned);
    EXPECT_LT(r.rowsLaidOut, 3 * PageStreamer::kMaxQueuedPages * kRowsPerPage)
        << "the layout stopped early";
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Streaming, aCancelledReportLeavesNoFile)
{
    LongReport r(30 * kRowsPerPage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cancelled.pdf"));
    PdfTarget target(path);
    Generator generator;
    // Cancels from inside the signal, with 3 of 30 pages announced, so the layout is interrupted
    // midway. The test needs a signal that carries exactly 3.
    QObject::connect(&generator, &Generator::pagesReady, [&](int n) {
        if (n == 3) {
            generator.cancel();
        }
    });
    EXPECT_EQ(generator.print(r.report, target), Document::State::Cancelled);
    // Cancelling is not an output failure, so no error text is expected even though the file is
    // dropped.
    EXPECT_TRUE(generator.outputError().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Streaming, aBandThatGrowsWithItsSubReportKeepsItsPageOpenUntilItEnds)
{
    // The detail's frame stretches to the bottom of the band, which its sub-report makes
    // three pages long: the first page can only be painted once the frame has its height.
    TableDataSource main({QStringLiteral("ID")});
    main.appendRow({1});
    TableDataSource items({QStringLiteral("SEQ")});
    // 120 rows of 5 mm make 600 mm against a body of 210 - 12.7 - 10 = 187.3 mm, so the band runs
    // over more than three pages.
    for (int i = 1; i <= 3 * 40; ++i) {
        items.appendRow({i});
    }
    Report report;
    report.data = &main;
    report.band(BandKind::PageFooter, 10)
        .add<SystemVariable>(QStringLiteral("page"), QRectF(250, 2, 30, 3),
                             SystemVariableType::PageDescription);
    Band& detail = report.band(BandKind::Detail, 10);
    detail.add<Shape>(QStringLiteral("frame"), QRectF(0, 0, 150, 10))->stretchWithParent = true;
    auto* list = detail.add<SubReport>(QStringLiteral("list"), QRectF(5, 2, 100, 5),
                                       std::make_unique<Report>());
    list->report().data = &items;
    list->report()
        .band(BandKind::Detail, 5)
        .add<DataText>(QStringLiteral("seq"), QRectF(0, 0, 20, 4), &items, QStringLiteral("SEQ"));

    QTemporaryDir dir;
    const QString streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    PdfTarget target(streamed);
    Generator generator;
    ASSERT_EQ(generator.print(report, target), Document::State::Complete);
    const QString whole = writePdf(generate(report), dir.path(), QStringLiteral("whole.pdf"));
    ASSERT_EQ(pdfPages(streamed), pdfPages(whole));
    ASSERT_GE(pdfPages(whole), 3);
    EXPECT_EQ(pdfPage(streamed, 0, 30), pdfPage(whole, 0, 30)) << "the frame reaches the bottom";
}

// A chamber that starts under another and is longer than a page: kept together, it is first
// tried where it stands, then on a fresh page, and at last printed where it stood, split.
struct TallGroupReport {
    TableDataSource data{{QStringLiteral("CAMARA"), QStringLiteral("SEQ")}};
    Report report;
    explicit TallGroupReport(int tallRows)
    {
        // The first chamber takes 6 + 5 * 7 = 41 mm, so the second starts partway down the page.
        // With 60 rows it needs 6 + 420 = 426 mm, more than the 187.3 mm of any page.
        for (int i = 0; i < 5; ++i) {
            data.appendRow({1, i});
        }
        for (int i = 0; i < tallRows; ++i) {
            data.appendRow({2, i});
        }
        report.data = &data;
        report.band(BandKind::PageFooter, 10)
            .add<SystemVariable>(QStringLiteral("page"), QRectF(250, 2, 30, 3),
                                 SystemVariableType::PageDescription);
        Group& g = report.addGroup(QStringLiteral("camara"), &data, QStringLiteral("CAMARA"));
        g.keepTogether = true;
        g.header.height = 6;
        g.header.add<DataText>(QStringLiteral("camara"), QRectF(0, 0, 40, 5), &data,
                               QStringLiteral("CAMARA"));
        report.band(BandKind::Detail, 7)
            .add<DataText>(QStringLiteral("seq"), QRectF(5, 1, 20, 4), &data,
                           QStringLiteral("SEQ"));
    }
};

TEST(Streaming, aPageAnnouncedFinalNeverChangesWhenAKeptBlockIsUndone)
{
    // Regression: the page the block started on was announced final at the break of the
    // second try, then the block was undone back onto it; the preview had shown it already,
    // and a PDF written page by page crashed there.
    TallGroupReport r(60);
    Document doc;
    Generator generator;
    std::vector<size_t> opsWhenFinal;
    // Records how many drawing operations each page had when it was announced. One signal may
    // announce several pages, hence the loop up to count.
    QObject::connect(&generator, &Generator::pagesReady, [&](int count) {
        while (int(opsWhenFinal.size()) < count) {
            opsWhenFinal.push_back(doc.page(int(opsWhenFinal.size())).ops.size());
        }
    });
    ASSERT_EQ(generator.generate(r.report, doc), Document::State::Complete);
    ASSERT_GE(doc.pageCount(), 3);
    // At least two entries are needed, because the loop below leaves out the last one and would
    // otherwise check nothing.
    ASSERT_GE(opsWhenFinal.size(), 2u);
    for (size_t p = 0; p + 1 < opsWhenFinal.size(); ++p) {
        EXPECT_EQ(opsWhenFinal[p], doc.page(int(p)).ops.size()) << "page " << p;
    }

    QTemporaryDir dir;
    PdfTarget target(dir.filePath(QStringLiteral("tall.pdf")));
    // A second generator, because the first is still connected to the lambda that reads doc.
    Generator printer;
    ASSERT_EQ(printer.print(r.report, target), Document::State::Complete);
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("tall.pdf"))), doc.pageCount());
}

TEST(Streaming, eventsRunWhileAKeptBlockIsStillOpen)
{
    // The second chamber is kept together and tried twice before its first page is final:
    // events still run meanwhile, at every row here.
    TallGroupReport r(60);
    int rows = 0;
    // Counts every attempt: a row laid out again when the block is retried adds to the count
    // again.
    r.report.band(BandKind::Detail).beforePrint = [&] { ++rows; };
    Document doc;
    Generator generator;
    generator.setYieldBetweenPages(true);
    generator.setEventInterval(0);
    int rowsWhenDelivered = -1;
    int rowsAtFirstFinalPage = -1;
    // Keeps the count at the first signal; later ones find it no longer negative.
    QObject::connect(&generator, &Generator::pagesReady, [&](int) {
        if (rowsAtFirstFinalPage < 0) {
            rowsAtFirstFinalPage = rows;
        }
    });
    QObject context;
    // The test runs no event loop of its own, so this timer can fire during generate() only if the
    // generator processes events. If it does not, the value stays -1.
    QTimer::singleShot(0, &context, [&] { rowsWhenDelivered = rows; });
    ASSERT_EQ(generator.generate(r.report, doc), Document::State::Complete);
    // A first page filled in one go would end after 5 + 20 = 25 rows, since (187.3 - 41 - 6) / 7 =
    // 20.04. More than 30 shows that it was held back while the block was tried further.
    ASSERT_GT(rowsAtFirstFinalPage, 30) << "the first page waits for the block";
    EXPECT_GE(rowsWhenDelivered, 0);
    // With an interval of 0 the timer must be served by the first row, not at some later page
    // break.
    EXPECT_LE(rowsWhenDelivered, 1);
}

} // namespace
