#include "forms/reportviewer.h"

#include "reportengine/document.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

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
    if (count == 0) {
        return;
    }
    const int index = qBound(1, page, count) - 1;
    if (index != page_) {
        page_ = index;
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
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
    const double byWidth = qMax(1, area.width()) / paper.width();
    switch (zoom_) {
    case ZoomSetting::PageWidth:
        return byWidth;
    case ZoomSetting::WholePage:
        return qMin(byWidth, qMax(1, area.height()) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    return percent_ / 100.0 * logicalDpiX() / 25.4;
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
    updateScrollBars();
}

void ReportViewer::paintEvent(QPaintEvent*)
{
    if (!doc_ || page_ < 0 || page_ >= pageCount()) {
        return;
    }
    QPainter p(viewport());
    const QSize size = pagePixels();
    const int x =
        qMax(kDeadSpace, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int y = kDeadSpace - verticalScrollBar()->value();
    p.drawImage(QPoint(x, y), cache_.image(*doc_, page_, pixelsPerMm()));
}

} // namespace forms
