#include "enginetestsupport.h"

#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"

#include <gtest/gtest.h>

using namespace reportengine;

namespace enginetest
{

QDateTime printTime()
{
    return QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
}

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

QString writePdf(const Document& doc, const QString& dir, const QString& name)
{
    const QString path = dir + QLatin1Char('/') + name;
    PdfTarget target(path);
    QString error;
    EXPECT_TRUE(target.output(doc, &error)) << error.toStdString();
    return path;
}

} // namespace enginetest
