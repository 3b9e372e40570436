// The data digest's canonical text, the CSV read back, and the stamp of a finished PDF as
// poppler's tools (readers that are not ours) and rastro read it.
#include "enginetestsupport.h"

#include "reportengine/band.h"
#include "reportengine/csvreader.h"
#include "reportengine/datadigest.h"
#include "reportengine/datatable.h"
#include "reportengine/datatext.h"
#include "reportengine/pdfstamp.h"
#include "reportengine/pdftarget.h"
#include "reportengine/stampedpdftarget.h"
#include "reportengine/tabledatasource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace reportengine;

namespace
{

// Every kind of value a report's rows hold, with the text each must be written as.
struct Value {
    // Serves as the column's caption in valueTable(), so it is part of the digested text as well
    // as a label.
    const char* name;
    QVariant value;
    // A null is written \N. A text that really holds those two characters has its backslash
    // doubled, so the two cannot be confused.
    const char* canonical;
};

// The tests below address columns by their place in this list: 0 is the null, 3 the pH, 6 the
// date, 7 the date and time, 9 the accented text. Add new values at the end, or correct those
// indexes. The whole real 6.0 is written "6", without decimals, and milliseconds appear only when
// they are not zero.
const Value kValues[] = {
    {"null", QVariant(), "\\N"},
    {"whole number", 17, "17"},
    {"big whole number", QVariant(qlonglong(105509236236520)), "105509236236520"},
    {"pH", 5.8, "5.8"},
    {"whole real, read as a real", 6.0, "6"},
    {"below one", -0.5, "-0.5"},
    {"date", QDate(2026, 12, 17), "2026-12-17"},
    {"date and time, as stored", QDateTime(QDate(2026, 12, 18), QTime(5, 4), Qt::UTC),
     "2026-12-18T05:04:00"},
    {"milliseconds", QDateTime(QDate(2026, 12, 18), QTime(5, 4, 1, 250), Qt::UTC),
     "2026-12-18T05:04:01.250"},
    {"text with accents", QStringLiteral("Câmara de Resfriamento 01"), "Câmara de Resfriamento 01"},
    {"text with a tab, a line break and a backslash", QStringLiteral("a\tb\nc\\d\re"),
     "a\\tb\\nc\\\\d\\re"},
    {"true", true, "true"},
};

// One row with one column for each entry of kValues, in the same order, which is what lets
// expectedText() be put together from the same list.
DataTable valueTable()
{
    DataTable t;
    t.name = QStringLiteral("Meias-carcaças");
    QVector<QVariant> row;
    for (const Value& v : kValues) {
        t.captions << QString::fromUtf8(v.name);
        row << v.value;
    }
    t.rows << row;
    return t;
}

// Builds the expected text without calling canonicalRows(): a format line, the table's name, the
// captions and one line for each row, with tabs between cells and a line break after the last
// line. Captions go in as they are, as none of them holds a character that needs escaping.
QByteArray expectedText()
{
    QByteArray text = "rastro-rows 1\ntable Meias-carcaças\ncaptions ";
    QByteArrayList names, values;
    for (const Value& v : kValues) {
        names << v.name;
        values << v.canonical;
    }
    return text + names.join('\t') + "\nrow " + values.join('\t') + "\n";
}

TEST(DataDigest, TheCanonicalTextIsTheValuesAloneWhateverTheLocaleAndZone)
{
    // Keeps the default locale so that it can be put back. The checks in the loop are EXPECT and
    // not ASSERT, so a failure still reaches the line that restores it; otherwise later tests
    // would run under a changed locale.
    const QLocale before;
    for (const char* locale : {"pt_BR", "en_US", "de_DE", "C"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        EXPECT_EQ(canonicalRows({valueTable()}).toStdString(), expectedText().toStdString());
        // The digest is the SHA-256 of the canonical text in lowercase hexadecimal. Under pt_BR or
        // de_DE a number formatted by locale would read "5,8" and change both the text and the
        // digest.
        EXPECT_EQ(dataDigest({valueTable()}),
                  QCryptographicHash::hash(expectedText(), QCryptographicHash::Sha256).toHex());
    }
    QLocale::setDefault(before);
    // A date-time read in another zone's terms still writes its own reading.
    DataTable t = valueTable();
    // The same reading, 05:04, now in a zone three hours behind UTC. Converting it to UTC would
    // write 08:04; the text has to stay 2026-12-18T05:04:00, with no offset.
    t.rows[0][7] = QDateTime(QDate(2026, 12, 18), QTime(5, 4), QTimeZone("America/Sao_Paulo"));
    EXPECT_EQ(canonicalRows({t}), expectedText());
}

TEST(DataDigest, EachChangeOfAValueChangesTheDigest)
{
    const QByteArray original = dataDigest({valueTable()});
    struct Change {
        const char* name;
        int column;
        QVariant value;
    };
    // Each entry replaces a single cell of a fresh copy of the table, by its column in kValues, so
    // no change can hide behind another.
    const Change changes[] = {
        {"a pH in its second decimal", 3, 5.81},
        {"a number for a null", 0, 0},
        {"one character of a text", 9, QStringLiteral("Câmara de Resfriamento 02")},
        {"a day", 6, QDate(2026, 12, 16)},
        {"a minute", 7, QDateTime(QDate(2026, 12, 18), QTime(5, 5), Qt::UTC)}};
    for (const Change& c : changes) {
        DataTable t = valueTable();
        t.rows[0][c.column] = c.value;
        EXPECT_NE(dataDigest({t}), original) << c.name;
    }
    // A value moved to the next column is another table, even with the same texts.
    DataTable moved = valueTable();
    // A tab replaces a space inside one cell. It is written as \t, so it differs from the original
    // and cannot pass for the break between two columns.
    moved.rows[0][9] = QStringLiteral("Câmara de\tResfriamento 01");
    EXPECT_NE(dataDigest({moved}), original);
}

TEST(CsvReader, ReadsBackWhatTheCsvWriterWrote)
{
    DataTable first;
    first.captions = {QStringLiteral("Câmara"), QStringLiteral("pH"), QStringLiteral("SISBOV"),
                      QStringLiteral("Texto")};
    first.identifiers = {2};
    // Each cell tries one rule of the format: the separator and quotes inside a text, a decimal
    // number, leading zeros in an identifier column, a line break inside a cell, a null, and texts
    // that a spreadsheet would take for formulas.
    first.rows << QVector<QVariant>{QStringLiteral("1 - Câmara; \"A\""), 5.8,
                                    QStringLiteral("0105"), QStringLiteral("duas\nlinhas")}
               << QVector<QVariant>{QVariant(), 6, QStringLiteral("=2+2"), QStringLiteral("-x")};
    DataTable second;
    second.name = QStringLiteral("Resumo");
    second.captions = {QStringLiteral("Total")};
    second.rows << QVector<QVariant>{12};
    const auto tables = readCsvTables(csvBytes({first, second}));
    // The result is empty when the text cannot be parsed, so this has to hold before anything is
    // read through it.
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 2);
    EXPECT_EQ(tables->at(0).name, QString());
    EXPECT_EQ(tables->at(0).captions, first.captions);
    ASSERT_EQ(tables->at(0).rows.size(), 2);
    EXPECT_EQ(tables->at(0).rows[0],
              (QStringList{"1 - Câmara; \"A\"", "5,8", "0105", "duas\nlinhas"}));
    // The null comes back as an empty text, and the reader keeps the apostrophe the writer put
    // before "=2+2" and "-x". csvCellText() is the step that takes it off again.
    EXPECT_EQ(tables->at(0).rows[1], (QStringList{"", "6", "'=2+2", "'-x"}));
    EXPECT_EQ(csvCellText(tables->at(0).rows[1][2]), "=2+2");
    EXPECT_EQ(tables->at(1).name, "Resumo");
    EXPECT_EQ(tables->at(1).rows, (QList<QStringList>{{"12"}}));
    // The quote opened before "open" is never closed, so there must be no result instead of a
    // partial table. The literal is split after the byte order mark because the "a" that follows
    // is a hexadecimal digit and would be taken into the \xBF escape.
    EXPECT_FALSE(readCsvTables("\xEF\xBB\xBF"
                               "a;b\r\n\"open"));
}

// A document of three pages.
struct ThreePages {
    // The report and its text item point to this member, so the object must stay in place while a
    // document is generated from it. The tests compare against doc.pageCount() and not a fixed
    // number of pages.
    TableDataSource data{{QStringLiteral("TEXTO")}};
    Report report;
    ThreePages()
    {
        for (int i = 0; i < 120; ++i) {
            data.appendRow({QStringLiteral("Linha %1").arg(i)});
        }
        report.data = &data;
        report.band(BandKind::Detail, 5)
            .add<DataText>(QStringLiteral("texto"), QRectF(0, 0, 200, 4), &data,
                           QStringLiteral("TEXTO"));
    }
};

// Built from fixed values, so every call with the same argument gives an equal stamp; the tests
// call it again to get the values expected on reading back. With an attachment it also gains a
// "rows" property holding the attached file's name.
PdfStamp sampleStamp(bool attach)
{
    PdfStamp s;
    s.properties = {{QStringLiteral("report"), QStringLiteral("R10")},
                    {QStringLiteral("line"), QStringLiteral("1")},
                    {QStringLiteral("destinos"), QStringLiteral("UE,Câmara <&>")},
                    {QStringLiteral("digest"), QString::fromLatin1(dataDigest({valueTable()}))}};
    // A fixed offset of three hours behind UTC, independent of the machine's zone, so the creation
    // date can be compared as text.
    s.written = QDateTime(QDate(2026, 12, 17), QTime(10, 30), QTimeZone(-3 * 3600));
    if (attach) {
        s.attachmentName = QStringLiteral("R10 - Linha 1 - 17-12-2026.csv");
        s.attachment = csvBytes({valueTable()});
        s.properties.append({QStringLiteral("rows"), s.attachmentName});
    }
    return s;
}

// Runs one of the command-line tools and returns what it printed. ASSERT cannot be used in a
// function that returns a value, so a failure is recorded and the output, perhaps empty, is still
// returned.
QString poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The three pages written to pdf with sampleStamp; empty (the test failed) when they could not.
QString writeStamped(const QString& pdf, PdfConformance conformance, bool attach)
{
    ThreePages pages;
    const Document doc = enginetest::generate(pages.report);
    // The target takes a function that supplies the stamp, not the stamp itself; attach is
    // captured by value.
    StampedPdfTarget target(pdf, conformance, [attach] { return sampleStamp(attach); });
    QString error;
    if (!target.output(doc, &error)) {
        ADD_FAILURE() << error.toStdString();
        return QString();
    }
    return pdf;
}

TEST(PdfStamp, TheArchiveCopyCarriesItsParametersAndRowsAsPopplerReadsThem)
{
    ThreePages pages;
    const Document doc = enginetest::generate(pages.report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r10.pdf");
    StampedPdfTarget target(pdf, PdfConformance::A3b, [] { return sampleStamp(true); });
    target.setTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças - Linha 1"));
    QString error;
    ASSERT_TRUE(target.output(doc, &error)) << error.toStdString();
    EXPECT_EQ(target.pages(), doc.pageCount());
    // Hashes the file as read back from disk, so the sum the target reports has to cover the
    // finished PDF, stamp and attachment included.
    EXPECT_EQ(target.sha256(),
              QCryptographicHash::hash(readAll(pdf), QCryptographicHash::Sha256).toHex());
    // Nothing but the PDF is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"r10.pdf"});

    const QString meta = poppler("pdfinfo", {"-meta", pdf});
    EXPECT_TRUE(meta.contains("<pdfaid:part>3</pdfaid:part>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
    // The properties are stored twice, here in the XMP metadata and below in the document
    // information. The PDF/A standard also wants custom XMP properties described by an extension
    // schema, which is what the pdfaSchema check looks for.
    EXPECT_TRUE(meta.contains("xmlns:rastro=\"" + kStampNamespace + "\""));
    EXPECT_TRUE(meta.contains("<rastro:destinos>UE,Câmara &lt;&amp;&gt;</rastro:destinos>"))
        << meta.toStdString();
    EXPECT_TRUE(meta.contains("<pdfaSchema:prefix>rastro</pdfaSchema:prefix>"));
    EXPECT_TRUE(meta.contains("<xmp:CreateDate>2026-12-17T10:30:00-03:00</xmp:CreateDate>"));
    const QString info = poppler("pdfinfo", {"-custom", pdf});
    EXPECT_TRUE(info.contains(
        QRegularExpression("RastroDigest:\\s*" + QString::fromLatin1(dataDigest({valueTable()})))))
        << info.toStdString();
    const QString plainInfo = poppler("pdfinfo", {pdf});
    // PDF/A-3 builds on PDF 1.7, while the PDF/A-1 copy in the next test has to say 1.4.
    EXPECT_TRUE(plainInfo.contains(QRegularExpression("PDF version:\\s+1\\.7")));
    EXPECT_TRUE(
        plainInfo.contains(QRegularExpression("Pages:\\s+" + QString::number(doc.pageCount()))));
    EXPECT_TRUE(info.contains("Title:           R10 - Registro de pH em Meias Carcaças - Linha 1"));
    EXPECT_TRUE(poppler("pdfdetach", {"-list", pdf}).contains("1: R10 - Linha 1 - 17-12-2026.csv"));
    // This adds rows.csv to the folder, so it has to come after the check that only the PDF was
    // left there.
    poppler("pdfdetach", {"-save", "1", "-o", dir.filePath("rows.csv"), pdf});
    EXPECT_EQ(readAll(dir.filePath("rows.csv")), csvBytes({valueTable()}));

    const StampReading reading = readPdfStamp(readAll(pdf));
    ASSERT_TRUE(reading.stamp);
    // Compares names, values and order, including the "rows" property that is present only with an
    // attachment.
    EXPECT_EQ(reading.stamp->properties, sampleStamp(true).properties);
    EXPECT_EQ(reading.stamp->attachment, csvBytes({valueTable()}));
    EXPECT_EQ(reading.pages, doc.pageCount());
}

TEST(PdfStamp, WithoutAttachmentsTheArchiveCopyStaysPdfA1b)
{
    QTemporaryDir dir;
    // PDF/A-1 does not allow embedded files, so this level goes with a stamp that has no
    // attachment.
    const QString pdf = writeStamped(dir.filePath("r08.pdf"), PdfConformance::A1b, false);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(poppler("pdfinfo", {"-meta", pdf}).contains("<pdfaid:part>1</pdfaid:part>"));
    EXPECT_TRUE(poppler("pdfinfo", {pdf}).contains(QRegularExpression("PDF version:\\s+1\\.4")));
    EXPECT_TRUE(poppler("pdfdetach", {"-list", pdf}).contains("0 embedded files"));
    const StampReading reading = readPdfStamp(readAll(pdf));
    ASSERT_TRUE(reading.stamp);
    EXPECT_TRUE(reading.stamp->attachment.isEmpty());
}

// A file that is not what rastro wrote is named for what it is, never read as a stamp.
TEST(PdfStamp, ADamagedForeignOrAlteredFileIsToldApart)
{
    ThreePages pages;
    const Document doc = enginetest::generate(pages.report);
    QTemporaryDir dir;
    const QString stamped = writeStamped(dir.filePath("stamped.pdf"), PdfConformance::A3b, true);
    ASSERT_FALSE(stamped.isEmpty());
    const QByteArray good = readAll(stamped);
    // The unchanged file has to be readable first; otherwise the refusals below would prove
    // nothing about the changes made to it.
    ASSERT_TRUE(readPdfStamp(good).stamp);

    const QString plain = enginetest::writePdf(doc, dir.path(), "plain.pdf");
    // The digest in the document information changed, the XMP's left as it was: same length,
    // so that the file is otherwise whole.
    QByteArray altered = good;
    const qsizetype at = altered.indexOf("/RastroDigest (");
    // indexOf gives -1 when the key is not found, and the next lines would then alter some
    // unrelated byte.
    ASSERT_GE(at, 0);
    const qsizetype digit = at + int(qstrlen("/RastroDigest ("));
    // Swaps the digest's first digit for another valid one: "0" becomes "1", anything else becomes
    // "0". Length and format stay right, so only comparing the two stored copies can reveal the
    // change.
    altered[digit] = altered[digit] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        QByteArray bytes;
        StampReadError error;
    };
    // The half file has lost its end, where a PDF keeps the pointer to its cross-reference data,
    // and so counts as damaged. The plain PDF is whole but carries no stamp, which must be
    // reported differently.
    const Case cases[] = {
        {"cut in half", good.left(good.size() / 2), StampReadError::Damaged},
        {"no PDF at all", QByteArray("Dados conferem\n"), StampReadError::Damaged},
        {"a PDF of someone else's", readAll(plain), StampReadError::NoStamp},
        {"metadata altered", altered, StampReadError::Inconsistent}};
    for (const Case& c : cases) {
        const StampReading reading = readPdfStamp(c.bytes);
        EXPECT_FALSE(reading.stamp) << c.name;
        // Compared as integers so that a failure prints readable numbers; the detail text from the
        // reading is added to the message.
        EXPECT_EQ(int(reading.error), int(c.error))
            << c.name << ": " << reading.detail.toStdString();
    }
}

} // namespace
