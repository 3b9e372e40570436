// rastro-report --verify: a report's PDF checked against the database it was made from, after
// the rows behind it changed, unchanged, and with files it cannot check.
#include "reportrun.h"

#include "demodb.h"
#include "erpfixture.h"
#include "reportengine/csvreader.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A copy of the small demo that a test may change, with its settings file.
class VerifyTest : public ::testing::Test
{
protected:
    // Each test gets its own copy of the demo, so the rows it edits cannot affect another test.
    // The line and day come from the demo's own result, and write() and animals() both use them,
    // so the report and the query cover the same animals.
    void SetUp() override
    {
        erp = dir.filePath("erp");
        testdemo::copyTo(erp);
        writeSettings(dir.filePath("settings.txt"), erp);
        line = QString::number(testdemo::small().result.demoLineId);
        day = testdemo::small().result.demoDate;
    }

    // Returns void because a gtest ASSERT can only leave a void function. A failure here is
    // recorded, but the caller carries on. The file is closed when settings goes out of scope, so
    // its text is on disk before a run reads it.
    static void writeSettings(const QString& file, const QString& database)
    {
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(testdemo::settings(database));
    }

    int run(const QStringList& arguments)
    {
        // The program's entry function runs inside the test process, so both streams are captured
        // around the call. gtest allows one capture per stream at a time, so each must be
        // collected before the next run.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = reportrun::run(arguments);
        // Each run overwrites out and err. A check on the text therefore concerns the latest run,
        // which after write() and then verify() is the verification.
        out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
        err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        return code;
    }

    // Writes report's PDF (its rows attached unless said otherwise) and CSV; the CSV's half
    // carcasses as lot-sequence-side keys, each with its row.
    QMap<QString, QStringList> write(const QString& report, bool attach = true)
    {
        QStringList a{"--settings", dir.filePath("settings.txt"),
                      "--report",   report,
                      "--line",     line,
                      "--date",     day.toString("dd/MM/yyyy"),
                      "--pdf",      pdf(report),
                      "--csv",      dir.filePath(report + ".csv")};
        if (attach) {
            a << "--attach-rows";
        }
        // EXPECT rather than ASSERT, since this function returns a value. After a failed run the
        // code goes on to the CSV and ends at the "no rows" failure if nothing can be read there.
        EXPECT_EQ(run(a), reportrun::Written) << err.toStdString();
        QFile csv(dir.filePath(report + ".csv"));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        const auto tables = reportengine::readCsvTables(csv.readAll());
        QMap<QString, QStringList> halves;
        if (!tables || tables->isEmpty()) {
            ADD_FAILURE() << "no rows";
            return halves;
        }
        // Index of the first key column, which differs by report. The side is at lot + 2 and the
        // destination at lot + 3, which is why the tests read column 9 for R10 and column 5 for
        // R08.
        const int lot = report == "R10" ? 6 : 2; // Lote, Seq. and Banda follow
        for (const QStringList& row : tables->constFirst().rows) {
            // With lot 3, sequence 12 and side A the key is "3-12-A". Animals are keyed "3-12" by
            // animals(), so the tests append "-A" or "-B" to look up a half. A repeated key would
            // keep the last row.
            halves[row[lot] + '-' + row[lot + 1] + '-' + row[lot + 2]] = row;
        }
        return halves;
    }

    QString pdf(const QString& report) const { return dir.filePath(report + ".pdf"); }

    int verify(const QString& file)
    {
        return run({"--settings", dir.filePath("settings.txt"), "--verify", file});
    }

    // The lines that name halves, in the order printed.
    QStringList changedHalves() const
    {
        QStringList lines;
        for (const QString& l : out.split('\n')) {
            // Halves are printed indented by two spaces. The line that lists other changed parts
            // has the same indent, so it is excluded here or it would be counted as a half.
            if (l.startsWith("  ") && !l.startsWith("  também mudaram")) {
                lines << l.trimmed();
            }
        }
        return lines;
    }

