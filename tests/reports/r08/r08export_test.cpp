// R08's rows for spreadsheets, written by rastro-report and read back by openpyxl (a reader
// that is not ours), compared with counts taken straight from the demo tables.
#include "reportrun.h"

#include "demodb.h"
#include "erpdb/embeddeddb.h"
#include "erpfixture.h"
#include "forms/previewwindow.h"
#include "forms/printertarget.h"
#include "r08expected.h"
#include "reports/r08/r08form.h"
#include "support/plantdayrun.h"
#include "support/testsupport.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

using testsupport::captions;

class R08Export : public testsupport::PlantDayRun
{
protected:
    int run(const QStringList& extra, const reportrun::FormHook& beforePrint = {})
    {
        return runReport("R08", extra, beforePrint);
    }

    // Runs the tool with extra, and before it prints clicks "&Visualiza": script gets the preview
    // once its pages are made and the export is offered, which is closed after it however the
    // script ends. False when no preview opened or the tool did not end with Written.
    bool runWithPreview(const QStringList& extra,
                        const std::function<void(forms::TCF_Preview7&)>& script)
    {
        bool previewed = false;
        const auto drivePreview = [&] {
            auto* preview = qobject_cast<forms::TCF_Preview7*>(QApplication::activeModalWidget());
            ASSERT_TRUE(preview);
            previewed = true;
            // Closed however the script ends, so that a failure cannot leave the run waiting.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(
                preview, [](QWidget* w) { w->close(); });
            preview->activateWindow(); // the page box's first focus makes the pages
            ASSERT_TRUE(eventually([&] { return preview->document().isComplete(); }));
            ASSERT_TRUE(preview->B_ExportarDados->isVisible());
            ASSERT_TRUE(eventually([&] { return preview->B_ExportarDados->isEnabled(); }));
            script(*preview);
        };
        const int code = run(extra, [&](r08::TF_RMapeamentoCamaraResfriamentoV6& form) {
            QTimer::singleShot(0, drivePreview);
            form.B_Visualiza->click();
        });
        EXPECT_EQ(code, reportrun::Written) << err.toStdString();
        return previewed && code == reportrun::Written;
    }
};

// The chamber opened twice on the demo day has two main rows; its halves are listed once, as
// the report prints them.
TEST_F(R08Export, TheWorkbookListsEveryHalfOnceAndTheSummaryAddsUpToThem)
{
    const QString xlsx = dir->filePath("r08.xlsx");
    ASSERT_EQ(run({"--xlsx", xlsx}), reportrun::Written) << err.toStdString();
    EXPECT_EQ(out.trimmed(), xlsx) << "only the workbook was asked for";
    const QMap<QString, int> expected = r08expected::halvesPerChamber();
    ASSERT_FALSE(expected.isEmpty());

    const QJsonObject book = testsupport::readXlsx(xlsx);
    EXPECT_EQ(book.keys(), (QStringList{"Meias-carcaças", "Resumo"}));
    const QJsonArray halves = book["Meias-carcaças"].toArray();
    ASSERT_GT(halves.size(), 1);
    EXPECT_EQ(captions(halves),
              (QStringList{"Câmara", "Data Fechamento", "Lote", "Seq.", "Banda", "Habilitação",
                           "SISBOV", "Motivo Desclassificação", "Conforme Para"}));
    QMap<QString, int> listed;
    QSet<QString> halvesSeen;
    int closedDates = 0;
    for (int r = 1; r < halves.size(); ++r) {
        const QJsonArray row = halves[r].toArray();
        const QString camara = row[0].toObject()["v"].toString();
        ++listed[camara];
        halvesSeen << camara + u'|' + row[2].toObject()["v"].toVariant().toString() + u'|' +
                          row[3].toObject()["v"].toVariant().toString() + u'|' +
                          row[4].toObject()["v"].toVariant().toString();
        // A chamber still open has no closing date: an empty cell.
        const QString closed = row[1].toObject()["t"].toString();
        closedDates += closed == "datetime";
        EXPECT_TRUE(closed == "datetime" || closed == "NoneType") << "row " << r;
        EXPECT_EQ(row[2].toObject()["t"].toString(), "int") << "row " << r;
        EXPECT_EQ(row[3].toObject()["t"].toString(), "int") << "row " << r;
    }
    EXPECT_GT(closedDates, 0);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(halvesSeen.size(), halves.size() - 1) << "a half is listed twice";

    const QJsonArray summary = book["Resumo"].toArray();
    ASSERT_GT(summary.size(), 1);
    EXPECT_EQ(captions(summary),
              (QStringList{"Câmara", "Habilitação", "Conforme Para", "Motivo Desclassificação",
                           "Total", "Desclassificadas Abate", "Habilitadas p/ Exportação"}));
    QMap<QString, int> summed;
    for (int r = 1; r < summary.size(); ++r) {
        const QJsonArray row = summary[r].toArray();
        for (int c = 4; c < 7; ++c) {
            EXPECT_EQ(row[c].toObject()["t"].toString(), "int") << "row " << r << " col " << c;
        }
        const int total = row[4].toObject()["v"].toInt();
        EXPECT_EQ(total, row[5].toObject()["v"].toInt() + row[6].toObject()["v"].toInt());
        summed[row[0].toObject()["v"].toString()] += total;
    }
    EXPECT_EQ(summed, expected);
}

