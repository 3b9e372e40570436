#include "forms/previewwindow.h"

#include "forms/numedit.h"
#include "forms/reportviewer.h"
#include "support/messagerecorder.h"
#include "support/waitfor.h"

#include "reportengine/datatext.h"
#include "reportengine/label.h"
#include "reportengine/report.h"
#include "reportengine/tabledatasource.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace forms;
using namespace reportengine;

namespace
{

// Rows of 10 mm, 17 to a page, in groups of 20 rows.
struct SmallReport {
    TableDataSource data{{QStringLiteral("N"), QStringLiteral("G")}};
    Report report;
    int generations = 0;
    explicit SmallReport(int rows)
    {
        for (int i = 1; i <= rows; ++i) {
            data.appendRow({i, 1 + (i - 1) / 20});
        }
        report.data = &data;
        report.beforePrint = [this] { ++generations; };
        report.band(BandKind::PageHeader, 20)
            .add<Label>(QStringLiteral("t"), QRectF(0, 0, 80, 6), QStringLiteral("Mapeamento"));
        report.band(BandKind::PageFooter, 10);
        Group& g = report.addGroup(QStringLiteral("g"), &data, QStringLiteral("G"));
        g.outline = true;
        report.band(BandKind::Detail, 10)
            .add<DataText>(QStringLiteral("n"), QRectF(0, 0, 30, 6), &data, QStringLiteral("N"));
    }
};

class PreviewTest : public ::testing::Test
{
protected:
    void open(SmallReport& r)
    {
        w.printHandler = [this](const Document& doc, QWidget*) {
            printedPages.push_back(doc.pageCount());
            return true;
        };
        w.setReport(&r.report);
        w.show();
        w.activateWindow();
        // The page box's first focus starts the generation (the window may even have closed
        // again from inside it).
        ASSERT_TRUE(waitFor([&] { return w.Executed && (w.isActiveWindow() || !w.isVisible()); }));
    }
    // Until the generation has ended, whatever its outcome.
    void waitEnded()
    {
        using State = Document::State;
        ASSERT_TRUE(waitFor([&] {
            const State s = w.document().state();
            return !w.isGenerating() &&
                   (s == State::Complete || s == State::Failed || s == State::Cancelled);
        }));
    }
    void waitGenerated()
    {
        ASSERT_TRUE(
            waitFor([&] { return w.Executed && !w.isGenerating() && w.document().isComplete(); }));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w.NumEdit1, k, m); }
    void goTo(const QString& page)
    {
        w.NumEdit1->selectAll();
        QTest::keyClicks(w.NumEdit1, page);
        key(Qt::Key_Return);
    }
    QScrollBar* vbar() { return w.ppViewer1->verticalScrollBar(); }
    // One turn of the wheel over the viewer, as the window system delivers it.
    void wheel(int delta, Qt::KeyboardModifiers m = {}, QPoint at = QPoint(300, 200))
    {
        QWidget* port = w.ppViewer1->viewport();
        QWheelEvent e(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &e);
    }
    void chooseZoom(const QString& item)
    {
        const int index = w.AdrockComboBox1->findText(item);
        w.AdrockComboBox1->setCurrentIndex(index);
        emit w.AdrockComboBox1->activated(index);
    }
    // Runs `action` once, from inside the generation, when its status reaches page `page`.
    void duringGeneration(int page, std::function<void()> action)
    {
        const QString status = QStringLiteral("Gerando página %1...").arg(page);
        QObject::connect(w.ppViewer1, &ReportViewer::statusChanged, &w,
                         [this, status, action, done = false](const QString& text) mutable {
                             if (!done && text == status) {
                                 done = true;
                                 ASSERT_TRUE(w.isGenerating());
                                 action();
                             }
                         });
    }

    testsupport::MessageRecorder messages;
    TCF_Preview7 w;
    std::vector<int> printedPages;
};