    // The animals of the demo line and day: id, lot-sequence key, readings, destination code.
    QStringList animals(const QString& extraColumns = {}) const
    {
        // Each animal comes back as one line with its fields joined by '|', for example
        // "17|3-12|2" for id 17, lot 3, sequence 12 and two readings. extraColumns must begin with
        // a comma, and its value becomes field 3 after the split.
        return testsupport::sqliteLines(
            erp, "SELECT R.ID_REGISTRO_ABATE, L.SEQUENCIA || '-' || R.SEQUENCIA_ABATE, "
                 "(SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM J "
                 " WHERE J.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE)" +
                     extraColumns +
                     " FROM VORLA_PEC.REGISTRO_ABATE R "
                     "JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE "
                     "JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = "
                     "L.ID_ORDEM_COMPRA_GADO WHERE OC.ID_LINHA_PRODUCAO = " +
                     line + " AND R.DATA_ABATE = '" + day.toString("yyyy-MM-dd") +
                     " 00:00:00' ORDER BY L.SEQUENCIA, R.SEQUENCIA_ABATE");
    }

    // Whether the change printed for the half key says what.
    bool named(const QString& key, const QString& what) const
    {
        for (const QString& c : changedHalves()) {
            // The colon closes the key, so the match is on the whole key and not on a part of it.
            // The first line for the key decides the result; a half that was not printed gives
            // false.
            if (c.startsWith(key + ": ")) {
                return c.contains(what);
            }
        }
        return false;
    }

    // Takes the first line of the result, or an empty string if the query returns none.
    QString scalar(const QString& sql) const { return testsupport::sqliteLines(erp, sql).value(0); }

    // The directory and everything written into it are removed when the fixture is destroyed at
    // the end of each test.
    QTemporaryDir dir;
    QString erp, line;
    QDate day;
    QString out, err;
};

// The destination code other than old among two the demo always has.
QString otherDestination(const QString& old)
{
    // The result differs from old for any input: "CH" gives "UE", and everything else, "UE"
    // included, gives "CH". An update to it is therefore a real change.
    return old == "CH" ? "UE" : "CH";
}

// Four edits spread over three animals: a pH on the first, a removed reading on the second, and on
// the third both a new destination and a reading for its missing side.
TEST_F(VerifyTest, R10NamesTheChangedPhAndDestinationAndTheRemovedAndAddedHalf)
{
    // The report must be written before the edits, because its PDF holds the old state that
    // verify() compares with. The returned rows also supply the old values expected in the
    // messages.
    const QMap<QString, QStringList> printed = write("R10");
    // Animals with both sides printed, and one read on one side only (its other side is added).
    QStringList both, single;
    for (const QString& a : animals()) {
        const QStringList c = a.split('|');
        const bool sideA = printed.contains(c[1] + "-A"), sideB = printed.contains(c[1] + "-B");
        // The reading count must agree with the printed sides, so the animals picked have exactly
        // the halves that the edits below rely on.
        if (c[2] == "2" && sideA && sideB) {
            both << a;
        } else if (c[2] == "1" && (sideA || sideB)) {
            single << a;
        }
    }
    // Two are needed so that the pH change and the removal fall on different animals and each
    // gives its own line.
    ASSERT_GE(both.size(), 2);
    ASSERT_FALSE(single.isEmpty()) << "the demo has an animal read on one side";
    const QStringList ph = both[0].split('|'), removed = both[1].split('|'),
                      one = single[0].split('|');
    // The side already printed will show the changed destination, and the opposite side receives
    // the new reading.
    const QString oneSide = printed.contains(one[1] + "-A") ? "A" : "B";
    const QString otherSide = oneSide == "A" ? "B" : "A";
    // Old values are taken from the CSV as text, so they already have the form in which the
    // verification prints them, decimal comma included.
    const QString oldPh = printed[ph[1] + "-A"][11];
    const QString oldDestination = printed[one[1] + '-' + oneSide][9];
    const QString newDestination = otherDestination(oldDestination);
    // BANDA 1 is side A and 2 is side B. The INSERT copies the animal's existing reading; as that
    // animal has exactly one, a single row is produced and the id 900000 is used once. With two
    // readings the same id would be inserted twice.
    testsupport::loadInto(
        erp,
        {"UPDATE VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM SET VALOR_PH = 6.45 "
         "WHERE ID_REGISTRO_ABATE = " +
             ph[0] + " AND BANDA = 1",
         "DELETE FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM WHERE ID_REGISTRO_ABATE = " +
             removed[0] + " AND BANDA = 2",
         "UPDATE VORLA_PEC.REGISTRO_ABATE SET PROCEDENCIA_PH = (SELECT ID_DESTINO_ABATE FROM "
         "VORLA_PEC.DESTINO_ABATE WHERE SIGLA = '" +
             newDestination +
             "') "
             "WHERE ID_REGISTRO_ABATE = " +
             one[0],
         "INSERT INTO VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA_ITEM, "
         "ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH, ID_DESTINO_ABATE) "
         "SELECT 900000, ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, " +
             QString(oneSide == "A" ? "2" : "1") +
             ", 5.9, ID_DESTINO_ABATE FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
             "WHERE ID_REGISTRO_ABATE = " +
             one[0]});

    EXPECT_EQ(verify(pdf("R10")), reportrun::DataChanged) << err.toStdString();
    EXPECT_TRUE(out.startsWith("Os dados mudaram desde o relatório de ")) << out.toStdString();
    const QStringList changes = changedHalves();
    // An exact count, so that a half reported without having been edited fails the test too. The
    // third animal gives two lines: its old side as changed, its new side as added.
    ASSERT_EQ(changes.size(), 4) << out.toStdString();
    // The value stored as 6.45 is expected with a decimal comma, as the report prints it.
    EXPECT_TRUE(named(ph[1] + "-A", "pH " + oldPh + " -> 6,45")) << out.toStdString();
    EXPECT_TRUE(named(removed[1] + "-B", "removida (era: ")) << out.toStdString();
    EXPECT_TRUE(
        named(one[1] + '-' + oneSide, "Habilitação " + oldDestination + " -> " + newDestination))
        << out.toStdString();
    EXPECT_TRUE(named(one[1] + '-' + otherSide, "acrescentada (")) << out.toStdString();
    EXPECT_TRUE(named(one[1] + '-' + otherSide, "pH 5,9")) << out.toStdString();
}