// The CSV holds the same rows, for a pt_BR spreadsheet; without "Conforme Para" on the report
// the column is left out of both tables.
TEST_F(R08Export, TheCsvHoldsTheSameRowsAndFollowsTheConformeParaChoice)
{
    const QString csv = dir->filePath("r08.csv");
    const QString pdf = dir->filePath("r08.pdf");
    ASSERT_EQ(run({"--csv", csv, "--pdf", pdf, "--conforme-para", "off"}), reportrun::Written)
        << err.toStdString();
    EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts), (QStringList{pdf, csv}));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte order mark";
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], "Câmara;Data Fechamento;Lote;Seq.;Banda;Habilitação;SISBOV;"
                        "Motivo Desclassificação");
    QMap<QString, int> listed;
    int l = 1;
    for (; l < lines.size() && !lines[l].isEmpty(); ++l) {
        const QStringList fields = lines[l].split(';');
        ASSERT_EQ(fields.size(), 8) << lines[l].toStdString();
        EXPECT_TRUE(fields[1].isEmpty() ||
                    QDateTime::fromString(fields[1], "dd/MM/yyyy HH:mm:ss").isValid() ||
                    QDate::fromString(fields[1], "dd/MM/yyyy").isValid())
            << fields[1].toStdString();
        ++listed[fields[0]];
    }
    EXPECT_EQ(listed, r08expected::halvesPerChamber());
    ASSERT_LT(l + 2, lines.size());
    EXPECT_EQ(lines[l + 1], "Resumo");
    EXPECT_EQ(lines[l + 2], "Câmara;Habilitação;Motivo Desclassificação;Total;"
                            "Desclassificadas Abate;Habilitadas p/ Exportação");
}

// A pt_BR spreadsheet must neither run nor convert what the CSV holds: the SISBOV and the list
// of reason codes ("9,16" would become the number 9.16) are quoted text in every row.
TEST_F(R08Export, IdentifiersAreQuotedTextInTheCsv)
{
    const QString csv = dir->filePath("r08-ids.csv");
    ASSERT_EQ(run({"--csv", csv}), reportrun::Written) << err.toStdString();
    const QStringList lines = testsupport::readText(csv).split("\r\n");
    ASSERT_EQ(lines[0].split(';').mid(6, 2), (QStringList{"SISBOV", "Motivo Desclassificação"}));
    int rows = 0;
    for (int l = 1; l < lines.size() && !lines[l].isEmpty(); ++l, ++rows) {
        const QStringList fields = lines[l].split(';');
        ASSERT_GE(fields.size(), 8) << lines[l].toStdString();
        for (const int c : {6, 7}) {
            EXPECT_TRUE(fields[c].startsWith('"') && fields[c].endsWith('"') &&
                        fields[c].size() >= 2)
                << "row " << l << ": " << lines[l].toStdString();
        }
    }
    EXPECT_GT(rows, 0);
}

// Answers the next save dialog as a user would: picks the file type, gives the name, clicks
// Save. The file the dialog proposed goes to proposed.
void answerSaveDialog(int filter, const QString& name, QString* proposed = nullptr)
{
    QTimer::singleShot(0, [filter, name, proposed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no save dialog for " << name.toStdString();
            return;
        }
        if (proposed) {
            *proposed = dialog->selectedFiles().value(0);
        }
        // The type is chosen with the keyboard, as a user would: the dialog hears of it.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        if (!types || types->currentIndex() > filter) {
            ADD_FAILURE() << "the save dialog's file types are not as expected";
            dialog->reject();
            return;
        }
        while (types->currentIndex() < filter) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        // Typed names open the completer's pop-up, which would take the click on Save.
        dialog->selectFile(name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!save) {
            ADD_FAILURE() << "the save dialog has no Save button";
            dialog->reject();
            return;
        }
        QTest::mouseClick(save, Qt::LeftButton);
    });
}

