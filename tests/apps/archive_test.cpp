// rastro-report --archive: a generated plant's period, both reports, archived in one run, run
// again, and stopped and resumed; every file checked against the manifest and poppler.
#include "reportrun.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reportengine/csvreader.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Two days of a plant (16 and 17/12/2026) and the two smallest lines with lots on both.
class ArchiveTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, so every test here shares one generated
    // database, one settings file and one pair of lines. Each test archives into a temporary
    // folder of its own.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        demodata::DemoOptions options;
        // The date is the last day generated: with two days the data falls on the 16th and the
        // 17th, the two dates the query below looks for.
        options.date = QDate(2026, 12, 17);
        options.days = 2;
        options.animals = 120;
        options.chambers = demodata::DemoOptions::minChambers;
        options.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
        demodata::generateDemoDatabase(dir->filePath("erp"), options);
        QFile settings(dir->filePath("settings.txt"));
        settings.open(QIODevice::WriteOnly);
        // The file is closed, and so flushed, when settings goes out of scope at the end of this
        // function, before a test hands its path to the tool.
        settings.write(testdemo::settings(dir->filePath("erp")));
        // HAVING keeps a line only if it has lots on both dates, so each report, line and day with
        // data gives one file: 2 reports x 2 lines x 2 days = 8 PDFs. The counts in the tests
        // below rest on this.
        lines = new QStringList(testsupport::sqliteLines(
            dir->filePath("erp"),
            "SELECT OC.ID_LINHA_PRODUCAO FROM VORLA_PEC.LOTE_ABATE L JOIN "
            "VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
            "WHERE L.DATA IN ('2026-12-16 00:00:00', '2026-12-17 00:00:00') "
            "GROUP BY OC.ID_LINHA_PRODUCAO HAVING COUNT(DISTINCT L.DATA) = 2 "
            "ORDER BY OC.ID_LINHA_PRODUCAO LIMIT 2"));
    }
    static void TearDownTestSuite()
    {
        delete dir;
        delete lines;
    }

    // The archive of 15 to 17/12/2026 (the 15th has no data) into folder.
    QStringList args(const QString& folder) const
    {
        // Each option is followed directly by its value; the test of bad options finds an option
        // by name and replaces the element after it. The 15th lies before the generated days, so
        // the period asks for 3 days x 2 lines x 2 reports = 12 reports, 4 of them without data.
        return {"--settings", dir->filePath("settings.txt"),
                "--archive",  folder,
                "--from",     "15/12/2026",
                "--to",       "17/12/2026",
                "--lines",    lines->join(','),
                "--reports",  "R08,R10"};
    }

    // Runs the tool inside the test process and replaces out and err with what this run printed,
    // so a test must check them before its next run. The hook is passed on to the archive, which
    // calls it with the number of files written so far.
    int run(const QStringList& arguments, const reportrun::ArchiveHook& hook = {})
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = reportrun::run(arguments, hook);
        out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
        err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        return code;
    }

    // Every file under folder, hidden ones too, relative to it.
    static QStringList files(const QString& folder)
    {
        // Sorted, because the iterator promises no order and the tests compare the result as a
        // whole list. With hidden files included, a temporary file left behind makes that
        // comparison fail.
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found << QDir(folder).relativeFilePath(it.next());
        }
        found.sort();
        return found;
    }

    // The PDFs a complete archive holds: both reports of both lines on both days with data.
    QStringList expectedPdfs() const
    {
        QStringList pdfs;
        for (const char* day : {"2026-12-16", "2026-12-17"}) {
            for (const QString& line : *lines) {
                for (const char* report : {"R08", "R10"}) {
                    pdfs << QStringLiteral("2026/12/%1 - Linha %2 - %3.pdf").arg(report, line, day);
                }
            }
        }
        // Sorted as files() sorts. Digits come before letters, so "2026/..." precedes
        // "manifesto.csv" and the tests can simply append the manifest to this list.
        pdfs.sort();
        return pdfs;
    }

    // Maps each relative path to the hex SHA-256 of its content, so comparing two maps compares
    // both the set of files and their bytes.
    static QMap<QString, QByteArray> sha256s(const QString& folder)
    {
        QMap<QString, QByteArray> sums;
        for (const QString& f : files(folder)) {
            QFile file(QDir(folder).filePath(f));
            file.open(QIODevice::ReadOnly);
            sums[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        return sums;
    }

    // Returns the program's standard output. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value; after a failure the caller goes on with whatever was
    // printed.
    static QString tool(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The manifest's rows, each checked against the file it names: its SHA-256, its page count
    // and data digest as poppler reads them.
    QList<QStringList> checkedManifest(const QString& folder) const
    {
        QFile file(QDir(folder).filePath("manifesto.csv"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const auto tables = reportengine::readCsvTables(file.readAll());
        EXPECT_TRUE(tables && tables->size() == 1);
        if (!tables || tables->isEmpty()) {
            return {};
        }
        // Pins the column order that the indexes below depend on: 4 is the state, 5 the pages, 6
        // the halves, 7 the file, 8 its SHA-256 and 9 the data digest.
        EXPECT_EQ(tables->constFirst().captions,
                  (QStringList{"Relatório", "Linha", "Dia", "Situação", "Estado", "Páginas",
                               "Meias-carcaças", "Arquivo", "SHA-256", "Digest dos dados"}));
        const QMap<QString, QByteArray> sums = sha256s(folder);
        for (const QStringList& row : tables->constFirst().rows) {
            SCOPED_TRACE(row.join(';').toStdString());
            // A row is either written or without data. One without data must name no file, so
            // there is nothing on disk to compare it with.
            if (row[4] != "Gravado") {
                EXPECT_EQ(row[4], "Sem dados");
                EXPECT_TRUE(row[7].isEmpty());
                continue;
            }
            // value() gives an empty array for a path that is not in the folder, so a row naming a
            // file that does not exist fails here too.
            EXPECT_EQ(sums.value(row[7]), row[8].toLatin1());
            const QString pdf = QDir(folder).filePath(row[7]);
            const QString info = tool("pdfinfo", {"-custom", pdf});
            EXPECT_TRUE(info.contains(QRegularExpression("RastroDigest:\\s*" + row[9])));
            // The newline closes the number: without it a manifest value of 12 would also match
            // 120 in the PDF. The page count below is closed the same way.
            EXPECT_TRUE(info.contains(QRegularExpression("RastroHalves:\\s*" + row[6] + "\n")));
            EXPECT_TRUE(
                tool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+" + row[5] + "\n")));
            EXPECT_GT(row[6].toInt(), 0);
        }
        return tables->constFirst().rows;
    }

    // Pointers, so that the suite's set-up and tear-down decide when the folder and the list are
    // made and destroyed, not static initialisation.
    static QTemporaryDir* dir;
    static QStringList* lines;
    // Output of the latest run only. Google Test makes a new fixture object for each test, so
    // nothing carries over from one test to the next.
    QString out, err;
};

QTemporaryDir* ArchiveTest::dir = nullptr;
QStringList* ArchiveTest::lines = nullptr;

TEST_F(ArchiveTest, EveryReportLineAndDayWithDataIsArchivedAndTheRestListed)
{
    ASSERT_EQ(lines->size(), 2);
    QTemporaryDir archive;
    ASSERT_EQ(run(args(archive.path())), reportrun::Written) << err.toStdString();
    // Comparing the whole list also proves that nothing else was left in the folder.
    EXPECT_EQ(files(archive.path()), expectedPdfs() + QStringList{"manifesto.csv"});
    const QList<QStringList> rows = checkedManifest(archive.path());
    ASSERT_EQ(rows.size(), 12);
    // The 15th had nothing for any line: listed, not written.
    int noData = 0;
    for (const QStringList& row : rows) {
        // Comparing two conditions checks both directions: each row of the 15th is without data,
        // and no row of another day is.
        EXPECT_EQ(row[4] == "Sem dados", row[2] == "15/12/2026") << row.join(';').toStdString();
        noData += row[4] == "Sem dados";
        // Only R10 has a situation. The arguments give none, so its rows carry "Todas" while those
        // of R08 stay empty.
        EXPECT_EQ(row[3], row[0] == "R10" ? "Todas" : "");
    }
    EXPECT_EQ(noData, 4);
    EXPECT_TRUE(out.contains("12 relatórios de 15/12/2026 a 17/12/2026"));
    EXPECT_TRUE(out.contains("8 gravados, 0 já completos (pulados), 4 sem dados"))
        << out.toStdString();
    EXPECT_EQ(out.count('\n'), 1) << "one line of summary";

    // An archived file as an auditor's tools read it: the parameters and the digest in the
    // XMP, PDF/A-3b, every font embedded, the rows attached.
    const QString pdf = archive.filePath(expectedPdfs().constFirst());
    const QString meta = tool("pdfinfo", {"-meta", pdf});
    for (const QString& part :
         {QStringLiteral("<rastro:report>R08</rastro:report>"),
          "<rastro:line>" + lines->constFirst() + "</rastro:line>",
          QStringLiteral("<rastro:date>2026-12-16</rastro:date>"),
          QStringLiteral("<rastro:digest>"), QStringLiteral("<pdfaid:part>3</pdfaid:part>")}) {
        EXPECT_TRUE(meta.contains(part)) << part.toStdString() << "\n" << meta.toStdString();
    }
    const QStringList fonts = tool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        const QStringList cols = font.split(' ', Qt::SkipEmptyParts);
        // Counted from the end because a font type may contain blanks, as "CID TrueType" does. The
        // last five columns are emb, sub, uni and the two numbers of the object, so size - 5 is
        // emb.
        EXPECT_EQ(cols[cols.size() - 5], "yes") << font.toStdString();
    }
    EXPECT_TRUE(tool("pdfdetach", {"-list", pdf})
                    .contains(QRegularExpression("1 embedded files\n1: R08 - Linha .*\\.csv")));

    // A second run finds every file complete and writes none again.
    const QMap<QString, QByteArray> before = sha256s(archive.path());
    ASSERT_EQ(run(args(archive.path())), reportrun::Written) << err.toStdString();
    EXPECT_TRUE(out.contains("0 gravados, 8 já completos (pulados), 4 sem dados"))
        << out.toStdString();
    // Not const: take() below returns the manifest's hash and removes it from the map, which
    // leaves only the PDFs for the last comparison.
    QMap<QString, QByteArray> after = sha256s(archive.path());
    EXPECT_EQ(after.take("manifesto.csv"), before.value("manifesto.csv"));
    QMap<QString, QByteArray> pdfsBefore = before;
    pdfsBefore.remove("manifesto.csv");
    EXPECT_EQ(after, pdfsBefore);
}

TEST_F(ArchiveTest, AnArchiveStoppedAfterTheSecondFileLeavesNoPartialFileAndCompletesWhenRunAgain)
{
    QTemporaryDir archive;
    QList<int> seen;
    // Called after each file written; returning false at the second stops the run. That seen is
    // exactly 1, 2 shows it was not called again after that.
    const int code = run(args(archive.path()), [&](int written) {
        seen << written;
        return written < 2;
    });
    EXPECT_EQ(code, reportrun::Failed);
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_TRUE(out.startsWith("Interrompido: ")) << out.toStdString();
    // Two whole files, listed in the manifest; nothing hidden or half-written beside them.
    const QStringList stopped = files(archive.path());
    ASSERT_EQ(stopped.size(), 3) << stopped.join('\n').toStdString();
    EXPECT_EQ(stopped.last(), "manifesto.csv");
    // The 15th came first: its four reports found nothing, then two files were written.
    const QList<QStringList> listed = checkedManifest(archive.path());
    // Four rows of the 15th without data plus two written files. The six reports not reached are
    // absent from the manifest.
    ASSERT_EQ(listed.size(), 6);
    int written = 0;
    for (const QStringList& row : listed) {
        EXPECT_EQ(row[4] == "Gravado", row[2] != "15/12/2026") << row.join(';').toStdString();
        if (row[4] == "Gravado") {
            EXPECT_TRUE(stopped.contains(row[7]));
            ++written;
        }
    }
    EXPECT_EQ(written, 2);

    // The same arguments without the hook resume the archive: of 8 files the 2 present are skipped
    // and 6 written, and the manifest again lists all 12 reports.
    ASSERT_EQ(run(args(archive.path())), reportrun::Written) << err.toStdString();
    EXPECT_TRUE(out.contains("6 gravados, 2 já completos (pulados), 4 sem dados"))
        << out.toStdString();
    EXPECT_EQ(files(archive.path()), expectedPdfs() + QStringList{"manifesto.csv"});
    EXPECT_EQ(checkedManifest(archive.path()).size(), 12);
}

// A file of the archive's name that is not the archive's (another situation, someone's own
// PDF) is left as it is, said, and the run ends with exit 1; the rest is archived.
TEST_F(ArchiveTest, AFileOfAnotherRunUnderTheNameIsLeftAsItIs)
{
    QTemporaryDir archive;
    const QString taken = archive.filePath(expectedPdfs().constLast());
    // The folders for year and month do not exist yet, since no run has made them, and opening a
    // file does not create its folder.
    QDir().mkpath(QFileInfo(taken).absolutePath());
    QFile foreign(taken);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("%PDF-1.4 not a report\n");
    foreign.close();
    EXPECT_EQ(run(args(archive.path())), reportrun::Failed);
    EXPECT_TRUE(err.contains("já existe")) << err.toStdString();
    // Eight files less the one whose name is taken: the refusal does not stop the others.
    EXPECT_TRUE(out.contains("7 gravados")) << out.toStdString();
    EXPECT_EQ(testsupport::readText(taken), "%PDF-1.4 not a report\n");
}

TEST_F(ArchiveTest, BadArchiveOptionsAreRefusedBeforeAnyWork)
{
    QTemporaryDir archive;
    struct Case {
        const char* name;
        QStringList replace; // option, value
    };
    const Case cases[] = {{"from after to", {"--from", "18/12/2026"}},
                          {"no date", {"--to", "32/12/2026"}},
                          {"unknown report", {"--reports", "R08,R09"}},
                          {"line the form does not list", {"--lines", "999"}},
                          {"an option of single runs", {"--reports", "R08", "--pdf", "x.pdf"}}};
    for (const Case& c : cases) {
        QStringList a = args(archive.path());
        // Takes option and value in pairs: an option already in the arguments gets the new value,
        // any other is appended. "--from" thus becomes 18/12, after the 17/12 of "--to", while
        // "--pdf x.pdf" is added at the end.
        for (int i = 0; i + 1 < c.replace.size(); i += 2) {
            const qsizetype at = a.indexOf(c.replace[i]);
            if (at >= 0) {
                a[at + 1] = c.replace[i + 1];
            } else {
                a << c.replace[i] << c.replace[i + 1];
            }
        }
        EXPECT_EQ(run(a), reportrun::BadInput) << c.name << ": " << err.toStdString();
        // Not even a manifest may appear, which shows the refusal comes before the first write.
        EXPECT_EQ(files(archive.path()), QStringList()) << c.name;
    }
}

} // namespace