TEST_F(PreviewTest, windowAsTheUserSeesIt)
{
    SmallReport r(10);
    open(r);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualização"));
    QStringList items;
    for (int i = 0; i < w.AdrockComboBox1->count(); ++i) {
        items << w.AdrockComboBox1->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%",
                                  "25%", "50%", "75%", "100%", "150%"}));
    EXPECT_EQ(w.AdrockComboBox1->currentIndex(), 0);
    EXPECT_EQ(w.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(w.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    EXPECT_EQ(w.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
    EXPECT_EQ(w.Zoom1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(w.NumEdit1->hasFocus()); // the page box takes the first focus
    waitGenerated();
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("Página 1 de 1"));
}

TEST_F(PreviewTest, generatesOnceOnTheFirstFocusOfThePageBox)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    EXPECT_EQ(r.generations, 1);
    EXPECT_EQ(w.document().pageCount(), 4);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(w.NumEdit1->value(), 1);
    // A zoom choice returns the focus to the page box; Ctrl+G too: no second generation.
    QTest::keyClick(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(w.AdrockComboBox1->hasFocus());
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_Down);
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::WholePage);
    w.AdrockComboBox1->setFocus();
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    QTest::qWait(20);
    EXPECT_EQ(r.generations, 1);
}

TEST_F(PreviewTest, zoomChosenDuringTheGenerationDoesNotStartAnother)
{
    SmallReport r(3000); // about 180 pages
    bool zoomed = false;
    // While the pages are coming, the user picks a zoom: the focus leaves the page box and
    // comes back.
    duringGeneration(3, [&] {
        QTest::keyClick(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.AdrockComboBox1, Qt::Key_Down);
        zoomed = w.NumEdit1->hasFocus();
    });
    open(r);
    waitGenerated();
    EXPECT_TRUE(zoomed);
    EXPECT_EQ(r.generations, 1);
}