// Answers the next save dialog as answerSaveDialog does, and "Yes" to its question whether to
// replace the file that is there.
void answerSaveDialogReplacing(int filter, const QString& name)
{
    answerSaveDialog(filter, name);
    struct Replace {
        static void next(int tries)
        {
            QTimer::singleShot(10, [tries] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    box->button(QMessageBox::Yes)->click();
                } else if (tries > 0) {
                    next(tries - 1);
                }
            });
        }
    };
    Replace::next(500);
}

// What the preview's buttons write: the workbook and CSV hold the rows that rastro-report
// writes for the same run (checked against the tables above), and the saved PDF/A carries the
// report, line and date in its metadata. A name without an extension takes the filter's; one
// with ours keeps its format whatever the filter.
TEST_F(R08Export, ThePreviewExportsTheToolsRowsAndSavesAnArchivalPdf)
{
    const QString tool = dir->filePath("tool.xlsx");
    const QString book = dir->filePath("preview");
    const QString csv = dir->filePath("preview.csv");
    const QString csvByFilter = dir->filePath("by-filter");
    const QString pdf = dir->filePath("archive");
    QString proposedBook, proposedPdf;
    ASSERT_TRUE(runWithPreview({"--xlsx", tool}, [&](forms::TCF_Preview7& preview) {
        answerSaveDialog(0, book, &proposedBook);
        preview.B_ExportarDados->click();
        answerSaveDialog(0, csv);
        preview.B_ExportarDados->click();
        answerSaveDialog(1, csvByFilter);
        preview.B_ExportarDados->click();
        answerSaveDialog(1, pdf, &proposedPdf);
        preview.B_SalvarPdf->click();
    }));
    // The names proposed say what the files are, in the user's documents.
    const QDir documents(forms::documentsFolder());
    EXPECT_EQ(proposedBook, documents.filePath("R08 - Linha 1 - 15-12-2026.xlsx"));
    EXPECT_EQ(proposedPdf, documents.filePath("R08 - Linha 1 - 15-12-2026.pdf"));
    // No message was shown (the offscreen platform's notices aside).
    const QStringList shown = err.split('\n', Qt::SkipEmptyParts)
                                  .filter(QRegularExpression("^(?!This plugin does not support)"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    ASSERT_TRUE(QFile::exists(book + ".xlsx"));
    const QJsonObject fromPreview = testsupport::readXlsx(book + ".xlsx");
    EXPECT_EQ(fromPreview, testsupport::readXlsx(tool));
    QMap<QString, int> listed;
    const QJsonArray halves = fromPreview["Meias-carcaças"].toArray();
    for (int r = 1; r < halves.size(); ++r) {
        ++listed[halves[r].toArray()[0].toObject()["v"].toString()];
    }
    EXPECT_EQ(listed, r08expected::halvesPerChamber());

    QFile byFilter(csvByFilter + ".csv");
    ASSERT_TRUE(byFilter.open(QIODevice::ReadOnly));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(byFilter.readAll(), bytes);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a CSV, not a workbook";
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).count("\r\n"),
              halves.size() + 2 + fromPreview["Resumo"].toArray().size())
        << "the list, an empty line, the summary's name and the summary";

    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {"-meta", pdf + ".pdf"});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    const QString meta = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(meta.contains(QRegularExpression("pdfaid:part(>|=\"|=')1"))) << meta.toStdString();
    EXPECT_TRUE(meta.contains("R08 - Mapeamento de Câmaras de Resfriamento - Linha "));
    EXPECT_TRUE(meta.contains(demo.demoDate.toString("dd/MM/yyyy"))) << meta.toStdString();
}

