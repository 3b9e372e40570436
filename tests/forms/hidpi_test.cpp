// The preview on screens with more device pixels than logical ones: its page pictures and
// thumbnails carry the screen's pixels, so they look sharp, and every mark of the page lands
// where it belongs, whatever the ratio.
//
// The program runs on a screen of ratio 2 unless QT_SCALE_FACTOR says otherwise (CTest runs it
// at 1.5 and 1 too).
#include "forms/pageimagecache.h"
#include "forms/previewwindow.h"
#include "forms/reportviewer.h"
#include "forms/thumbnailmodel.h"
#include "support/waitfor.h"

#include "reportengine/datatext.h"
#include "reportengine/generator.h"
#include "reportengine/label.h"
#include "reportengine/report.h"
#include "reportengine/shape.h"
#include "reportengine/tabledatasource.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace forms;
using namespace reportengine;

namespace
{

// Before the application starts (static initialisation runs before main).
const bool scaledScreen =
    qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qputenv("QT_SCALE_FACTOR", "2");

// A report on a page without margins whose footer ends in a red square of 10 mm in the
// page's bottom-right corner: x 287-297 mm, y 200-210 mm.
struct CornerMarkReport {
    TableDataSource data{{QStringLiteral("N")}};
    Report report;
    CornerMarkReport()
    {
        for (int i = 1; i <= 30; ++i) {
            data.appendRow({i});
        }
        report.page = PageSetup::a4Landscape(0);
        report.data = &data;
        report.preview = {true, false, false};
        report.band(BandKind::PageHeader, 12)
            .add<Label>(QStringLiteral("t"), QRectF(10, 4, 120, 6),
                        QStringLiteral("Mapeamento de Câmaras de Resfriamento"));
        report.band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("n"), QRectF(10, 0, 30, 4), &data, QStringLiteral("N"));
        auto* mark = report.band(BandKind::PageFooter, 10)
                         .add<Shape>(QStringLiteral("mark"), QRectF(287, 0, 10, 10));
        mark->fill = Qt::red; // the only red of the page
        mark->border = QColor();
    }
};

const QRectF kMarkMm(287, 200, 10, 10);

// The box of the red pixels of a picture (antialiased edges half red or more), in its device
// pixels.
QRect redPixels(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qRed(line[x]) > 200 && qGreen(line[x]) < 128 && qBlue(line[x]) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The mark, `devicePerMm` device pixels to the millimetre, is where the page puts it: within
// a device pixel, since its edges are antialiased.
::testing::AssertionResult markAt(const QRect& red, const QPointF& pageOrigin, double devicePerMm)
{
    const QRectF expected(pageOrigin + kMarkMm.topLeft() * devicePerMm,
                          kMarkMm.size() * devicePerMm);
    const double tolerance = 1.0;
    if (std::abs(red.left() - expected.left()) <= tolerance &&
        std::abs(red.top() - expected.top()) <= tolerance &&
        std::abs(red.right() + 1 - expected.right()) <= tolerance &&
        std::abs(red.bottom() + 1 - expected.bottom()) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "red pixels " << red.left() << "," << red.top() << " to " << red.right() + 1 << ","
           << red.bottom() + 1 << "; the mark belongs at " << expected.left() << ","
           << expected.top() << " to " << expected.right() << "," << expected.bottom();
}

Document generated(Report& report)
{
    Document doc;
    Generator generator;
    EXPECT_EQ(generator.generate(report, doc), Document::State::Complete);
    return doc;
}

// Page pictures and thumbnails at the ratios screens have: the mark in the page's corner is at
// the corner of the picture, and the picture spans the page at the zoom asked for.
TEST(HiDpiPreview, cornerMarkLandsOnItsPixelsAtEveryRatio)
{
    CornerMarkReport r;
    const Document doc = generated(r.report);
    ASSERT_EQ(doc.pageCount(), 1);
    struct Case {
        const char* name;
        double ratio;
        double pixelsPerMm;
    };
    const Case cases[] = {
        {"ratio 1, page width of a small window", 1.0, 2.93},
        {"ratio 1.5, whole page", 1.5, 2.2},
        {"ratio 2, 150 %", 2.0, 150 / 100.0 * 96 / 25.4},
        {"ratio 2, 10 %", 2.0, 10 / 100.0 * 96 / 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageImageCache cache;
        const QImage page = cache.image(doc, 0, c.pixelsPerMm, c.ratio);
        const double devicePerMm = c.pixelsPerMm * c.ratio;
        EXPECT_DOUBLE_EQ(page.devicePixelRatio(), c.ratio);
        EXPECT_NEAR(page.width(), 297 * devicePerMm, 1.0);
        EXPECT_NEAR(page.height(), 210 * devicePerMm, 1.0);
        EXPECT_TRUE(markAt(redPixels(page), {}, devicePerMm));
    }
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(QStringLiteral("thumbnail at ratio %1").arg(ratio).toStdString());
        ThumbnailModel thumbnails;
        thumbnails.setDevicePixelRatio(ratio);
        thumbnails.setDocument(&doc);
        const QPixmap thumb = thumbnails.index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
        ASSERT_FALSE(thumb.isNull());
        EXPECT_DOUBLE_EQ(thumb.devicePixelRatio(), ratio);
        const double devicePerMm = ThumbnailModel::kPixelsPerMm * ratio;
        EXPECT_NEAR(thumb.width(), 297 * devicePerMm, 1.0);
        EXPECT_NEAR(thumb.height(), 210 * devicePerMm, 1.0);
        EXPECT_TRUE(markAt(redPixels(thumb.toImage()), {}, devicePerMm));
    }
}

class HiDpiViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scaledScreen);
        w.setReport(&r.report);
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(
            waitFor([&] { return w.Executed && !w.isGenerating() && w.document().isComplete(); }));
        ratio = w.ppViewer1->viewport()->devicePixelRatioF();
    }
    void chooseZoom(const QString& item)
    {
        const int index = w.AdrockComboBox1->findText(item);
        w.AdrockComboBox1->setCurrentIndex(index);
        emit w.AdrockComboBox1->activated(index);
    }
    // Where the page's top left is in the viewport, in logical pixels, at a zoom that shows the
    // page whole (centred across, the dead space above).
    QPointF pageOrigin() const
    {
        const int pageWidth = qRound(297 * w.ppViewer1->pixelsPerMm());
        return QPointF(
            std::max(ReportViewer::kDeadSpace, (w.ppViewer1->viewport()->width() - pageWidth) / 2),
            ReportViewer::kDeadSpace);
    }

    CornerMarkReport r;
    TCF_Preview7 w;
    double ratio = 1;
};