TEST_F(PreviewTest, goToPageShowsThePageOrTheNearestOne)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    goTo(QStringLiteral("3"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 3);
    EXPECT_EQ(w.NumEdit1->value(), 3);
    goTo(QStringLiteral("99"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
    EXPECT_EQ(w.NumEdit1->value(), 4);
    goTo(QStringLiteral("0"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(w.NumEdit1->value(), 1);
    // Leaving the box goes to the page too.
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, QStringLiteral("2"));
    QTest::keyClick(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 2);
    EXPECT_TRUE(messages.texts(testsupport::MessageRecorder::Kind::Error).isEmpty());
}

TEST_F(PreviewTest, aPageNumberBeyondAnIntegerIsAConversionError)
{
    SmallReport r(5);
    open(r);
    waitGenerated();
    // More digits than the box shows can come in by pasting or from the program.
    w.NumEdit1->setValue(99999999999.0);
    key(Qt::Key_Return);
    ASSERT_EQ(messages.texts(testsupport::MessageRecorder::Kind::Error).size(), 1);
    EXPECT_EQ(messages.texts(testsupport::MessageRecorder::Kind::Error)[0],
              QStringLiteral("'99999999999' is not a valid integer value"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PreviewTest, keyboardTableOfThePageBox)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    w.AdrockComboBox1->setFocus();
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_End); // 150 %: the page is taller than the view
    ASSERT_TRUE(w.NumEdit1->hasFocus());
    ASSERT_EQ(w.ppViewer1->zoomPercentage(), 150);
    const int step = vbar()->singleStep();
    ASSERT_GT(vbar()->maximum(), 20 * step);

    key(Qt::Key_Down);
    EXPECT_EQ(vbar()->value(), step);
    key(Qt::Key_Up);
    EXPECT_EQ(vbar()->value(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(vbar()->value(), 10 * step);
    key(Qt::Key_End);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    key(Qt::Key_PageDown); // at the bottom: the next page from its top
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 2);
    EXPECT_EQ(vbar()->value(), 0);
    EXPECT_EQ(w.NumEdit1->value(), 2);
    key(Qt::Key_PageUp); // at the top: the prior page at its bottom
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    key(Qt::Key_PageUp);
    EXPECT_EQ(vbar()->value(), vbar()->maximum() - 10 * step);
    key(Qt::Key_Home);
    EXPECT_EQ(vbar()->value(), 0);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
    key(Qt::Key_End);
    key(Qt::Key_PageDown); // at the bottom of the last page: its top
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
    EXPECT_EQ(vbar()->value(), 0);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    key(Qt::Key_PageUp); // at the top of the first page: its bottom
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    key(Qt::Key_Home);
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); // not exactly Ctrl: scrolls
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    const int h = w.ppViewer1->horizontalScrollBar()->value();
    key(Qt::Key_Right);
    EXPECT_EQ(w.ppViewer1->horizontalScrollBar()->value(),
              h + w.ppViewer1->horizontalScrollBar()->singleStep());
    EXPECT_EQ(messages.beeps, 0);
}

// The wheel scrolls within the page and, pushed on against its bottom or top, turns to the next
// page from its top or the prior page at its bottom; half notches add up to one.
TEST_F(PreviewTest, wheelScrollsThroughThePages)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    chooseZoom(QStringLiteral("150%"));
    const int step = vbar()->singleStep();
    const int bottom = vbar()->maximum();
    ASSERT_GT(bottom, 10 * step);
    enum Start { Top, Middle, Bottom };
    struct Case {
        int page;
        Start start;
        QList<int> deltas; // one event each
        int page2;
        int value2; // -1: the bottom
    };
    const Case cases[] = {
        {1, Top, {-120}, 1, 3 * step},         // a notch down: three lines
        {2, Middle, {120}, 2, 100 - 3 * step}, // a notch up
        {1, Bottom, {-120}, 2, 0},             // past the bottom: the next page's top
        {3, Top, {120}, 2, -1},                // past the top: the prior page's bottom
        {3, Bottom, {-60}, 3, -1},             // half a notch is not yet a page
        {2, Bottom, {-60, -60}, 3, 0},         // the second half turns it
        {2, Bottom, {-60, 60, -60}, 2, -1},    // turned back in between
        {4, Bottom, {-120}, 4, -1},            // no page after the last one
        {1, Top, {120}, 1, 0},                 // nor before the first
    };
    for (const Case& c : cases) {
        w.ppViewer1->gotoPage(c.page);
        vbar()->setValue(c.start == Top ? 0 : c.start == Middle ? 100 : bottom);
        for (const int d : c.deltas) {
            wheel(d);
        }
        EXPECT_EQ(w.ppViewer1->absolutePageNo(), c.page2) << c.page << " " << c.start;
        EXPECT_EQ(w.NumEdit1->value(), c.page2);
        EXPECT_EQ(vbar()->value(), c.value2 < 0 ? bottom : c.value2) << c.page << " " << c.start;
    }
}

// Ctrl+wheel steps through the zoom list's percentages, shows the step in the list and keeps
// the point of the page under the mouse where it was.
TEST_F(PreviewTest, ctrlWheelZoomsInTheListsStepsAroundTheMouse)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    chooseZoom(QStringLiteral("100%"));
    w.ppViewer1->horizontalScrollBar()->setValue(w.ppViewer1->horizontalScrollBar()->maximum() / 2);
    vbar()->setValue(vbar()->maximum() / 2);
    const QPoint mouse(250, 180);
    struct Case {
        int delta;
        int percent;
        QString item;
    };
    const Case cases[] = {
        {120, 150, "150%"},  {120, 150, "150%"}, // the largest step stays
        {-120, 100, "100%"}, {-120, 75, "75%"},  {-240, 25, "25%"},
        {-120, 10, "10%"},   {-120, 10, "10%"}, // the smallest too
        {360, 75, "75%"},
    };
    for (const Case& c : cases) {
        const QPointF before = w.ppViewer1->pagePointAt(mouse);
        const bool pageBiggerThanView =
            w.ppViewer1->horizontalScrollBar()->maximum() > 0 && vbar()->maximum() > 0;
        wheel(c.delta, Qt::ControlModifier, mouse);
        EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::Percentage);
        EXPECT_EQ(w.ppViewer1->zoomPercentage(), c.percent);
        EXPECT_EQ(w.AdrockComboBox1->currentText(), c.item);
        const bool stillBigger =
            w.ppViewer1->horizontalScrollBar()->maximum() > 0 && vbar()->maximum() > 0;
        if (pageBiggerThanView && stillBigger) {
            const QPointF after = w.ppViewer1->pagePointAt(mouse);
            const double pixelMm = 1.0 / w.ppViewer1->pixelsPerMm();
            EXPECT_NEAR(after.x(), before.x(), pixelMm) << c.percent;
            EXPECT_NEAR(after.y(), before.y(), pixelMm) << c.percent;
        }
    }
    EXPECT_EQ(r.generations, 1);
}

