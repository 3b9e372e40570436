// rastro-report: its exit codes for every way a run can end, driven through the real R08 and
// R10 forms on the demo database, and its refusal of an output that would destroy something.
#include "reportrun.h"

#include "demodb.h"
#include "support/pdfread.h"
#include "support/testsupport.h"

#include "erpfixture.h"
#include "reportengine/band.h"
#include "reportengine/report.h"
#include "reports/r08/r08form.h"
#include "reports/r10/r10form.h"
#include "session/dataset.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace
{

// The text pdftotext finds in pdf, laid out as on the page, page after page.
QString pdfText(const QString& pdf)
{
    // Pages are joined with a form feed, so the text of two pages never runs together into one
    // match.
    return testsupport::pdfPagesText(pdf).join(u'\f');
}

// The demo day of the shared test database.
const char* const kDate = "06/05/2024";

// Holds one database copy, settings file and line for the whole suite, while out and err belong to
// the single test. Tests that change the database must therefore work on another copy or through
// changes that end with their connection.
class ReportRunTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A private copy: a run that wrongly wrote over a database file must not break others.
        dir = new QTemporaryDir;
        testdemo::copyTo(dir->filePath("erp"));
        QFile settings(dir->filePath("settings.txt"));
        settings.open(QIODevice::WriteOnly);
        settings.write(testdemo::settings(dir->filePath("erp")));
        settings.close();
        // The scope is local, so it ends before any test runs the tool. The dataset declared after
        // it is destroyed first, as it must be, since it holds a pointer to the scope's
        // connection.
        session::SessionScope scope;
        scope.connect(session::SettingsText::parse(testdemo::settings(dir->filePath("erp"))));
        // Picks the lowest line that has lots on the demo day, so the plain arguments find data.
        // The date bound below, 6 May 2024, must stay the same day as kDate, which is written day
        // first.
        session::DataSet lines(&scope.connection(),
                               "SELECT MIN(OC.ID_LINHA_PRODUCAO) AS LINHA "
                               "FROM VORLA_PEC.LOTE_ABATE L JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC "
                               "ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
                               "WHERE L.DATA = :DATA");
        lines.setParam("DATA", QDate(2024, 5, 6));
        lines.open();
        // Copied into a string of its own, since the dataset it comes from ends with this
        // function.
        line = new QString(lines.field("LINHA").toString());
    }
    static void TearDownTestSuite()
    {
        delete dir;
        delete line;
    }

    QString settingsFile() const { return dir->filePath("settings.txt"); }

    // Arguments for an R08 run. The settings path is at index 1, and tests that need other
    // settings overwrite that element, so the order in argsFor must not change.
    QStringList args(const QString& pdf, const QStringList& extra = {}) const
    {
        return argsFor("R08", pdf, extra);
    }
    QStringList argsFor(const QString& report, const QString& pdf,
                        const QStringList& extra = {}) const
    {
        // The extra options come last, after a complete and valid set, so a refusal in a test is
        // caused by the extra ones alone.
        return QStringList{"--settings", settingsFile(), "--report", report,  "--line",
                           *line,        "--date",       kDate,      "--pdf", pdf} +
               extra;
    }

    // Runs rastro-report in this process; its standard error in err.
    int run(const QStringList& arguments, const reportrun::FormHook& hook = {})
    {
        // Only standard error is captured. The call replaces err, so a message must be checked
        // before the next run.
        testing::internal::CaptureStderr();
        const int code = reportrun::run(arguments, hook);
        err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        return code;
    }

    static QTemporaryDir* dir;
    static QString* line;
    QTemporaryDir out;
    QString err;
};

QTemporaryDir* ReportRunTest::dir = nullptr;
QString* ReportRunTest::line = nullptr;

// A band handler that throws during the generation, in place of the report's own.
void throwDuringGeneration(r08::TF_RMapeamentoCamaraResfriamentoV6& form,
                           std::function<void()> fault)
{
    // A reference, because the handler has to be replaced on the form's own report and not on a
    // copy.
    auto& report = form.report().ppRel;
    // The old handler is copied into the lambda before the new one is assigned. Looking up
    // report.beforePrint from inside would find this same lambda and recurse without end.
    report.beforePrint = [original = report.beforePrint, fault] {
        original();
        fault();
    };
}

