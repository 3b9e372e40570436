// R08 end to end to PDF for a busy day (5,000 animals over 20 chambers), against two floors:
// the same statements, run as many times with the same parameters through DataSet on an open
// connection, and the finished document's pages written to PDF.
#include "reportrun.h"

#include "erpdb/demogenerator.h"
#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reportengine/pdftarget.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08report.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/serverroutines.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace
{

QByteArray settings(const QString& folder)
{
    return "SERVER NAME=sqlite:" + folder.toUtf8() +
           "\nUSER NAME=QUALIDADE\nPASSWORD=qualidade\nDEFAULT COMPANY=1\n"
           "ROLE PASSWORD=VORLAUSER2024\n";
}

// The statements the report runs, timed one by one; milliseconds per statement kind.
QMap<QString, double> floorRun(const QString& folder, const erpdb::DemoResult& demo)
{
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(settings(folder)));
    QMap<QString, double> ms;
    {
        r08::R08Data data(library.DBXConnection());
        r08::R08Filtros f;
        f.idLinhaProducao = demo.demoLineId;
        f.dataAbate = demo.demoDate;
        QElapsedTimer t;
        auto lap = [&](const char* name) {
            ms[QLatin1String(name)] += double(t.nsecsElapsed()) / 1e6;
            t.restart();
        };
        t.start();
        data.cds_LinhaProducao.open();
        data.dataEmissao(1);
        lap("Q_LinhaProducao + setting");
        data.openRelatorio(f);
        lap("Q_Relatorio");
        QSet<QString> chambers;
        for (int row = 0; row < data.cds_Relatorio.rowCount(); ++row) {
            data.cds_Relatorio.setCurrentRow(row);
            const QString chamber = data.cds_Relatorio.field("ID_CAMARA").toString();
            if (chambers.contains(chamber)) {
                continue;
            }
            chambers.insert(chamber);
            const QList<QPair<QString, QVariant>> params = {
                {"ID_CAMARA", data.cds_Relatorio.field("ID_CAMARA").toDouble()},
                {"ID_LINHA_PRODUCAO", data.cds_Relatorio.field("ID_LINHA_PRODUCAO").toDouble()},
                {"DATA_ABATE", data.cds_Relatorio.field("DATA_ABATE").toDateTime().date()},
                {"filtrarProcedencia", 0.0},
                {"FILTRARLOTE", 0.0}};
            t.restart();
            r08::reopen(data.cds_lotes, params);
            lap("Q_Lotes (per chamber)");
            r08::reopen(data.cds_classificado, params);
            lap("Q_Classificado (per chamber)");
        }
        data.openResumo(f);
        lap("Q_Resumo");
        data.CarregaLegendas();
        lap("CarregaLegendas (key-list inserts)");
        data.openLegendas();
        lap("legends");
    }
    return ms;
}

// Where the end-to-end time goes: the report generated into pages, then written to PDF.
// Returns the PDF floor: the best of a few writings of the finished document, in ms.
double phases(const QString& folder, const erpdb::DemoResult& demo, const QString& pdf)
{
    double pdfFloor = 0;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(settings(folder)));
    {
        r08::R08Data data(library.DBXConnection());
        r08::R08FormState state;
        state.filtros.idLinhaProducao = demo.demoLineId;
        state.filtros.dataAbate = demo.demoDate;
        r08::R08Report report(data, state,
                              [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
        QElapsedTimer t;
        t.start();
        data.openRelatorio(state.filtros);
        reportengine::Document doc;
        reportengine::Generator generator;
        generator.generate(report.ppRel, doc);
        const double generate = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        QString error;
        reportengine::PdfTarget(pdf).output(doc, &error);
        const double firstPdf = double(t.nsecsElapsed()) / 1e6;
        std::printf("phases: generation (queries included) %.0f ms, PDF writing %.0f ms\n",
                    generate, firstPdf);
        pdfFloor = firstPdf;
        for (int i = 0; i < 2; ++i) {
            t.restart();
            reportengine::PdfTarget(pdf).output(doc, &error);
            pdfFloor = std::min(pdfFloor, double(t.nsecsElapsed()) / 1e6);
        }
        if (!error.isEmpty()) {
            std::printf("PDF writing failed: %s\n", error.toUtf8().constData());
        }
    }
    return pdfFloor;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    erpdb::DemoOptions options;
    options.date = QDate(2026, 12, 15);
    options.animals = 5000;
    options.chambers = 20;
    options.rolePassword = QStringLiteral("VORLAUSER2024");
    const QString folder = dir.filePath("erp");
    const erpdb::DemoResult demo = erpdb::generateDemoDatabase(folder, options);
    QFile s(dir.filePath("settings.txt"));
    s.open(QIODevice::WriteOnly);
    s.write(settings(folder));
    s.close();

    const QString pdf = dir.filePath("R08.pdf");
    const QStringList args = {"--settings", s.fileName(),
                              "--report",   "R08",
                              "--line",     QString::number(demo.demoLineId),
                              "--date",     demo.demoDate.toString("dd/MM/yyyy"),
                              "--pdf",      pdf};
    QElapsedTimer t;
    t.start();
    reportrun::run(args); // a first run warms the files up, as a day's first report does
    const double first = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const int code = reportrun::run(args);
    const double endToEnd = double(t.nsecsElapsed()) / 1e6;
    std::printf("first run (cold): %.0f ms\n", first);
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section("Pages:", 1)
                              .section('\n', 0, 0)
                              .trimmed();

    const QMap<QString, double> floor = floorRun(folder, demo);
    double floorMs = 0;
    for (double v : floor) {
        floorMs += v;
    }
    std::printf("R08, %d animals a day over %d chambers (demo line %d)\n", options.animals,
                options.chambers, demo.demoLineId);
    std::printf("end to end to PDF: %.0f ms, exit %d, %s pages, peak memory %ld MB\n", endToEnd,
                code, pages.toUtf8().constData(), peakKb() / 1024);
    std::printf("floor (the report's statements through DataSet): %.0f ms\n", floorMs);
    for (auto it = floor.begin(); it != floor.end(); ++it) {
        std::printf("  %-42s %8.1f ms\n", it.key().toUtf8().constData(), it.value());
    }
    std::printf("ratio end to end / floor: %.2f (goal: at most 1.5)\n", endToEnd / floorMs);
    const double pdfFloor = phases(folder, demo, dir.filePath("phases.pdf"));
    std::printf("PDF floor (the finished document written to PDF, best of 3): %.0f ms\n", pdfFloor);
    std::printf("ratio end to end / (floor + PDF floor): %.2f (goal: at most 1.15)\n",
                endToEnd / (floorMs + pdfFloor));
    return code == reportrun::Written ? 0 : 1;
}