TEST_F(PreviewTest, zoomItemsApplyTheirEffect)
{
    SmallReport r(5);
    open(r);
    waitGenerated();
    const int percents[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    for (int i = 0; i < 9; ++i) {
        w.AdrockComboBox1->setCurrentIndex(i);
        emit w.AdrockComboBox1->activated(i);
        if (i == 0) {
            EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        } else if (i == 1) {
            EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::WholePage);
        } else {
            EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::Percentage);
            EXPECT_EQ(w.ppViewer1->zoomPercentage(), percents[i]);
        }
        EXPECT_TRUE(w.NumEdit1->hasFocus());
    }
}

TEST_F(PreviewTest, ctrlPPrintsAndEscCloses)
{
    SmallReport r(40);
    open(r);
    waitGenerated();
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printedPages, std::vector<int>{3});
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
}

TEST_F(PreviewTest, printDuringTheGenerationWaitsForEveryPage)
{
    SmallReport r(2000);
    bool clickedWhileGenerating = false;
    duringGeneration(2, [&] {
        clickedWhileGenerating = w.isGenerating();
        w.B_Imprime->click();
        EXPECT_TRUE(printedPages.empty());
    });
    open(r);
    waitGenerated();
    EXPECT_TRUE(clickedWhileGenerating);
    ASSERT_EQ(printedPages.size(), 1u);
    EXPECT_EQ(printedPages[0], w.document().pageCount());
}

// Saving and exporting need every page, and the export reopens the data sets the generation
// reads: neither runs during the generation, Ctrl+E included. The export is offered only when
// the report gives rows.
TEST_F(PreviewTest, fileActionsWaitForEveryPageAndExportNeedsRows)
{
    for (const bool withRows : {false, true}) {
        SmallReport r(2000);
        int exports = 0;
        w.dataTables = withRows ? std::function<QList<DataTable>()>([&] {
            ++exports;
            return QList<DataTable>{};
        })
                                : nullptr;
        bool checked = false;
        duringGeneration(2, [&] {
            checked = true;
            EXPECT_FALSE(w.B_SalvarPdf->isEnabled());
            EXPECT_FALSE(w.B_ExportarDados->isEnabled());
            key(Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(exports, 0);
        });
        open(r);
        waitGenerated();
        EXPECT_TRUE(checked);
        EXPECT_TRUE(w.B_SalvarPdf->isEnabled());
        EXPECT_EQ(w.B_ExportarDados->isVisible(), withRows);
        EXPECT_EQ(w.ExportarDados1->isVisible(), withRows);
        // Once every page exists, Ctrl+E asks where to export (here the user cancels).
        QString asked;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                asked = d->windowTitle();
                d->reject();
            }
        });
        key(Qt::Key_E, Qt::ControlModifier);
        QTest::qWait(10);
        EXPECT_EQ(asked, withRows ? QStringLiteral("Exportar dados") : QString());
        EXPECT_EQ(exports, 0);
        w.close();
        QObject::disconnect(w.ppViewer1, &ReportViewer::statusChanged, &w, nullptr);
    }
}

TEST_F(PreviewTest, closingCancelsTheGeneration)
{
    SmallReport r(20000);
    duringGeneration(3, [&] { QTest::keyClick(w.NumEdit1, Qt::Key_Escape); });
    open(r);
    waitEnded();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.document().state(), Document::State::Cancelled);
    EXPECT_EQ(w.document().pageCount(), 0);
    EXPECT_EQ(r.generations, 1);
}