// A disk that fills up while the preview saves or exports (the process's files cannot grow past
// 16 KiB meanwhile, the signal that limit raises ignored): each file is refused with a message
// that says why, and none is left behind, not one cut off at the limit.
TEST_F(R08Export, ThePreviewSaysSoWhenAFullDiskCutsAFileShortAndLeavesNone)
{
    QTemporaryDir full;
    ASSERT_TRUE(runWithPreview({"--csv", dir->filePath("full-disk-tool.csv")},
                               [&](forms::TCF_Preview7& preview) {
                                   struct rlimit before {
                                   };
                                   ::getrlimit(RLIMIT_FSIZE, &before);
                                   const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
                                   const struct rlimit room = {16 * 1024, before.rlim_max};
                                   ::setrlimit(RLIMIT_FSIZE, &room);
                                   answerSaveDialog(0, full.filePath("book"));
                                   preview.B_ExportarDados->click();
                                   answerSaveDialog(1, full.filePath("rows"));
                                   preview.B_ExportarDados->click();
                                   answerSaveDialog(0, full.filePath("report"));
                                   preview.B_SalvarPdf->click();
                                   ::setrlimit(RLIMIT_FSIZE, &before);
                                   ::signal(SIGXFSZ, oldHandler);
                               }));
    for (const char* name : {"book.xlsx", "rows.csv", "report.pdf"}) {
        EXPECT_TRUE(err.contains("Não foi possível gravar " + full.filePath(name)))
            << name << "\n"
            << err.toStdString();
    }
    EXPECT_EQ(QDir(full.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// R10 exports its rows too (its own tests check them); with nothing to report it writes no file.
TEST_F(R08Export, DataFilesNeedNoPdfAndAreNotWrittenWhenRefusedOrEmpty)
{
    struct Case {
        const char* name;
        QStringList args;
        int code;
    };
    const QString file = dir->filePath("x.csv");
    const Case cases[] = {
        {"no output at all", {}, reportrun::BadInput},
        {"R10 with nothing to report", {"--csv", file, "--destinos", "XX"}, reportrun::NoData},
        {"a folder as the workbook", {"--xlsx", dir->path()}, reportrun::BadInput},
        {"PDF/A without a PDF", {"--csv", file, "--pdfa"}, reportrun::BadInput},
        // The last file written would replace the other, both reported as written.
        {"the CSV and the workbook in one file",
         {"--csv", file, "--xlsx", dir->path() + "/./x.csv"},
         reportrun::BadInput},
        {"the PDF and the CSV in one file", {"--pdf", file, "--csv", file}, reportrun::BadInput},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        if (QLatin1String(c.name) == QLatin1String("R10 with nothing to report")) {
            const QStringList base = {"--settings", testdemo::plantDaySettingsFile(),
                                      "--report",   "R10",
                                      "--line",     QString::number(demo.demoLineId),
                                      "--date",     demo.demoDate.toString("dd/MM/yyyy")};
            testing::internal::CaptureStderr();
            EXPECT_EQ(reportrun::run(base + args), c.code) << c.name;
            testing::internal::GetCapturedStderr();
        } else {
            EXPECT_EQ(run(args), c.code) << c.name << ": " << err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(file));
}

// The preview's "Salvar" and "Exportar" refuse the files rastro-report refuses, each with a
// message that says why: a file the run reads (the database), a device, a link to nothing. The
// refused files are left as they were. (A FIFO stands for the devices: the save dialog does not
// list those.)
TEST_F(R08Export, ThePreviewRefusesToWriteOverAnInputADeviceOrALinkToNothing)
{
    const QString database = QDir(testdemo::plantDay().folder).filePath("VORLA_PEC.db");
    const auto digest = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    const QByteArray before = digest(database);
    ASSERT_FALSE(before.isEmpty());
    const QString dangling = dir->filePath("dangling.pdf");
    ASSERT_TRUE(QFile::link(dir->filePath("nothing-here.pdf"), dangling));
    const QString fifo = dir->filePath("fifo.pdf");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(runWithPreview({"--csv", dir->filePath("refusals-tool.csv")},
                               [&](forms::TCF_Preview7& preview) {
                                   answerSaveDialogReplacing(0, database);
                                   preview.B_SalvarPdf->click();
                                   answerSaveDialogReplacing(1, database);
                                   preview.B_ExportarDados->click();
                                   answerSaveDialogReplacing(0, fifo);
                                   preview.B_SalvarPdf->click();
                                   answerSaveDialogReplacing(1, fifo);
                                   preview.B_ExportarDados->click();
                                   answerSaveDialog(0, dangling);
                                   preview.B_SalvarPdf->click();
                                   answerSaveDialog(1, dangling);
                                   preview.B_ExportarDados->click();
                               }));
    EXPECT_EQ(err.count("um arquivo que o relatório lê"), 2) << err.toStdString();
    EXPECT_EQ(err.count(fifo + " não é um arquivo comum"), 2) << err.toStdString();
    EXPECT_EQ(err.count(dangling + " é um atalho para nada"), 2) << err.toStdString();
    EXPECT_EQ(digest(database), before) << "the database was written over";
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO was replaced";
    EXPECT_FALSE(QFile::exists(dir->filePath("nothing-here.pdf")));
}

} // namespace
