// Shows one generated page at a time, scrolled within the page, at a zoom that fits the page
// width, the whole page or a percentage. Pages are painted from a picture cache; only the
// page in view is drawn.
#pragma once

#include "forms/pageimagecache.h"

#include <QAbstractScrollArea>

class QPainter;

namespace reportengine
{
class Document;
}

namespace forms
{

class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget* parent = nullptr);

    // The document shown (not owned); pages appear as they become final.
    void setDocument(const reportengine::Document* doc);
    const reportengine::Document* document() const { return doc_; }
    // More pages became final: the first one shows as soon as there is one.
    void pagesAdded();
    // The document changed as a whole (completed: page counts are known): repaint everything.
    void pagesChanged();

    int absolutePageNo() const { return page_ + 1; } // 0 while nothing is shown
    int pageCount() const;
    // Shows the page nearest to `page` (1-based) that exists.
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(absolutePageNo() - 1); }
    void nextPage() { gotoPage(absolutePageNo() + 1); }
    void lastPage() { gotoPage(pageCount()); }

    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percent);
    ZoomSetting zoomSetting() const { return zoom_; }
    int zoomPercentage() const { return percent_; }
    double pixelsPerMm() const;
    // The zoom as a percentage, also when it fits the page (100: the paper's real size).
    double effectivePercentage() const;
    // The percentages Ctrl+wheel steps through (the preview's zoom list).
    void setZoomSteps(QList<int> percents);
    // Zooms `steps` entries of the zoom steps in (positive) or out, keeping the page point
    // under `anchor` (viewport coordinates) where it is as far as the scroll range allows.
    void zoomBy(int steps, QPoint anchor);
    // The point of the page in view under `pos` (viewport coordinates), in millimetres.
    QPointF pagePointAt(QPoint pos) const;

    // Marks an area of a page (mm) with a translucent box, shows that page and scrolls the
    // area into view; the mark stays until cleared or another one is set.
    void showMark(int page, const QRectF& areaMm);
    void clearMark();
    int markPage() const { return markPage_; } // 0-based; -1 without a mark
    QRectF markArea() const { return markArea_; }
    // The area (mm) of the page in view, in viewport coordinates.
    QRectF viewportRect(const QRectF& areaMm) const;

    void setStatus(const QString& text);
    QString status() const { return status_; }
    PageImageCache& cache() { return cache_; }
    // The picture the page in view is painted from (null while none is shown).
    QImage pageImage();

    static constexpr int kDeadSpace = 30; // pixels around the page

signals:
    void pageChanged(int page); // 1-based
    void statusChanged(const QString& text);
    void zoomChanged(int percent); // by the wheel

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QSize pagePixels() const;
    QPoint pageOrigin() const; // top left of the page in the viewport
    void updateScrollBars();
    void scrollIntoView(const QRectF& areaMm);
    void paintMark(QPainter& p) const;

    const reportengine::Document* doc_ = nullptr;
    PageImageCache cache_;
    int page_ = -1;
    ZoomSetting zoom_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    QString status_;
    QList<int> zoomSteps_{10, 25, 50, 75, 100, 150};
    int wheelTurn_ = 0;  // eighths of a degree pushed against the top or the bottom of a page
    QPoint wheelTurnAt_; // the page and scroll position it was pushed at
    int markPage_ = -1;
    QRectF markArea_;
};

} // namespace forms