TEST_F(PreviewTest, aHandlerErrorIsShownAndNoPageRemains)
{
    SmallReport r(100);
    r.report.band(BandKind::Detail).beforePrint = [&] {
        if (r.data.value(QStringLiteral("N")).toInt() == 50) {
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
        }
    };
    open(r);
    waitEnded();
    EXPECT_EQ(messages.texts(testsupport::MessageRecorder::Kind::Error),
              QStringList{"ORA-03113: end-of-file on communication channel"});
    EXPECT_EQ(w.ppViewer1->pageCount(), 0);
    EXPECT_EQ(w.L_Status->text(),
              QStringLiteral("ORA-03113: end-of-file on communication channel"));
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printedPages.empty());
}

TEST_F(PreviewTest, executeShowsModallyAndReturnsOnClose)
{
    SmallReport r(5);
    w.printHandler = [](const Document&, QWidget*) { return true; };
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([&] { return w.Executed && w.document().isComplete(); }));
        QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
    });
    w.Execute(r.report);
    EXPECT_EQ(r.generations, 1);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // A new showing generates again.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([&] { return w.Executed && w.document().isComplete(); }));
        w.B_Sair->click();
    });
    w.Execute(r.report);
    EXPECT_EQ(r.generations, 2);
}

TEST_F(PreviewTest, previewAidsFollowTheReportSettings)
{
    SmallReport r(60);
    r.report.preview = {true, true, true}; // as R08 asks
    open(r);
    waitGenerated();
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    EXPECT_TRUE(w.thumbnails->isVisible());
    EXPECT_TRUE(w.outline->isVisible());
    EXPECT_TRUE(w.edtLocalizar->isVisible());
    EXPECT_EQ(w.thumbnails->model()->rowCount(), 4);
    // One node per group; pages have none (the thumbnails show them).
    ASSERT_EQ(w.outline->topLevelItemCount(), 3);
    EXPECT_EQ(w.outline->topLevelItem(1)->text(0), QStringLiteral("2"));
    EXPECT_EQ(w.outline->topLevelItem(0)->childCount(), 0);
    w.outline->itemClicked(w.outline->topLevelItem(2), 0);
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 3);
    EXPECT_TRUE(w.findText(QStringLiteral("55")));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
    w.close();

    SmallReport thumbnailsOnly(10);
    thumbnailsOnly.report.preview = {true, false, false};
    open(thumbnailsOnly);
    waitGenerated();
    EXPECT_TRUE(w.thumbnails->isVisible());
    EXPECT_FALSE(w.outline->isVisible());
    EXPECT_FALSE(w.edtLocalizar->isVisible());
    // Without a search box the search keys do nothing.
    EXPECT_FALSE(w.Localizar1->isVisible());
    QTest::keyClick(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    w.close();

    SmallReport none(10);
    none.report.preview = {false, false, false};
    open(none);
    waitGenerated();
    EXPECT_FALSE(w.aidsPanel->isVisible()); // nothing to show beside the pages
}

// Chambers of 20 rows holding lots of 5, 16 rows a page, and a summary on a page of its own.
struct NestedReport : SmallReport {
    explicit NestedReport(int rows) : SmallReport(0)
    {
        data = TableDataSource{{QStringLiteral("N"), QStringLiteral("G"), QStringLiteral("L")}};
        for (int i = 1; i <= rows; ++i) {
            data.appendRow({i, 1 + (i - 1) / 20, 1 + (i - 1) / 5});
        }
        report.preview = {false, true, false};
        report.groups[0]->outlineText = [this] {
            return QStringLiteral("Câmara %1").arg(data.value(QStringLiteral("G")).toInt());
        };
        // Inserted between the chamber group and the rows.
        auto lots = std::make_unique<Group>(QStringLiteral("lot"), &data, QStringLiteral("L"));
        lots->outlineText = [this] {
            return QStringLiteral("Lote %1").arg(data.value(QStringLiteral("L")).toInt());
        };
        report.groups.push_back(std::move(lots));
        Band& summary = report.band(BandKind::Summary, 10);
        summary.newPage = true;
        summary.outlineText = QStringLiteral("Resumo");
        summary.add<Label>(QStringLiteral("r"), QRectF(0, 0, 40, 6), QStringLiteral("Resumo"));
    }
};