// Four edits on four different animals, so that each line of the output can be traced to one edit.
TEST_F(VerifyTest, R08NamesTheChangedDestinationAndReasonAndTheRemovedAndAddedHalf)
{
    const QMap<QString, QStringList> printed = write("R08");
    // Side B is a half of its own where the company disqualifies by side; an animal not yet
    // typified is on no list.
    QStringList both, untyped;
    // The extra column is a condition, which SQLite returns as 1 or 0. It is 1 when neither side
    // has a type, and is tested below as c[3].
    for (const QString& a : animals(", R.ID_TIPIFICACAO IS NULL AND R.ID_TIPIFICACAO_B IS NULL")) {
        const QStringList c = a.split('|');
        const bool sideA = printed.contains(c[1] + "-A"), sideB = printed.contains(c[1] + "-B");
        // Column 7 is the disqualification reason. It must be empty on side A, because the test
        // later expects the reason to change from "(vazio)".
        if (sideA && sideB && printed[c[1] + "-A"][7].isEmpty()) {
            both << a;
        } else if (!sideA && !sideB && c[3] == "1") {
            untyped << a;
        }
    }
    // One animal each for the new destination, the new reason and the removed side.
    ASSERT_GE(both.size(), 3);
    ASSERT_FALSE(untyped.isEmpty()) << "the demo has an animal not typified";
    const QStringList moved = both[0].split('|'), reason = both[1].split('|'),
                      removed = both[2].split('|'), added = untyped[0].split('|');
    const QString oldDestination = printed[moved[1] + "-A"][5];
    const QString newDestination = otherDestination(oldDestination);
    // Any code present in the table would do; the smallest makes the choice repeatable.
    const QString code = scalar("SELECT MIN(CODIGO) FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO");
    // Here the destination is changed through PROCEDENCIA_CAMARA, where the R10 test uses
    // PROCEDENCIA_PH. The last statement copies the type from side A of the removed animal, which
    // the statement before it leaves in place because it clears side B only.
    testsupport::loadInto(
        erp,
        {"UPDATE VORLA_PEC.REGISTRO_ABATE SET PROCEDENCIA_CAMARA = (SELECT ID_DESTINO_ABATE FROM "
         "VORLA_PEC.DESTINO_ABATE WHERE SIGLA = '" +
             newDestination +
             "') "
             "WHERE ID_REGISTRO_ABATE = " +
             moved[0],
         "INSERT INTO VORLA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, "
         "PONTO_CONTROLE, RESULTADO_CLASSIFICACAO, BANDA, CODIGO_MOTIVO) VALUES (900000, " +
             reason[0] + ", 'CAM', 'NR', 'A', " + code + ")",
         "UPDATE VORLA_PEC.REGISTRO_ABATE SET ID_TIPIFICACAO_B = NULL WHERE ID_REGISTRO_ABATE = " +
             removed[0],
         // Typified on side A only: one half more.
         "UPDATE VORLA_PEC.REGISTRO_ABATE SET ID_TIPIFICACAO = (SELECT ID_TIPIFICACAO FROM "
         "VORLA_PEC.REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = " +
             removed[0] +
             ") "
             "WHERE ID_REGISTRO_ABATE = " +
             added[0]});

    EXPECT_EQ(verify(pdf("R08")), reportrun::DataChanged) << err.toStdString();
    const QStringList changes = changedHalves();
    // The moved and the reason animals have both sides printed, yet only side A of each may be
    // named. A line for either side B would make the count exceed four.
    ASSERT_EQ(changes.size(), 4) << out.toStdString();
    EXPECT_TRUE(named(moved[1] + "-A", "Habilitação " + oldDestination + " -> " + newDestination))
        << out.toStdString();
    EXPECT_TRUE(named(reason[1] + "-A", "Motivo Desclassificação (vazio) -> " + code))
        << out.toStdString();
    EXPECT_TRUE(named(removed[1] + "-B", "removida (era: ")) << out.toStdString();
    EXPECT_TRUE(named(added[1] + "-A", "acrescentada (")) << out.toStdString();
    // The totals change along with the halves. This line is looked for in out because
    // changedHalves() leaves it out.
    EXPECT_TRUE(out.contains("  também mudaram: Resumo")) << out.toStdString();
}