// The screen's own ratio, as the viewer paints: "Página Inteira" shows the whole page, its
// bottom-right corner included, in the viewer and in the thumbnail.
TEST_F(HiDpiViewer, wholePageShowsThePageToItsCorner)
{
    const double expectedRatio = QByteArray(qgetenv("QT_SCALE_FACTOR")).toDouble();
    ASSERT_DOUBLE_EQ(ratio, expectedRatio);
    chooseZoom(QStringLiteral("Página Inteira"));
    ASSERT_EQ(w.ppViewer1->zoomSetting(), ReportViewer::ZoomSetting::WholePage);
    const double s = w.ppViewer1->pixelsPerMm();
    const QSize view = w.ppViewer1->viewport()->size();
    EXPECT_LE(297 * s, view.width() - 2 * ReportViewer::kDeadSpace + 1);
    EXPECT_LE(210 * s, view.height() - 2 * ReportViewer::kDeadSpace + 1);

    const QImage page = w.ppViewer1->pageImage();
    EXPECT_DOUBLE_EQ(page.devicePixelRatio(), ratio);
    EXPECT_TRUE(markAt(redPixels(page), {}, s * ratio));

    // What the viewer shows: the page picture drawn at its place in the viewport.
    const QPixmap shown = w.ppViewer1->viewport()->grab();
    EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_TRUE(markAt(redPixels(shown.toImage()), pageOrigin() * ratio, s * ratio));

    const QPixmap thumb =
        w.thumbnails->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_DOUBLE_EQ(thumb.devicePixelRatio(), ratio);
    EXPECT_TRUE(markAt(redPixels(thumb.toImage()), {}, ThumbnailModel::kPixelsPerMm * ratio));

    // For the eye: RASTRO_PREVIEW_PICTURE names a PNG to write the window to.
    const QString picture = qEnvironmentVariable("RASTRO_PREVIEW_PICTURE");
    if (!picture.isEmpty()) {
        EXPECT_TRUE(w.grab().save(picture));
    }
}

// At page width the page picture spans the viewer less the dead space, in the screen's pixels.
TEST_F(HiDpiViewer, pageWidthPictureHasTheScreensPixels)
{
    const double logicalWidth = w.ppViewer1->viewport()->width() - 2 * ReportViewer::kDeadSpace;
    const QImage page = w.ppViewer1->pageImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_DOUBLE_EQ(page.devicePixelRatio(), ratio);
    EXPECT_NEAR(page.width(), ratio * logicalWidth, 1.0);
    EXPECT_NEAR(page.height(), ratio * logicalWidth * 210 / 297, 2.0);
    EXPECT_NEAR(page.deviceIndependentSize().width(), logicalWidth, 0.5);
    EXPECT_TRUE(markAt(redPixels(page), {}, w.ppViewer1->pixelsPerMm() * ratio));
}

} // namespace