// Chambers hold their lots, pages do not mix in, the summary has a node; a click or the arrow
// keys on a node show its page.
TEST_F(PreviewTest, outlineNestsLotsUnderTheirChamberAndEndsWithTheSummary)
{
    NestedReport r(60);
    open(r);
    waitGenerated();
    ASSERT_EQ(w.document().pageCount(), 5);
    // Row n prints on page (n + 15) / 16: lot k starts at row 5k - 4, chamber c at row 20c - 19.
    struct Node {
        QString text;
        int page;
        QStringList children; // "Lote k/page"
    };
    const Node nodes[] = {
        {"Câmara 1", 1, {"Lote 1/1", "Lote 2/1", "Lote 3/1", "Lote 4/1"}},
        {"Câmara 2", 2, {"Lote 5/2", "Lote 6/2", "Lote 7/2", "Lote 8/3"}},
        {"Câmara 3", 3, {"Lote 9/3", "Lote 10/3", "Lote 11/4", "Lote 12/4"}},
        {"Resumo", 5, {}},
    };
    ASSERT_EQ(w.outline->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* item = w.outline->topLevelItem(i);
        EXPECT_EQ(item->text(0), nodes[i].text);
        EXPECT_EQ(item->data(0, Qt::UserRole).toInt() + 1, nodes[i].page) << i;
        QStringList children;
        for (int k = 0; k < item->childCount(); ++k) {
            children << QStringLiteral("%1/%2")
                            .arg(item->child(k)->text(0))
                            .arg(item->child(k)->data(0, Qt::UserRole).toInt() + 1);
            EXPECT_EQ(item->child(k)->childCount(), 0);
        }
        EXPECT_EQ(children, nodes[i].children) << i;
    }

    // Clicked with the mouse, as the user does.
    w.outline->expandAll();
    auto click = [&](QTreeWidgetItem* item) {
        const QRect rect = w.outline->visualItemRect(item);
        ASSERT_TRUE(rect.isValid()) << item->text(0).toStdString();
        QTest::mouseClick(w.outline->viewport(), Qt::LeftButton, {}, rect.center());
    };
    click(w.outline->topLevelItem(1)->child(3));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 3);
    EXPECT_EQ(w.NumEdit1->value(), 3);
    click(w.outline->topLevelItem(3));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 5);

    // From the page box, Tab reaches the tree through the zoom list and the search box; the
    // arrows then walk its nodes.
    w.NumEdit1->setFocus();
    for (int i = 0; i < 3 && !w.outline->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(w.outline->hasFocus());
    w.outline->setCurrentItem(w.outline->topLevelItem(0));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 1);
    QTest::keyClick(w.outline, Qt::Key_End);
    EXPECT_EQ(w.outline->currentItem()->text(0), QStringLiteral("Resumo"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 5);
    QTest::keyClick(w.outline, Qt::Key_Up);
    EXPECT_EQ(w.outline->currentItem()->text(0), QStringLiteral("Lote 12"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
}

// The side panel is as wide as the user drags it; F9 hides it, giving the pages the room,
// and shows it again as wide as it was, also in a later showing of the window.
TEST_F(PreviewTest, sidePanelKeepsItsWidthAndHidesWithF9)
{
    NestedReport r(60);
    r.report.preview = {true, true, true};
    open(r);
    waitGenerated();
    ASSERT_TRUE(w.aidsPanel->isVisible());
    QWidget* handle = w.splitter->handle(1);
    const int before = w.aidsPanel->width();
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(90, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(90, 0));
    ASSERT_TRUE(eventually([&] { return w.aidsPanel->width() == before + 90; }));
    const int viewer = w.ppViewer1->width();

    QTest::keyClick(w.NumEdit1, Qt::Key_F9);
    EXPECT_FALSE(w.aidsPanel->isVisible());
    EXPECT_FALSE(w.PainelLateral1->isChecked());
    EXPECT_TRUE(eventually([&] { return w.ppViewer1->width() > viewer + 90; }));
    EXPECT_TRUE(w.NumEdit1->hasFocus());
    QTest::keyClick(w.NumEdit1, Qt::Key_F9);
    EXPECT_TRUE(w.aidsPanel->isVisible());
    EXPECT_TRUE(eventually([&] { return w.aidsPanel->width() == before + 90; }));

    w.close();
    open(r);
    waitGenerated();
    EXPECT_TRUE(eventually([&] { return w.aidsPanel->width() == before + 90; }));
}

} // namespace

namespace
{

// Esc in the open zoom list closes the list; the preview, whose pages may have cost a long
// generation, stays open. A second Esc closes it.
TEST_F(PreviewTest, escOnTheOpenZoomListClosesOnlyTheList)
{
    SmallReport r(40);
    open(r);
    waitGenerated();
    QTest::keyClick(w.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(w.AdrockComboBox1->hasFocus());
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_Down, Qt::AltModifier); // opens the list
    QWidget* list = w.AdrockComboBox1->view();
    ASSERT_TRUE(eventually([&] { return list->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return !list->isVisible(); }));
    QTest::qWait(20);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.AdrockComboBox1->currentIndex(), 0);
    // The offscreen platform leaves the closed list active; a window system gives the window
    // its activation back.
    w.activateWindow();
    ASSERT_TRUE(eventually([&] { return w.AdrockComboBox1->hasFocus(); }));
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace

namespace
{

// Ctrl+F, then Enter, F3 and Shift+F3 go through the hits across the pages, each marked and
// counted in the status line, round at either end with a note; a changed text drops the mark.
TEST_F(PreviewTest, findingATextWithTheKeyboard)
{
    SmallReport r(60); // rows 1 to 60, 16 a page
    r.report.preview = {true, true, true};
    open(r);
    waitGenerated();
    // "5" is in rows 5, 15, 25, 35, 45 and 50 to 59, twice in 55.
    QTest::keyClick(w.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w.edtLocalizar->hasFocus());
    QTest::keyClicks(w.edtLocalizar, QStringLiteral("5"));
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString status;
        int row; // whose number is marked
        int page;
    };
    const QString fromStart = QStringLiteral(" (chegou ao fim do relatório; continua do início)");
    const QString fromEnd = QStringLiteral(" (chegou ao início do relatório; continua do fim)");
    const Step steps[] = {
        {Qt::Key_Return, {}, "1 de 16", 5, 1},
        {Qt::Key_F3, {}, "2 de 16", 15, 1},
        {Qt::Key_F3, {}, "3 de 16", 25, 2},
        {Qt::Key_F3, Qt::ShiftModifier, "2 de 16", 15, 1},
        {Qt::Key_F3, Qt::ShiftModifier, "1 de 16", 5, 1},
        {Qt::Key_F3, Qt::ShiftModifier, "16 de 16" + fromEnd, 59, 4},
        {Qt::Key_F3, {}, "1 de 16" + fromStart, 5, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.status.toStdString());
        QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
        EXPECT_EQ(w.L_Status->text(), s.status);
        EXPECT_EQ(w.ppViewer1->absolutePageNo(), s.page);
        EXPECT_EQ(w.NumEdit1->value(), s.page);
        ASSERT_EQ(w.ppViewer1->markPage(), s.page - 1);
        // The mark lies on the row's number.
        const QRectF mark = w.ppViewer1->markArea();
        bool onTheRow = false;
        for (const DrawOp* op : w.document().find(s.page - 1, QStringLiteral("n"))) {
            onTheRow = onTheRow || (op->text == QString::number(s.row) &&
                                    op->rect().intersects(mark) && op->rect().top() <= mark.top());
        }
        EXPECT_TRUE(onTheRow);
    }
    // Shown on the page as a translucent box: the number stays legible under it.
    const QImage shown = w.ppViewer1->viewport()->grab().toImage();
    const QRectF box = w.ppViewer1->viewportRect(w.ppViewer1->markArea());
    const QColor inside =
        shown.pixelColor((box.topLeft() + QPointF(1, 1)).toPoint() * shown.devicePixelRatio());
    EXPECT_GT(inside.red(), inside.blue() + 40) << "tinted";

    QTest::keyClicks(w.edtLocalizar, QStringLiteral("9"));
    EXPECT_EQ(w.ppViewer1->markPage(), -1);
    QTest::keyClick(w.edtLocalizar, Qt::Key_Return);
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("1 de 1"));
    EXPECT_EQ(w.ppViewer1->absolutePageNo(), 4);
    w.edtLocalizar->selectAll();
    QTest::keyClicks(w.edtLocalizar, QStringLiteral("boi"));
    QTest::keyClick(w.edtLocalizar, Qt::Key_F3);
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("Texto não encontrado: \"boi\""));
    EXPECT_EQ(w.ppViewer1->markPage(), -1);
}

