// The one paint path of the engine: a generated page on any QPainter (preview image at any
// zoom, printer, PDF). Coordinates come from the device's resolution, so the painter needs no
// transform; a translation set by the caller is kept.
#pragma once

#include "reportengine/document.h"

#include <QPainter>

namespace reportengine
{

// Which operations of a page are painted: the page-count texts wait for the last page when
// pages are written as they come, so they can be left out and painted on their own at the end.
enum class PageTexts { Include, Skip, Only };

class PagePainter
{
public:
    explicit PagePainter(const Document& doc) : doc_(doc) {}

    // Paints page `page` (0-based) with its top left at the painter's origin. Page-count
    // placeholders show the final count, or the pages so far while generating.
    void paintPage(int page, QPainter& painter, PageTexts texts = PageTexts::Include) const;

private:
    void paintText(const DrawOp& op, QPainter& p, double scale, int page) const;
    void paintBox(const DrawOp& op, QPainter& p, double scale) const;
    void paintLine(const DrawOp& op, QPainter& p, double scale) const;
    void paintImage(const DrawOp& op, QPainter& p, double scale) const;

    const Document& doc_;
    // Pen, brush and font are set only when the style changes (costly on a PDF device).
    // What the painter holds now, so that unchanged state is not set again: each change costs
    // the PDF engine a graphics-state update.
    void usePen(QPainter& p, QRgb color, double width, Qt::PenCapStyle cap) const;
    void useBrush(QPainter& p, bool fill, QRgb color) const;
    mutable int lastFont_ = -1;
    mutable bool penSet_ = false;
    mutable QRgb penColor_ = 0;
    mutable double penWidth_ = 0;
    mutable Qt::PenCapStyle penCap_ = Qt::SquareCap;
    mutable bool brushSet_ = false;
    mutable bool brushFill_ = false;
    mutable QRgb brushColor_ = 0;
};

} // namespace reportengine
