// A PDF read back as a reader that is not ours sees it: poppler's pdftotext and pdftoppm.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace testsupport
{

struct PdfWord {
    int page; // 0-based
    QString text;
    QRectF rectMm; // from the page's top left corner
};

// Words of a PDF as pdftotext -bbox reads them, in mm.
QVector<PdfWord> pdfWords(const QString& pdfPath);

// The text of each page as pdftotext -layout lays it out.
QStringList pdfPagesText(const QString& pdfPath);

// Page (0-based) of a PDF as a picture at dpi.
QImage pdfPage(const QString& pdfPath, int page, int dpi);

} // namespace testsupport
