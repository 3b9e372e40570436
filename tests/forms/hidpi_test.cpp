// The preview on a screen with two device pixels to each logical pixel: its page pictures
// and thumbnails carry twice the pixels, so they look sharp instead of blown up.
#include "forms/previewwindow.h"

#include "forms/reportviewer.h"
#include "support/waitfor.h"

#include "reportengine/datatext.h"
#include "reportengine/report.h"
#include "reportengine/tabledatasource.h"

#include <QListView>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace forms;
using namespace reportengine;

namespace
{

// Before the application starts (static initialisation runs before main): every screen of
// this test program has a device pixel ratio of 2.
const bool doubledScreen = qputenv("QT_SCALE_FACTOR", "2");

TEST(HiDpiPreview, pagePicturesAndThumbnailsHaveTheScreensPixels)
{
    ASSERT_TRUE(doubledScreen);
    TableDataSource data{{QStringLiteral("N")}};
    for (int i = 1; i <= 30; ++i) {
        data.appendRow({i});
    }
    Report report;
    report.data = &data;
    report.preview = {true, false, false};
    report.band(BandKind::Detail, 10)
        .add<DataText>(QStringLiteral("n"), QRectF(0, 0, 30, 6), &data, QStringLiteral("N"));

    TCF_Preview7 w;
    w.setReport(&report);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(
        waitFor([&] { return w.Executed && !w.isGenerating() && w.document().isComplete(); }));
    ASSERT_DOUBLE_EQ(w.ppViewer1->viewport()->devicePixelRatioF(), 2.0);

    // At page width the page spans the viewer less the 30 pixels of dead space each side.
    const QSizeF paper = w.document().pageSetup().paper;
    const double logicalWidth = w.ppViewer1->viewport()->width() - 60;
    const QImage page = w.ppViewer1->pageImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_DOUBLE_EQ(page.devicePixelRatio(), 2.0);
    EXPECT_NEAR(page.width(), 2 * logicalWidth, 1.0);
    EXPECT_NEAR(page.height(), 2 * logicalWidth * paper.height() / paper.width(), 2.0);
    EXPECT_NEAR(page.deviceIndependentSize().width(), logicalWidth, 0.5);

    // Thumbnails: 0.45 logical pixels to the millimetre, twice that in device pixels.
    const QPixmap thumb =
        w.thumbnails->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_DOUBLE_EQ(thumb.devicePixelRatio(), 2.0);
    EXPECT_NEAR(thumb.width(), paper.width() * 0.45 * 2, 1.0);
    EXPECT_NEAR(thumb.height(), paper.height() * 0.45 * 2, 1.0);
}

} // namespace
