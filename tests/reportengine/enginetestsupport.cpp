/*
 * Turns a report into a document, and a document into a PDF, for tests to inspect. Lookups by
 * element name return rectangles or texts in drawing order. The box check goes further: it reads
 * the words back from the PDF, matches each with the text operation it came from, and reports
 * those that stick out sideways.
 */
#include "enginetestsupport.h"

#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reportengine;

namespace enginetest
{

QFont arial(double pt)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pt);
    return f;
}

QDateTime printTime()
{
    return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
}

// The fixed print time is set before generating, so printed dates do not change between runs. A
// failure is recorded with the document's error text, and the document is still returned.
Document generate(Report& report)
{
    Document doc;
    Generator g;
    g.setPrintTime(printTime());
    const auto state = g.generate(report, doc);
    EXPECT_EQ(int(state), int(Document::State::Complete)) << doc.errorText().toStdString();
    return doc;
}

QVector<QRectF> rects(const Document& doc, int page, const QString& name)
{
    QVector<QRectF> out;
    for (const DrawOp* op : doc.find(page, name)) {
        out << op->rect();
    }
    return out;
}

QStringList texts(const Document& doc, int page, const QString& name)
{
    QStringList out;
    for (const DrawOp* op : doc.find(page, name)) {
        out << op->text;
    }
    return out;
}

QVector<Found> findAll(const Document& doc, const QString& name)
{
    QVector<Found> out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const DrawOp* op : doc.find(p, name)) {
            out.push_back({p, op->rect(), op->text});
        }
    }
    return out;
}

QStringList wordsOutsideTheirBoxes(const Document& doc, const QString& pdfPath,
                                   const QStringList& names)
{
    constexpr double kTolMm = 0.05;
    QStringList outside;
    for (const PdfWord& w : pdfWords(pdfPath)) {
        // The text the word belongs to: one on its line that holds the word, the one whose box
        // it overlaps most.
        const DrawOp* owner = nullptr;
        // Starting below zero lets a word lying just beside a box, less than 1 mm away, still be
        // matched to it and reported.
        double overlap = -1;
        const double middle = w.rectMm.center().y();
        for (const DrawOp& op : doc.page(w.page).ops) {
            // Candidates are one-line texts at the word's height that hold it as a whole
            // space-separated word. Boxes lower than 2 mm are treated as 2 mm high, so a very flat
            // box can still match.
            if (op.kind != OpKind::Text || op.text.contains(u'\n') || middle < op.y ||
                middle > op.y + std::max<double>(op.h, 2.0) ||
                !op.text.split(u' ', Qt::SkipEmptyParts).contains(w.text)) {
                continue;
            }
            const double o = std::min<double>(w.rectMm.right(), op.x + op.w) -
                             std::max<double>(w.rectMm.left(), op.x);
            if (o > overlap) {
                overlap = o;
                owner = &op;
            }
        }
        // The name filter comes after the owner is chosen; filtering earlier could pin a word on a
        // listed element when it belongs to another.
        if (!owner || (!names.isEmpty() && !names.contains(doc.nameAt(owner->name)))) {
            continue;
        }
        if (w.rectMm.left() < owner->x - kTolMm ||
            w.rectMm.right() > owner->x + owner->w + kTolMm) {
            outside << QStringLiteral("page %1, %2: '%3' %4-%5 mm outside %6-%7 mm")
                           .arg(w.page + 1)
                           .arg(doc.nameAt(owner->name), w.text)
                           .arg(w.rectMm.left(), 0, 'f', 2)
                           .arg(w.rectMm.right(), 0, 'f', 2)
                           .arg(owner->x, 0, 'f', 2)
                           .arg(owner->x + owner->w, 0, 'f', 2);
        }
    }
    return outside;
}

QStringList wordsOutsideTheirBoxes(Report& report)
{
    Document doc;
    Generator generator;
    // The failure is returned as an entry, so a caller expecting an empty list fails and sees the
    // reason.
    if (generator.generate(report, doc) != Document::State::Complete) {
        return {QStringLiteral("the report failed: %1").arg(doc.errorText())};
    }
    // The directory is deleted on return, after the PDF in it has been written and read.
    QTemporaryDir dir;
    return wordsOutsideTheirBoxes(doc, writePdf(doc, dir.path(), QStringLiteral("boxes.pdf")));
}

QString writePdf(const Document& doc, const QString& dir, const QString& name)
{
    const QString path = dir + QLatin1Char('/') + name;
    PdfTarget target(path);
    QString error;
    EXPECT_TRUE(target.output(doc, &error)) << error.toStdString();
    return path;
}

} // namespace enginetest