TEST_F(VerifyTest, TheUnchangedDatabaseConfirmsEachReportAttachedRowsOrNot)
{
    // Every pass writes to the same PDF name for its report, so the second pass replaces the file
    // that had rows attached with one that has none.
    for (const QString& report : {QStringLiteral("R08"), QStringLiteral("R10")}) {
        for (const bool attach : {true, false}) {
            SCOPED_TRACE(report.toStdString() + (attach ? " with rows" : " without rows"));
            write(report, attach);
            // A confirmed report returns the same code as a report written successfully.
            EXPECT_EQ(verify(pdf(report)), reportrun::Written) << err.toStdString();
            // Anchored at both ends, so the confirmation must be the whole output, with no list of
            // changes after it.
            EXPECT_TRUE(QRegularExpression("^Dados conferem com o relatório de "
                                           "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\n$")
                            .match(out)
                            .hasMatch())
                << out.toStdString();
        }
    }
}

TEST_F(VerifyTest, WithoutAttachedRowsAChangeIsToldButNotWhatItWas)
{
    write("R10", false);
    // There is no WHERE, so every pH reading on record is shifted and the day in the report is
    // certain to be affected.
    testsupport::loadInto(erp, {"UPDATE VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM SET VALOR_PH = "
                                "VALOR_PH + 0.5"});
    // The missing rows limit what can be explained, not what can be detected: the result is still
    // DataChanged and not BadInput.
    EXPECT_EQ(verify(pdf("R10")), reportrun::DataChanged);
    EXPECT_TRUE(out.contains("não se pode dizer o que mudou")) << out.toStdString();
}