TEST_F(ReportRunTest, TheDemoDayIsWritten)
{
    const QString pdf = out.filePath("r08.pdf");
    ASSERT_EQ(run(args(pdf)), reportrun::Written) << err.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST_F(ReportRunTest, AHandlersOwnErrorEndsWithExitOneAndItsText)
{
    const QString pdf = out.filePath("r08.pdf");
    // The hook is given the form before the report is generated, so the handler it installs is in
    // place when the printing starts.
    const int code = run(args(pdf), [](r08::TF_RMapeamentoCamaraResfriamentoV6& form) {
        throwDuringGeneration(form, [] { throw std::runtime_error("falha no manipulador"); });
    });
    // Any exception that does not come from the database counts as a plain failure; the next test
    // but one pairs this with a database error, which has a code of its own.
    EXPECT_EQ(code, reportrun::Failed) << "not a database error";
    EXPECT_TRUE(err.contains("falha no manipulador")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The database refuses the legend keys' inserts, as a full tablespace would.
void refuseLegendKeys(session::DbConnection& connection)
{
    // A TEMP trigger lives in the connection that made it and disappears with it, so the database
    // files the suite shares stay as they were. It stops only inserts of keys 6 and 7; those of
    // other keys go through, and ABORT hands its text back as the statement's error.
    QSqlQuery trigger(connection.database());
    ASSERT_TRUE(trigger.exec(
        "CREATE TEMP TRIGGER legend_full BEFORE INSERT ON CLAUSULA_IN "
        "WHEN NEW.CHAVE IN (6, 7) BEGIN "
        "SELECT RAISE(ABORT, 'ORA-01653: unable to extend table VORLA.CLAUSULA_IN'); END"))
        << trigger.lastError().text().toStdString();
}

TEST_F(ReportRunTest, ADatabaseErrorDuringGenerationEndsWithExitFour)
{
    const QString pdf = out.filePath("r08.pdf");
    const int code = run(args(pdf), [](r08::TF_RMapeamentoCamaraResfriamentoV6& form) {
        // It must be the connection the form's own data uses, since no other connection would see
        // the temporary trigger.
        refuseLegendKeys(*form.data().cds_Relatorio.connection());
    });
    EXPECT_EQ(code, reportrun::DatabaseError);
    EXPECT_TRUE(err.contains("ORA-01653: unable to extend table VORLA.CLAUSULA_IN"))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportRunTest, AnOutputThatCannotBeWrittenEndsWithExitFive)
{
    // A folder separate from out, because the hook deletes it whole.
    QTemporaryDir gone;
    const QString pdf = gone.filePath("r08.pdf");
    // The folder vanishes after the checks, while the report runs.
    const int code =
        run(args(pdf), [&gone](r08::TF_RMapeamentoCamaraResfriamentoV6&) { gone.remove(); });
    // The folder existed when the arguments were checked, so this is not bad input: the failure
    // shows only when the file is written, and the message must name the path.
    EXPECT_EQ(code, reportrun::OutputFailed) << err.toStdString();
    EXPECT_TRUE(err.contains(pdf)) << err.toStdString();
}

// A disk that fills up during the last write of the PDF (the program runs with a file size limit
// just under the PDF's size, the signal that limit raises ignored): exit 5, the reason, and no
// file at all, not a PDF cut off at the limit.
TEST_F(ReportRunTest, APdfCutOffByAFullDiskIsExitFiveAndNoFile)
{
    // A first run without a limit, only to learn how large the PDF is.
    const QString whole = out.filePath("whole.pdf");
    ASSERT_EQ(run(args(whole)), reportrun::Written) << err.toStdString();
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 4096);
    QTemporaryDir full;
    const QString pdf = full.filePath("r08.pdf");
    QProcess tool;
    // With bash -c the first argument after the script becomes $0, here the limit, and the rest
    // become "$@", here the program and its options. The limit counts blocks of 1024 bytes. An
    // ignored signal stays ignored across exec, so the write past the limit returns an error
    // instead of killing the program.
    tool.start("bash", QStringList{"-c", "trap '' XFSZ; ulimit -f \"$0\"; exec \"$@\"",
                                   QString::number((size - 1) / 1024),
                                   testsupport::buildPath("rastro-report")} +
                           args(pdf));
    ASSERT_TRUE(tool.waitForFinished(120000));
    // A normal exit shows that the tool handled the failed write itself and was not ended by the
    // signal.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), reportrun::OutputFailed);
    EXPECT_TRUE(QString::fromLocal8Bit(tool.readAllStandardError()).contains(pdf));
    // Hidden entries are listed too, so a temporary file left beside the target would be noticed.
    EXPECT_EQ(QDir(full.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// The data files hold the rows the pages were made from: every half deleted from the database
// once the pages are made (in the summary's handler, before the data files are written) changes
// neither the CSV nor the workbook, which once read the statements again.
TEST_F(ReportRunTest, DataFilesAreTheRowsPrintedWhateverTheDatabaseDoesAfter)
{
    for (const QString& report : {QStringLiteral("R08"), QStringLiteral("R10")}) {
        SCOPED_TRACE(report.toStdString());
        QTemporaryDir copy;
        const QString erp = copy.filePath("erp");
        // A copy for each report, because the test empties a table that the rest of the suite
        // needs.
        testdemo::copyTo(erp);
        QFile settings(copy.filePath("settings.txt"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(testdemo::settings(erp));
        settings.close();
        // One name gives all three outputs, so the "-printed" and the "-changed" run write files
        // that can be compared pair by pair.
        const auto arguments = [&](const QString& name) {
            return QStringList{"--settings", settings.fileName(),
                               "--report",   report,
                               "--line",     *line,
                               "--date",     kDate,
                               "--pdf",      out.filePath(name + ".pdf"),
                               "--csv",      out.filePath(name + ".csv"),
                               "--xlsx",     out.filePath(name + ".xlsx")};
        };
        // Adds the deletion to the end of the summary band's own handler. The old handler and the
        // folder are captured by value because the new handler runs long after this lambda has
        // returned.
        const auto deleteHalvesAfter = [&](reportengine::Report& template_) {
            reportengine::Band* summary = template_.bandIfAny(reportengine::BandKind::Summary);
            summary->beforePrint = [original = summary->beforePrint, erp] {
                original();
                testsupport::loadInto(erp, {"DELETE FROM VORLA_PEC.REGISTRO_ABATE"});
            };
        };
        testing::internal::CaptureStderr();
        // The untouched run has to come first: the second one leaves the table empty, and there
        // would be no rows to compare with.
        ASSERT_EQ(reportrun::run(arguments(report + "-printed")), reportrun::Written);
        // The two forms are different types with differently named reports, so each needs a hook
        // of its own; the deletion they install is the same.
        const int code = report == QLatin1String("R08")
                             ? reportrun::run(arguments(report + "-changed"),
                                              [&](r08::TF_RMapeamentoCamaraResfriamentoV6& form) {
                                                  deleteHalvesAfter(form.report().ppRel);
                                              })
                             : reportrun::run(arguments(report + "-changed"),
                                              [&](r10::TF_RMapaRegistroPHV6& form) {
                                                  deleteHalvesAfter(form.report().ppRelatorio);
                                              });
        err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        ASSERT_EQ(code, reportrun::Written) << err.toStdString();
        // Without this check the equality below would prove nothing: it would hold just as well if
        // the handler had never run.
        ASSERT_EQ(testsupport::sqliteLines(erp, "SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE"),
                  QStringList{"0"})
            << "the halves are gone from the database";
        QFile printed(out.filePath(report + "-printed.csv"));
        QFile changed(out.filePath(report + "-changed.csv"));
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly) && changed.open(QIODevice::ReadOnly));
        // Kept in a variable because readAll() moves to the end of the file, and the rows are
        // needed twice: for the count and for the comparison.
        const QByteArray rows = printed.readAll();
        // The first table, the half carcasses, up to the empty line before the next one.
        EXPECT_GT(rows.left(rows.indexOf("\r\n\r\n")).count('\n'), 10) << rows.left(300).data();
        EXPECT_EQ(changed.readAll(), rows);
        // Workbooks are compared by the content readXlsx gives back, not byte by byte as the CSV
        // files are.
        EXPECT_EQ(testsupport::readXlsx(out.filePath(report + "-changed.xlsx")),
                  testsupport::readXlsx(out.filePath(report + "-printed.xlsx")));
    }
}

// Killed while it writes the workbook (a kill, Ctrl+C, the terminal closing), the tool dies of
// the signal and leaves neither the workbook nor its hidden temporary file.
TEST(ReportRunSignals, AnInterruptDuringTheWorkbookLeavesNoFile)
{
    // Not part of the fixture: the test needs a database much larger than the demo one, and one
    // database serves all three signals.
    QTemporaryDir dir;
    demodata::DemoOptions options;
    options.date = QDate(2026, 12, 15);
    options.animals = 8000; // a workbook that takes a while to write
    options.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
    const QString erp = dir.filePath("erp");
    const demodata::DemoResult demo = demodata::generateDemoDatabase(erp, options);
    QFile settings(dir.filePath("settings.txt"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(testdemo::settings(erp));
    settings.close();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A new folder for each signal, so a file left by one cannot be mistaken for the temporary
        // file of the next.
        QTemporaryDir out;
        QProcess tool;
        // The tool runs as a process of its own because the signal would otherwise kill the tests.
        // The workbook is the only output asked for, so the hidden file waited for below is the
        // one being written.
        tool.start(testsupport::buildPath("rastro-report"),
                   {"--settings", settings.fileName(), "--report", "R10", "--line",
                    QString::number(demo.demoLineId), "--date", "15/12/2026", "--xlsx",
                    out.filePath("r10.xlsx")});
        ASSERT_TRUE(tool.waitForStarted());
        bool writing = false;
        // Looks every half millisecond for the hidden file, up to 60000 times, or some 30 seconds
        // of sleep. The signal has to arrive while that file exists; sent earlier, there would be
        // nothing to clean up and the test would pass without testing anything.
        for (int i = 0; i < 60000 && !writing && tool.state() == QProcess::Running; ++i) {
            writing =
                !QDir(out.path()).entryList({".r10.xlsx.*"}, QDir::Files | QDir::Hidden).isEmpty();
            if (!writing) {
                QThread::usleep(500);
            }
        }
        ASSERT_TRUE(writing) << "the workbook was never begun";
        ::kill(pid_t(tool.processId()), signal);
        ASSERT_TRUE(tool.waitForFinished(60000));
        // QProcess reports a death by signal as a crash. A tool that caught the signal and then
        // called exit would end normally, and its parent could not tell that it had been
        // interrupted.
        EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }
}

// Dates travel without a time zone. On the day São Paulo's clocks skipped midnight
// (04/11/2018) the report date was bound as the zone's start of that day, 01:00, so that no
// opening matched and both reports said there was nothing to report, and a stored 00:30 read
// as 01:30; on the day Kiritimati skipped whole (31/12/1994) there was no such day at all. Under
// each zone both reports print what they print under UTC, 00:30 as 00:30.
TEST(ReportRunTimeZones, DaysTheLocalZoneSkipsPartOrAllOfPrintAsUnderUtc)
{
    struct Case {
        const char* zone;
        QDate day;
    };
    // In the first zone only the hour after midnight is missing, in the second the whole day, so a
    // conversion to local time fails in a different way in each.
    for (const Case& c : {Case{"America/Sao_Paulo", QDate(2018, 11, 4)},
                          Case{"Pacific/Kiritimati", QDate(1994, 12, 31)}}) {
        SCOPED_TRACE(c.zone);
        QTemporaryDir dir;
        demodata::DemoOptions options;
        options.date = c.day;
        options.animals = demodata::DemoOptions::minAnimals;
        options.chambers = demodata::DemoOptions::minChambers;
        options.rolePassword = QString::fromLatin1(testdemo::kRolePassword);
        const QString erp = dir.filePath("erp");
        const demodata::DemoResult demo = demodata::generateDemoDatabase(erp, options);
        // An opening at half past midnight, a time São Paulo's clocks skipped that day.
        const QString midnight = c.day.toString("yyyy-MM-dd") + " 00:30:00";
        // Changes one opening only, the one with the lowest id, to the text "2018-11-04 00:30:00"
        // in the first case. This goes in after the generator has finished, so the value is stored
        // exactly as written here.
        testsupport::loadInto(erp, {"UPDATE VORLA_PEC.HISTORICO_ABERTURA_CAMARA SET "
                                    "DATA_ABERTURA_CAMARA = '" +
                                    midnight +
                                    "' WHERE "
                                    "ID_HISTORICO_ABERTURA_CAMARA = (SELECT MIN("
                                    "ID_HISTORICO_ABERTURA_CAMARA) FROM "
                                    "VORLA_PEC.HISTORICO_ABERTURA_CAMARA)"});
        QFile settings(dir.filePath("settings.txt"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(testdemo::settings(erp));
        settings.close();
        // Runs one report under one zone and returns the text of its CSV and of its pages. The
        // zone is set in the environment of a child process, which leaves the time zone of the
        // test process alone.
        const auto csv = [&](const QString& report, const QString& zone) {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TZ", zone);
            tool.setProcessEnvironment(env);
            // The slash of a zone name would be taken for a folder, so it becomes a dash:
            // "R08-America-Sao_Paulo". The copy is needed because replace() changes the string it
            // is called on.
            const QString file = dir.filePath(report + '-' + QString(zone).replace('/', '-'));
            tool.start(testsupport::buildPath("rastro-report"),
                       {"--settings", settings.fileName(), "--report", report, "--line",
                        QString::number(demo.demoLineId), "--date", c.day.toString("dd/MM/yyyy"),
                        "--csv", file + ".csv", "--pdf", file + ".pdf"});
            EXPECT_TRUE(tool.waitForFinished(120000));
            EXPECT_EQ(tool.exitCode(), 0) << report.toStdString() << " under " << zone.toStdString()
                                          << ": " << tool.readAllStandardError().toStdString();
            return std::pair{testsupport::readText(file + ".csv"), pdfText(file + ".pdf")};
        };
        for (const QString& report : {QStringLiteral("R08"), QStringLiteral("R10")}) {
            // The run under UTC, which skips no time, is the reference for the run under the zone.
            const auto [utcRows, utcPages] = csv(report, "UTC");
            const auto [rows, pages] = csv(report, QString::fromLatin1(c.zone));
            // Guards the comparison below: two reports that both found nothing would be equal as
            // well.
            EXPECT_GT(rows.count('\n'), 5) << report.toStdString();
            EXPECT_EQ(rows, utcRows) << report.toStdString();
            // The rows must match exactly, while for the pages it is enough that the day appears
            // equally often.
            EXPECT_EQ(pages.count(c.day.toString("dd/MM/yyyy")),
                      utcPages.count(c.day.toString("dd/MM/yyyy")))
                << report.toStdString();
            // Only the R10 report is checked for the opening time itself, in its rows and after
            // "Abertura: " on its pages. A shift by the skipped hour would show 01:30:00 instead.
            if (report == QLatin1String("R10")) {
                const QString opened = c.day.toString("dd/MM/yyyy") + " 00:30:00";
                EXPECT_TRUE(rows.contains(opened)) << rows.left(600).toStdString();
                EXPECT_TRUE(pages.contains("Abertura: " + opened))
                    << pages.left(1500).toStdString();
            }
        }
    }
}

// A connect string as the server name: the refusal on standard error names the user and the
// service but never the password, or part of it.
TEST_F(ReportRunTest, ConnectStringPasswordsNeverReachStandardError)
{
    // The three forms are a quoted password with a blank, a bare one without a service, and a
    // quoted one that contains the same @ that separates the service.
    for (const QByteArray& name :
         {QByteArray("QUALIDADE/\"s3 cr3t\"@ORCL"), QByteArray("QUALIDADE/s3cr3t"),
          QByteArray("QUALIDADE/\"p@ss word\"@ORCL")}) {
        SCOPED_TRACE(name.constData());
        QFile settings(out.filePath("oracle.txt"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(testdemo::settings(QString(), "SERVER NAME=" + name + "\r\n"));
        settings.close();
        QStringList arguments = args(out.filePath("r08.pdf"));
        // Index 1 is the value of "--settings" in the list args() builds.
        arguments[1] = settings.fileName();
        // The code is that of bad input and not of a database error, although the settings name a
        // user, a password and in two cases a service.
        EXPECT_EQ(run(arguments), reportrun::BadInput) << err.toStdString();
        EXPECT_TRUE(err.contains("QUALIDADE/***")) << err.toStdString();
        // Looks for pieces as well as whole words, because a mask that stops too early leaves a
        // tail: cutting "p@ss word" at its first @ would let "ss word" through.
        for (const char* secret : {"s3", "cr3t", "p@ss", "ss word"}) {
            EXPECT_FALSE(err.contains(QString::fromLatin1(secret))) << err.toStdString();
        }
    }
}

TEST_F(ReportRunTest, EachWayOfEndingHasItsExitCode)
{
    struct Case {
        const char* name;
        QStringList extra;
        int code;
        const char* stderrHas;
    };
    // Covers three kinds of ending: valid filters that match nothing, list values that are not
    // numbers, and command lines that cannot be parsed. Each also gives a piece of the message, so
    // that a run refused for another reason with the same code does not pass.
    const QList<Case> cases = {
        {"no data for the lists",
         {"--destinos", "XX"},
         reportrun::NoData,
         "Nenhum Mapeamento Encontrado Nesta Data! "},
        {"a lot line that is no number",
         {"--lotes", "1,x"},
         reportrun::BadInput,
         "'x' is not a valid integer value"},
        {"a chamber line that is no number",
         {"--camaras", "1a"},
         reportrun::BadInput,
         "'1a' is not a valid integer value"},
        {"an unknown option", {"--bogus", "1"}, reportrun::BadInput, "bogus"},
        {"an option given twice",
         {"--lotes", "1", "--lotes", "2"},
         reportrun::BadInput,
         "more than once"},
        {"an option without its value", {"--lotes"}, reportrun::BadInput, "lotes"},
        {"a stray argument", {"extra"}, reportrun::BadInput, "extra"},
        {"on/off taking anything else", {"--assinaturas", "sim"}, reportrun::BadInput, "sim"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.filePath("r08.pdf");
        EXPECT_EQ(run(args(pdf, c.extra)), c.code) << c.name << ": " << err.toStdString();
        // The message must quote the offending value or option, which is what tells the user which
        // argument to correct.
        EXPECT_TRUE(err.contains(c.stderrHas)) << c.name << ": " << err.toStdString();
        // Each case uses the same PDF name, so the file must be absent after every one of them.
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
    }
    // Written out in full because args() already contains a "--line", and giving an option twice
    // is an error of its own that would hide the one tested here.
    EXPECT_EQ(run(QStringList{"--settings", settingsFile(), "--report", "R08", "--line", "999",
                              "--date", kDate, "--pdf", out.filePath("r08.pdf")}),
              reportrun::BadInput);
    EXPECT_TRUE(err.contains("unknown production line '999'")) << err.toStdString();
}

// A run writes at least one file, and the PDF's own options need the PDF: each refused before
// any work, so the data file the run names is not written either.
TEST_F(ReportRunTest, OutputOptionsWithoutTheirPdfAreRefusedBeforeAnyWork)
{
    // A valid output that two of the cases name. Its absence afterwards shows that the options are
    // checked together before the first file is written.
    const QString csv = out.filePath("r08.csv");
    struct Case {
        const char* name;
        QStringList outputs;
        const char* stderrHas;
    };
    const Case cases[] = {
        {"no output at all", {}, "--pdf is required (or --csv or --xlsx)"},
        {"an empty PDF name", {"--pdf", ""}, "--pdf is required (or --csv or --xlsx)"},
        {"the archive copy without a PDF", {"--csv", csv, "--pdfa"}, "--pdfa needs --pdf"},
        {"attached rows without a PDF",
         {"--csv", csv, "--attach-rows"},
         "--attach-rows needs --pdf"},
    };
    for (const Case& c : cases) {
        // Built by hand because args() always adds a "--pdf", the very option that has to be
        // missing or empty here.
        const QStringList arguments{"--settings", settingsFile(), "--report", "R08",
                                    "--line",     *line,          "--date",   kDate};
        EXPECT_EQ(run(arguments + c.outputs), reportrun::BadInput) << c.name;
        EXPECT_TRUE(err.contains(c.stderrHas)) << c.name << ": " << err.toStdString();
        EXPECT_FALSE(QFile::exists(csv)) << c.name;
    }
}

// Each option belongs to one report: the other's is refused, not silently dropped; R10's
// form ends each run as R08's does.
TEST_F(ReportRunTest, R10EndsEachWayWithItsExitCodeAndRefusesR08sOptions)
{
    // The report is part of the case because the refusals go both ways: options of R08 given to
    // R10, and the situation of R10 given to R08.
    struct Case {
        const char* name;
        const char* report;
        QStringList extra;
        int code;
        const char* stderrHas;
    };
    // The situation is accepted only as exactly 0, 1 or 2: a caption, a leading blank, an empty
    // text and 3 are each refused. In "3,,1a" the message names '1a', not the empty element before
    // it. Lists that are valid but match nothing end with the code for no data instead.
    const QList<Case> cases = {
        {"R08's columns option for R10",
         "R10",
         {"--conforme-para", "on"},
         reportrun::BadInput,
         "--conforme-para is an option of R08, not of R10"},
        {"R08's signatures option for R10",
         "R10",
         {"--assinaturas", "off"},
         reportrun::BadInput,
         "--assinaturas is an option of R08, not of R10"},
        {"R10's situation for R08",
         "R08",
         {"--situacao", "1"},
         reportrun::BadInput,
         "--situacao is an option of R10, not of R08"},
        {"a situation past the last",
         "R10",
         {"--situacao", "3"},
         reportrun::BadInput,
         "--situacao takes 0, 1 or 2, not '3'"},
        {"a situation by its caption",
         "R10",
         {"--situacao", "Todas"},
         reportrun::BadInput,
         "not 'Todas'"},
        {"a situation with a blank", "R10", {"--situacao", " 1"}, reportrun::BadInput, "not ' 1'"},
        {"an empty situation", "R10", {"--situacao", ""}, reportrun::BadInput, "not ''"},
        {"a situation given twice",
         "R10",
         {"--situacao", "1", "--situacao", "2"},
         reportrun::BadInput,
         "more than once"},
        {"a lot line that is no number",
         "R10",
         {"--lotes", "1,x"},
         reportrun::BadInput,
         "'x' is not a valid integer value"},
        {"a chamber line that is no number",
         "R10",
         {"--camaras", "3,,1a"},
         reportrun::BadInput,
         "'1a' is not a valid integer value"},
        {"no data for the lists",
         "R10",
         {"--destinos", "XX"},
         reportrun::NoData,
         "Nenhum Registro de pH Encontrado Nesta Data!"},
        {"a chamber without halves, situation 0",
         "R10",
         {"--camaras", "999", "--situacao", "0"},
         reportrun::NoData,
         "Nenhum Registro de pH Encontrado Nesta Data!"},
        {"a report the tool does not run", "R09", {}, reportrun::BadInput, "unknown report 'R09'"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.filePath("r10.pdf");
        EXPECT_EQ(run(argsFor(c.report, pdf, c.extra)), c.code)
            << c.name << ": " << err.toStdString();
        // The expected texts are UTF-8 in this source, while err has already been decoded, so they
        // are converted before the search.
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.stderrHas)))
            << c.name << ": " << err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
    }
    // As for R08, the arguments are written out so that "--line" appears once only.
    EXPECT_EQ(run(QStringList{"--settings", settingsFile(), "--report", "R10", "--line", "999",
                              "--date", kDate, "--pdf", out.filePath("r10.pdf")}),
              reportrun::BadInput);
    EXPECT_TRUE(err.contains("unknown production line '999'")) << err.toStdString();
}

// The demo day as R10, once per situation: the header names the situation chosen, "Todas"
// when none is given.
TEST_F(ReportRunTest, R10WritesTheDemoDayUnderTheSituationChosen)
{
    struct Case {
        QStringList extra;
        const char* situacao;
    };
    // The first and the last case must print the same caption: giving no situation means the same
    // as giving 2.
    const Case cases[] = {
        {{}, "Todas"},
        {{"--situacao", "0"}, "Conforme"},
        {{"--situacao", "1"}, "Não Conforme"},
        {{"--situacao", "2"}, "Todas"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.filePath("r10.pdf");
        ASSERT_EQ(run(argsFor("R10", pdf, c.extra)), reportrun::Written)
            << c.situacao << ": " << err.toStdString();
        QFile written(pdf);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.read(5) == "%PDF-");
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("Registro de pH em Meias Carcaças")) << text.toStdString();
        // The caption has to follow the header's label directly and end at a blank or at the end
        // of the text. "Conforme" therefore does not match a page that says "Não Conforme".
        const QRegularExpression situation(
            QStringLiteral("Situação:\\s+%1(\\s|$)").arg(QString::fromUtf8(c.situacao)));
        EXPECT_TRUE(text.contains(situation)) << c.situacao << "\n" << text.toStdString();
        // Removed so that the next case cannot pass by reading the file of the one before.
        QFile::remove(pdf);
    }
}

TEST_F(ReportRunTest, SettingsThatCannotWorkEndWithExitTwoAndARefusedLoginWithFour)
{
    const QString folder = dir->filePath("erp");
    struct Case {
        const char* name;
        QByteArray settings;
        int code;
    };
    // The first two settings are refused for what they contain, before a login, and count as bad
    // input. The wrong password looks valid and fails only when the database refuses it, so it
    // gets the database code.
    const QList<Case> cases = {
        {"a role password that cannot be spliced",
         testdemo::settings(folder, "ROLE PASSWORD=a b\r\n"), reportrun::BadInput},
        {"an empty SERVER NAME", testdemo::settings(folder, "SERVER NAME=\r\n"),
         reportrun::BadInput},
        {"a wrong password", testdemo::settings(folder, "PASSWORD=errada\r\n"),
         reportrun::DatabaseError},
    };
    for (const Case& c : cases) {
        QFile file(out.filePath("settings.txt"));
        // The same file is written again for each case; truncating it keeps no rest of a longer
        // text from the case before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settings);
        file.close();
        QStringList a = args(out.filePath("r08.pdf"));
        a[1] = file.fileName();
        EXPECT_EQ(run(a), c.code) << c.name << ": " << err.toStdString();
        EXPECT_FALSE(QFile::exists(out.filePath("r08.pdf"))) << c.name;
    }
    QStringList a = args(out.filePath("r08.pdf"));
    // This file was never created: settings that cannot be read count as bad input, like settings
    // with bad content.
    a[1] = out.filePath("missing.txt");
    EXPECT_EQ(run(a), reportrun::BadInput);
}

// Gives the hex hash of a file's content, or an empty array if it cannot be opened. The file is
// read through the device in pieces, not loaded whole.
QByteArray sha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

// What a path is now: its type and inode, and for a regular file its content's hash.
QString fingerprint(const QString& path)
{
    struct stat st {
    };
    // lstat describes a link itself rather than its target, so a link replaced by an ordinary file
    // shows up as a change of type.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return QStringLiteral("missing");
    }
    // The mode is printed in octal and includes the type: a regular file with rights 0600 gives
    // 100600. The inode reveals a file that was replaced by another with the same content.
    QString print = QStringLiteral("mode %1 inode %2 rdev %3")
                        .arg(st.st_mode, 0, 8)
                        .arg(st.st_ino)
                        .arg(st.st_rdev);
    // Only regular files are read. Opening the FIFO for reading would block until something opened
    // it for writing.
    if (S_ISREG(st.st_mode)) {
        print += QStringLiteral(" sha256 ") + QString::fromLatin1(sha256(path));
    }
    return print;
}

TEST_F(ReportRunTest, AnOutputThatWouldDestroySomethingIsRefusedAndLeftUntouched)
{
    const QString db = dir->filePath("erp/VORLA_PEC.db");
    ASSERT_TRUE(QFile::exists(db));
    const QString fifo = out.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = out.filePath("link.pdf");
    ASSERT_TRUE(QFile::link(db, link));
    // A hard link is an ordinary directory entry with the same inode as the system file. No path
    // leads from one to the other, so comparing resolved names would not recognise it.
    const QString hardLink = out.filePath("hard.pdf");
    ASSERT_EQ(::link(QFile::encodeName(dir->filePath("erp/SYS.db")).constData(),
                     QFile::encodeName(hardLink).constData()),
              0);
    // A device of our own, made like /dev/null: the real one is never put at risk.
    const QString device = out.filePath("null");
    // Making a device node needs a privilege that an ordinary user lacks. If it fails, the other
    // cases still run and only this one is left out.
    const bool haveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const QString cwd = QDir::currentPath();
    // The relative names in the cases are meant from inside the database folder. The working
    // directory belongs to the whole process, so it is restored after the loop, before the tests
    // that follow.
    ASSERT_TRUE(QDir::setCurrent(dir->filePath("erp")));
    struct Case {
        const char* name;
        QString pdf;
        const char* says;
    };
    QList<Case> cases = {
        {"a database file", db, "an input of this run"},
        {"a database file by a relative path", "VORLA_PEC.db", "an input of this run"},
        {"a database file by a roundabout relative path", "../erp/./VORLA_FIS.db",
         "an input of this run"},
        {"a link to a database file", link, "an input of this run"},
        {"a second name (hard link) of the system file", hardLink, "an input of this run"},
        {"the settings file", settingsFile(), "an input of this run"},
        {"a folder", out.path(), "is a folder"},
        {"a FIFO", fifo, "not a regular file"},
    };
    if (haveDevice) {
        cases.append({"a device", device, "not a regular file"});
    }
    for (const Case& c : cases) {
        const QString before = fingerprint(c.pdf);
        // The database is fingerprinted apart from the output: for the link, the first fingerprint
        // describes the link alone and would miss a change to the file behind it.
        const QString databaseBefore = fingerprint(db);
        EXPECT_EQ(run(args(c.pdf)), reportrun::BadInput) << c.name;
        EXPECT_TRUE(err.contains(c.says)) << c.name << ": " << err.toStdString();
        EXPECT_EQ(fingerprint(c.pdf).toStdString(), before.toStdString())
            << c.name << " was changed";
        EXPECT_EQ(fingerprint(db).toStdString(), databaseBefore.toStdString()) << c.name;
    }
    QDir::setCurrent(cwd);
    if (!haveDevice) {
        // Comes last because it leaves the test at once; by now the cases that need no device have
        // all been run and checked.
        GTEST_SKIP() << "the device case needs the right to make a device node";
    }
}

// The archive copy: PDF/A-1b as poppler reads it, with every font embedded and the XMP naming
// the conformance, the report, its line and its date; the plain PDF claims no conformance.
TEST_F(ReportRunTest, PdfaIsDeclaredInItsMetadataAndEmbedsEveryFont)
{
    // Runs one poppler program and returns what it printed; a program that hangs for a minute or
    // ends with an error fails the test under its name.
    const auto poppler = [](const QString& tool, const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << tool.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    struct Case {
        const char* name;
        QStringList extra;
        bool pdfa;
    };
    const Case cases[] = {{"R08 for the archive", {"--pdfa"}, true},
                          {"R10 for the archive", {"--pdfa"}, true},
                          {"R08 plain", {}, false}};
    for (const Case& c : cases) {
        // The first three letters of the case's name are the report, and the whole name gives the
        // file: "R08 for the archive" is written to "R08-for-the-archive.pdf". A new case must
        // keep to this form.
        const QString report = QString::fromLatin1(c.name).left(3);
        const QString pdf = out.filePath(QString::fromLatin1(c.name).replace(' ', '-') + ".pdf");
        ASSERT_EQ(run(argsFor(report, pdf, c.extra)), reportrun::Written) << err.toStdString();
        const QString meta = poppler("pdfinfo", {"-meta", pdf});
        const QString info = poppler("pdfinfo", {pdf});
        // XMP may hold a property as an element or as an attribute, so the pattern accepts the
        // value after ">" as well as after an equals sign with either kind of quote.
        const QRegularExpression part("pdfaid:part(>|=\"|=')1");
        const QRegularExpression conformance("pdfaid:conformance(>|=\"|=')B");
        // The match is compared with the flag, so the plain PDF fails if it claims a conformance
        // and the archive copies fail if they do not.
        EXPECT_EQ(part.match(meta).hasMatch(), c.pdfa) << c.name << "\n" << meta.toStdString();
        EXPECT_EQ(conformance.match(meta).hasMatch(), c.pdfa) << c.name;
        if (c.pdfa) {
            // The title names the report, the line and the date, in the XMP and the info.
            for (const QString& where : {meta, info}) {
                EXPECT_TRUE(where.contains(report + " - ")) << c.name << where.toStdString();
                EXPECT_TRUE(where.contains("Linha ")) << c.name;
                EXPECT_TRUE(where.contains(kDate)) << c.name << where.toStdString();
            }
            // PDF/A-1 is based on PDF 1.4, so the archive copy has to declare that version.
            EXPECT_TRUE(info.contains(QRegularExpression("PDF version:\\s+1\\.4"))) << c.name;
        }
        // pdffonts: two heading lines, then a font a line ending in emb sub uni and the object.
        const QStringList fonts = poppler("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(fonts.isEmpty()) << c.name;
        for (const QString& font : fonts) {
            const QStringList cols = font.split(' ', Qt::SkipEmptyParts);
            // Keeps the index below in range: with fewer than five columns size - 5 would be
            // negative.
            ASSERT_GE(cols.size(), 5) << font.toStdString();
            // Taken from the end of the line because names of font types can contain blanks, which
            // shift the columns counted from the start.
            EXPECT_EQ(cols[cols.size() - 5], "yes")
                << c.name << ": not embedded: " << font.toStdString();
        }
    }
}

// The real program: --help is not an error.
TEST(ReportRunProgram, HelpPrintsTheUsageAndExitsZero)
{
    QProcess tool;
    // Started as a program, not through reportrun::run, so that the exit code and the standard
    // output are those a shell would see.
    tool.start(testsupport::buildPath("rastro-report"), {"--help"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(tool.readAllStandardOutput());
    // Samples the options of both reports, the outputs and the table of exit codes; "  5  " with
    // its blanks matches the number in a column rather than a 5 inside some other text.
    for (const char* text : {"--settings", "--pdf", "--pdfa", "--csv", "--xlsx", "--conforme-para",
                             "--situacao", "R10", "Exit codes", "  5  "}) {
        EXPECT_TRUE(help.contains(text)) << text << " missing from:\n" << help.toStdString();
    }
}

} // namespace