// At any zoom the hit is scrolled into the view; one already in view stays where it is.
TEST_F(PreviewTest, theHitIsScrolledIntoView)
{
    SmallReport r(60);
    r.report.preview = {false, false, true};
    open(r);
    waitGenerated();
    for (const QString& zoom :
         {QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("Largura da Página")}) {
        SCOPED_TRACE(zoom.toStdString());
        chooseZoom(zoom);
        w.ppViewer1->horizontalScrollBar()->setValue(w.ppViewer1->horizontalScrollBar()->maximum());
        vbar()->setValue(0);
        ASSERT_TRUE(w.findText(QStringLiteral("16"))); // the last row of page 1
        const QRectF mark = w.ppViewer1->viewportRect(w.ppViewer1->markArea());
        EXPECT_TRUE(QRectF(w.ppViewer1->viewport()->rect()).contains(mark));
        const int v = vbar()->value();
        w.edtLocalizar->clear();
        ASSERT_TRUE(w.findText(QStringLiteral("15")));
        EXPECT_TRUE(QRectF(w.ppViewer1->viewport()->rect())
                        .contains(w.ppViewer1->viewportRect(w.ppViewer1->markArea())));
        EXPECT_EQ(vbar()->value(), v) << "row 15 was in view already";
        w.edtLocalizar->clear();
    }
}