// What it cannot check it says, with exit 2: nothing is reported as changed or confirmed.
TEST_F(VerifyTest, APdfItCannotCheckIsNamedAndEndsWithExitTwo)
{
    write("R08");
    QFile whole(pdf("R08"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.pdf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A PDF keeps the pointer to its cross-reference table at the end, so the first third alone is
    // a file that starts correctly but cannot be read normally.
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    {
        // The block ends the painter and then the writer, in that order, which completes the PDF
        // before it is verified.
        QPdfWriter other(dir.filePath("other.pdf"));
        QPainter painter(&other);
        painter.drawText(QPointF(100, 100), "Relatório de outro programa");
    }
    // The same report read from another copy of the database.
    const QString elsewhere = dir.filePath("elsewhere");
    // This copy is made from the same demo and is not edited, so the refusal has to come from
    // which database it is and not from differing rows.
    testdemo::copyTo(elsewhere);
    writeSettings(dir.filePath("elsewhere.txt"), elsewhere);

    // The name labels a failure, args is the full command line, and says is a part of the message
    // expected on the error stream.
    struct Case {
        const char* name;
        QStringList args;
        const char* says;
    };
    const QString settings = dir.filePath("settings.txt");
    const Case cases[] = {
        {"damaged", {"--settings", settings, "--verify", cut.fileName()}, "danificado"},
        {"not rastro's",
         {"--settings", settings, "--verify", dir.filePath("other.pdf")},
         "não traz os metadados do rastro"},
        {"another database",
         {"--settings", dir.filePath("elsewhere.txt"), "--verify", pdf("R08")},
         "outro banco de dados"},
        {"missing",
         {"--settings", settings, "--verify", dir.filePath("none.pdf")},
         "Não foi possível ler"},
        {"with a report's option",
         {"--settings", settings, "--verify", pdf("R08"), "--line", "1"},
         "não é uma opção de --verify"}};
    // Calls run() directly, since verify() fixes the settings file and takes no further options.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), reportrun::BadInput) << c.name;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << c.name << ": " << err.toStdString();
        // Standard output must stay empty, so that a refusal cannot be taken for a result.
        EXPECT_TRUE(out.isEmpty()) << c.name << ": " << out.toStdString();
    }
}

// The digest is over the values alone: the real program, under three locales and three time
// zones, writes one digest for one day's rows.
TEST(ReportDigest, IsTheSameUnderAnyLocaleAndTimeZone)
{
    // Uses the shared demo folder without a copy, because this test only writes reports and edits
    // no rows.
    QTemporaryDir dir;
    QFile settings(dir.filePath("settings.txt"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(testdemo::settings(testdemo::folder()));
    // Closed explicitly: the file object lives until the end of the test, while the child
    // processes need the text on disk before they start.
    settings.close();
    struct Environment {
        const char* locale;
        const char* zone;
    };
    const Environment environments[] = {
        {"C", "UTC"}, {"pt_BR.UTF-8", "America/Sao_Paulo"}, {"en_US.UTF-8", "Asia/Tokyo"}};
    for (const char* report : {"R08", "R10"}) {
        QStringList digests;
        for (const Environment& e : environments) {
            // The locale is part of the name, so each run has its own PDF and a digest cannot be
            // read from an earlier one.
            const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(report, e.locale));
            // A separate process is needed because locale and time zone are taken from the
            // environment it starts with.
            QProcess tool;
            // Starts from the current environment so that the other variables the program may need
            // are kept. LC_ALL takes precedence over LANG and the single LC_ variables.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LC_ALL", e.locale);
            env.insert("LANG", e.locale);
            env.insert("TZ", e.zone);
            tool.setProcessEnvironment(env);
            tool.start(testsupport::buildPath("rastro-report"),
                       {"--settings", settings.fileName(), "--report", report, "--line",
                        QString::number(testdemo::small().result.demoLineId), "--date",
                        testdemo::small().result.demoDate.toString("dd/MM/yyyy"), "--pdf", pdf});
            ASSERT_TRUE(tool.waitForFinished(120000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
            QProcess info;
            // The -custom option prints the PDF's custom metadata, where the digest is stored. If
            // pdfinfo is not installed the output is empty and the match below fails.
            info.start("pdfinfo", {"-custom", pdf});
            info.waitForFinished(60000);
            const QRegularExpressionMatch m =
                QRegularExpression("RastroDigest:\\s*([0-9a-f]{64})")
                    .match(QString::fromUtf8(info.readAllStandardOutput()));
            ASSERT_TRUE(m.hasMatch()) << e.locale;
            digests << m.captured(1);
        }
        // Counts how many digests equal the first. With three runs the count must be 3; one
        // differing digest gives 2, or 1 if the first is the odd one.
        EXPECT_EQ(digests.count(digests.constFirst()), digests.size())
            << report << ": " << digests.join(' ').toStdString();
    }
}

} // namespace
