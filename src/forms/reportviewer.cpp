/*
 * Shows one page of a generated document in a scrollable viewport and turns wheel input into
 * scrolling, page turns or zoom steps. The document's owner announces new final pages, which
 * selects the first page to show; painting then takes that page's picture from the cache. Scroll
 * ranges, page position, the mark and the mapping from pixels to millimetres all derive from one
 * scale, computed afresh from the zoom setting and the viewport size. A change of scale therefore
 * has to refresh the scroll ranges before a new scroll position is set.
 */
#include "forms/reportviewer.h"

#include "reportengine/document.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace forms
{

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Dark));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void ReportViewer::setDocument(const reportengine::Document* doc)
{
    doc_ = doc;
    page_ = -1;
    cache_.clear();
    pagesChanged();
}

int ReportViewer::pageCount() const
{
    return doc_ ? doc_->finalPages() : 0;
}

void ReportViewer::pagesAdded()
{
    // Acts only while no page is shown, so later batches leave the reader's page and scroll
    // position alone.
    if (page_ < 0 && pageCount() > 0) {
        page_ = 0;
        updateScrollBars();
        viewport()->update();
        emit pageChanged(1);
    }
}

void ReportViewer::pagesChanged()
{
    // Page-count placeholders were drawn with the pages known so far.
    cache_.clear();
    // With no pages left the index becomes -1 and 0 is announced, the number that means nothing is
    // shown.
    if (page_ >= pageCount()) {
        page_ = pageCount() - 1;
        emit pageChanged(absolutePageNo());
    }
    if (page_ < 0 && pageCount() > 0) {
        page_ = 0;
        updateScrollBars();
        emit pageChanged(1);
    }
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::gotoPage(int page)
{
    const int count = pageCount();
    // An empty document has to leave here: the bounds below need a count of at least 1.
    if (count == 0) {
        return;
    }
    const int index = qBound(1, page, count) - 1;
    if (index != page_) {
        page_ = index;
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    // Sent even when the page stays the same, so that a listener that asked for page 99 of 5 hears
    // 5.
    emit pageChanged(absolutePageNo());
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    zoom_ = setting;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    zoom_ = ZoomSetting::Percentage;
    percent_ = percent;
    updateScrollBars();
    viewport()->update();
}

double ReportViewer::pixelsPerMm() const
{
    const QSizeF paper = doc_ ? doc_->pageSetup().paper : QSizeF(297, 210);
    const QSize area = viewport()->size() - QSize(2 * kDeadSpace, 2 * kDeadSpace);
    // The lower bound of 1 keeps the scale positive when the viewport is smaller than its margins.
    // A viewport 860 pixels wide leaves 800 for the paper, about 2.69 pixels per mm at 297 mm.
    const double byWidth = qMax(1, area.width()) / paper.width();
    switch (zoom_) {
    case ZoomSetting::PageWidth:
        return byWidth;
    case ZoomSetting::WholePage:
        return qMin(byWidth, qMax(1, area.height()) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    // At 100 percent and 96 dpi this gives about 3.78 pixels per mm, so 297 mm take 1123 pixels.
    return percent_ / 100.0 * logicalDpiX() / 25.4;
}

double ReportViewer::effectivePercentage() const
{
    return pixelsPerMm() * 25.4 / logicalDpiX() * 100.0;
}

void ReportViewer::setZoomSteps(QList<int> percents)
{
    // zoomBy searches from either end for the nearest step, which needs ascending order; unique
    // drops only neighbouring equals, so the sort comes first.
    std::sort(percents.begin(), percents.end());
    percents.erase(std::unique(percents.begin(), percents.end()), percents.end());
    zoomSteps_ = percents;
}

QPoint ReportViewer::pageOrigin() const
{
    const QSize size = pagePixels();
    // A page narrower than the viewport is centred: 600 pixels in 1000 start at 200. A wider one
    // starts at the margin, less the scroll offset. Vertically the page is not centred.
    return QPoint(qMax(kDeadSpace, (viewport()->width() - size.width()) / 2) -
                      horizontalScrollBar()->value(),
                  kDeadSpace - verticalScrollBar()->value());
}

QPointF ReportViewer::pagePointAt(QPoint pos) const
{
    const double s = pixelsPerMm();
    return QPointF(pos - pageOrigin()) / s;
}

void ReportViewer::zoomBy(int steps, QPoint anchor)
{
    if (steps == 0 || zoomSteps_.isEmpty()) {
        return;
    }
    // The search starts from the real scale, so it also works from a fitted zoom: at 62.3 percent
    // with the default steps, one step in gives 75 and one out gives 50. The half percent of
    // tolerance keeps rounding from finding the current step again.
    const double current = effectivePercentage();
    int target = -1;
    if (steps > 0) {
        auto it = std::find_if(zoomSteps_.begin(), zoomSteps_.end(),
                               [current](int p) { return p > current + 0.5; });
        if (it == zoomSteps_.end()) {
            return;
        }
        target = *std::min(it + (steps - 1), zoomSteps_.end() - 1);
    } else {
        auto it = std::find_if(zoomSteps_.rbegin(), zoomSteps_.rend(),
                               [current](int p) { return p < current - 0.5; });
        if (it == zoomSteps_.rend()) {
            return;
        }
        target = *std::min(it + (-steps - 1), zoomSteps_.rend() - 1);
    }
    // Taken before the zoom changes, because the scale and the scroll values it depends on are
    // about to be replaced.
    const QPointF mm = pagePointAt(anchor);
    setZoomPercentage(target);
    const double s = pixelsPerMm();
    const QSize size = pagePixels();
    const int left = qMax(kDeadSpace, (viewport()->width() - size.width()) / 2);
    // Solves the page position for the scroll value that puts the point back under the anchor.
    // Vertically, a point at 100 mm, 4 pixels per mm and an anchor at 200 give 30 + 400 - 200 =
    // 230.
    horizontalScrollBar()->setValue(qRound(left + mm.x() * s - anchor.x()));
    verticalScrollBar()->setValue(qRound(kDeadSpace + mm.y() * s - anchor.y()));
    emit zoomChanged(target);
}

void ReportViewer::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    if (delta == 0 || !doc_ || page_ < 0) {
        e->ignore();
        return;
    }
    e->accept();
    QScrollBar* v = verticalScrollBar();
    const QPoint at(page_, v->value());
    if (wheelTurn_ != 0 && ((wheelTurn_ > 0) != (delta > 0) || at != wheelTurnAt_)) {
        wheelTurn_ = 0; // turned back, or moved by other means since
    }
    wheelTurnAt_ = at;
    if (e->modifiers() & Qt::ControlModifier) {
        // A notch is 120; high-resolution wheels send parts of one.
        wheelTurn_ += delta;
        // Division truncates towards zero and the rest is carried on: -180 gives one notch out and
        // keeps -60.
        const int notches = wheelTurn_ / 120;
        wheelTurn_ -= notches * 120;
        zoomBy(notches, e->position().toPoint());
        return;
    }
    const bool down = delta < 0;
    const bool atEdge = down ? v->value() == v->maximum() : v->value() == 0;
    const bool morePages = down ? page_ + 1 < pageCount() : page_ > 0;
    if (!atEdge) {
        wheelTurn_ = 0;
        // A full notch down with 3 lines and a step of 20 moves 60 pixels. Deltas too small to
        // make a pixel still move one, so slow turning is not lost.
        const int pixels = -delta * QApplication::wheelScrollLines() * v->singleStep() / 120;
        v->setValue(v->value() + (pixels == 0 ? (down ? 1 : -1) : pixels));
        return;
    }
    if (!morePages) {
        return;
    }
    // Against the edge of the page a full notch turns it, as Page Down and Page Up do.
    wheelTurn_ += delta;
    if (qAbs(wheelTurn_) < 120) {
        return;
    }
    wheelTurn_ = 0;
    if (down) {
        nextPage();
        v->setValue(0);
    } else {
        priorPage();
        // gotoPage has just scrolled to the top; going back has to land at the bottom, where
        // reading upwards continues.
        v->setValue(v->maximum());
    }
}

QSize ReportViewer::pagePixels() const
{
    const QSizeF paper = doc_ ? doc_->pageSetup().paper : QSizeF(297, 210);
    const double s = pixelsPerMm();
    return QSize(qRound(paper.width() * s), qRound(paper.height() * s));
}

void ReportViewer::updateScrollBars()
{
    const QSize page = pagePixels() + QSize(2 * kDeadSpace, 2 * kDeadSpace);
    const QSize view = viewport()->size();
    // The margins count on both sides: a 1200 pixel page in a 1000 pixel view scrolls by 260,
    // which leaves 30 pixels free beyond its far edge.
    verticalScrollBar()->setRange(0, qMax(0, page.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, qMax(0, page.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void ReportViewer::setStatus(const QString& text)
{
    if (text != status_) {
        status_ = text;
        emit statusChanged(text);
    }
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The fitted zooms follow the viewport size, so the page's pixel size may have changed along
    // with the view.
    updateScrollBars();
}

QImage ReportViewer::pageImage()
{
    if (!doc_ || page_ < 0 || page_ >= pageCount()) {
        return {};
    }
    return cache_.image(*doc_, page_, pixelsPerMm(), viewport()->devicePixelRatioF());
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    const QImage image = pageImage();
    if (image.isNull()) {
        return;
    }
    QPainter p(viewport());
    p.drawImage(pageOrigin(), image);
    paintMark(p);
}

void ReportViewer::showMark(int page, const QRectF& areaMm)
{
    markPage_ = page;
    markArea_ = areaMm;
    // Goes first, since turning the page resets the vertical scroll that scrollIntoView measures
    // from. The mark counts pages from 0, gotoPage from 1.
    gotoPage(page + 1);
    scrollIntoView(areaMm);
    viewport()->update();
}

void ReportViewer::clearMark()
{
    if (markPage_ >= 0) {
        markPage_ = -1;
        viewport()->update();
    }
}

QRectF ReportViewer::viewportRect(const QRectF& areaMm) const
{
    const double s = pixelsPerMm();
    return QRectF(QPointF(pageOrigin()) + areaMm.topLeft() * s, areaMm.size() * s);
}

void ReportViewer::scrollIntoView(const QRectF& areaMm)
{
    // Only as far as needed: an area already in view stays where it is; one out of view
    // comes to the middle, so that what surrounds it shows too.
    const QRectF area = viewportRect(areaMm).adjusted(-4, -4, 4, 4);
    const QRect view = viewport()->rect();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (area.left() < view.left() || area.right() > view.right()) {
        h->setValue(h->value() + qRound(area.center().x() - view.center().x()));
    }
    if (area.top() < view.top() || area.bottom() > view.bottom()) {
        v->setValue(v->value() + qRound(area.center().y() - view.center().y()));
    }
}

void ReportViewer::paintMark(QPainter& p) const
{
    // The mark is kept while another page is in view. The second test covers -1 on both sides, no
    // page and no mark, which would otherwise match.
    if (markPage_ != page_ || markPage_ < 0) {
        return;
    }
    // Translucent, so that the words under it stay legible.
    p.fillRect(viewportRect(markArea_).adjusted(-1, -1, 1, 1), QColor(255, 200, 0, 110));
}

} // namespace forms