// Ctrl++ and Ctrl+- step through the zoom list's percentages, Ctrl+0 goes back to the page
// width; the list shows each step.
TEST_F(PreviewTest, ctrlPlusMinusAndZeroZoom)
{
    SmallReport r(60);
    open(r);
    waitGenerated();
    chooseZoom(QStringLiteral("100%"));
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString item;
    };
    const Step steps[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "150%"},
        {Qt::Key_Plus, Qt::ControlModifier, "150%"}, // the largest stays
        {Qt::Key_Minus, Qt::ControlModifier, "100%"},
        {Qt::Key_Minus, Qt::ControlModifier, "75%"},
        {Qt::Key_Equal, Qt::ControlModifier, "100%"}, // Ctrl+= is Ctrl++ without Shift
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "150%"},
        {Qt::Key_0, Qt::ControlModifier, "Largura da Página"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item.toStdString());
        QTest::keyClick(w.NumEdit1, Qt::Key(s.key), s.modifiers);
        EXPECT_EQ(w.AdrockComboBox1->currentText(), s.item);
    }
    EXPECT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    EXPECT_EQ(w.NumEdit1->value(), 1) << "no digit typed into the page box";
    EXPECT_EQ(r.generations, 1);
}

// Whatever shows another page (the page box, the buttons, the keys), its thumbnail is the one
// highlighted.
TEST_F(PreviewTest, thumbnailOfThePageShownIsHighlighted)
{
    SmallReport r(60);
    r.report.preview = {true, false, false};
    open(r);
    waitGenerated();
    EXPECT_EQ(w.thumbnails->currentIndex().row(), 0);
    goTo(QStringLiteral("3"));
    EXPECT_EQ(w.thumbnails->currentIndex().row(), 2);
    EXPECT_TRUE(w.thumbnails->selectionModel()->isSelected(w.thumbnails->currentIndex()));
    w.SpeedButton6->click();
    EXPECT_EQ(w.thumbnails->currentIndex().row(), 3);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.thumbnails->currentIndex().row(), 0);
}

} // namespace
