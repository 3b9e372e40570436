// Helpers of the engine tests: generate a template, find an element's rectangles on a page,
// read words and colours back from a real PDF.
#pragma once

#include "reportengine/document.h"
#include "reportengine/report.h"
#include "support/pdfread.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

namespace enginetest
{

// Arial at a size in points, as the templates ask for it.
QFont arial(double pt);

// A fixed print time so dates in the output are exact.
QDateTime printTime();

// Generates `report` completely (fails the test otherwise).
reportengine::Document generate(reportengine::Report& report);

// Rectangles (mm) of the named element on a page, in drawing order.
QVector<QRectF> rects(const reportengine::Document& doc, int page, const QString& name);
// Texts of the named element on a page, in drawing order.
QStringList texts(const reportengine::Document& doc, int page, const QString& name);
// Page (0-based) and rectangle of the n-th drawing of the named element in the document.
struct Found {
    int page = -1;
    QRectF rect;
    QString text;
};
QVector<Found> findAll(const reportengine::Document& doc, const QString& name);

// Words and pictures of a real PDF, as every test suite reads them.
using testsupport::pdfPage;
using testsupport::PdfWord;
using testsupport::pdfWords;
// The words of a PDF that stand outside the box of the text they belong to ("page 3: 'x'
// 102.1-121.4 mm outside 100.0-120.0 mm"): each word of a one-line text the document draws
// (page counts excepted) must lie between its box's left and right edges. Only the texts of
// the elements named, when names are given.
QStringList wordsOutsideTheirBoxes(const reportengine::Document& doc, const QString& pdfPath,
                                   const QStringList& names = {});
// Generates report (its main data set open), writes it to a PDF and returns the words
// outside their boxes, as above.
QStringList wordsOutsideTheirBoxes(reportengine::Report& report);
// Writes a complete document to a PDF in `dir`; returns its path.
QString writePdf(const reportengine::Document& doc, const QString& dir, const QString& name);

} // namespace enginetest
