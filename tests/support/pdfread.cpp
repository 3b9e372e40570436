/*
 * Reads finished PDFs back for the tests by running the command-line tools pdftotext and pdftoppm,
 * which must be on the PATH. A tool that does not finish within 60 seconds fails the calling test
 * but does not stop it, so the caller still gets a result, perhaps an empty one.
 */
#include "support/pdfread.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace testsupport
{

QVector<PdfWord> pdfWords(const QString& pdfPath)
{
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    EXPECT_TRUE(proc.waitForFinished(60000));
    const QByteArray xml = proc.readAllStandardOutput();
    QVector<PdfWord> words;
    QXmlStreamReader r(xml);
    // Each page element raises this before its words are read, so the first page is 0.
    int page = -1;
    // PDF points are 1/72 inch, so an xMin of 72 becomes 25.4 mm.
    constexpr double mmPerPt = 25.4 / 72.0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) {
            continue;
        }
        if (r.name() == QLatin1String("page")) {
            ++page;
        } else if (r.name() == QLatin1String("word")) {
            const auto a = r.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble();
            const double y0 = a.value(QLatin1String("yMin")).toDouble();
            const double x1 = a.value(QLatin1String("xMax")).toDouble();
            const double y1 = a.value(QLatin1String("yMax")).toDouble();
            words.push_back(
                {page, r.readElementText(),
                 QRectF(QPointF(x0 * mmPerPt, y0 * mmPerPt), QPointF(x1 * mmPerPt, y1 * mmPerPt))});
        }
    }
    return words;
}

QStringList pdfPagesText(const QString& pdfPath)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    // A form feed ends every page, the last one too.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    // "A\fB\f" splits into "A", "B" and an empty rest. Only that one rest is removed, so a blank
    // last page still counts.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

QImage pdfPage(const QString& pdfPath, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess proc;
    // Pages count from 0 here and from 1 in the tool, so page 0 asks for 1 to 1. With -singlefile
    // the output is named page.png, without a number.
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"),
                QString::number(page + 1), QStringLiteral("-singlefile"), pdfPath, prefix});
    EXPECT_TRUE(proc.waitForFinished(60000));
    // The image is loaded into memory before dir deletes the file; if no file was written, it is
    // null.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace testsupport
