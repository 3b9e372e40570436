// R08 end to end to PDF for a busy day (5,000 animals over 20 chambers), against two floors:
// the same statements, run as many times with the same parameters through DataSet on an open
// connection, and the finished document's pages written to PDF.
#include "benchday.h"
#include "reportrun.h"

#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reports/kit/reportlists.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08report.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QComboBox>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace
{

// The statements the report runs, timed one by one.
bench::Laps floorRun(const bench::BusyDay& day)
{
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(day.settings()));
    bench::Laps laps;
    {
        r08::R08Data data(library.DBXConnection());
        r08::R08Filtros f;
        f.idLinhaProducao = day.demo().demoLineId;
        f.dataAbate = day.demo().demoDate;
        QComboBox lines;
        laps.start();
        kit::fillLineCombo(lines, data.cds_LinhaProducao);
        kit::imprimeDataEmissao(*library.DBXConnection(), lines, data.cds_LinhaProducao);
        laps.lap("Q_LinhaProducao + setting");
        data.openRelatorio(f);
        laps.lap("Q_Relatorio");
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
            laps.start();
            r08::reopen(data.cds_lotes, params);
            laps.lap("Q_Lotes (per chamber)");
            r08::reopen(data.cds_classificado, params);
            laps.lap("Q_Classificado (per chamber)");
        }
        data.openResumo(f);
        laps.lap("Q_Resumo");
        data.CarregaLegendas();
        laps.lap("CarregaLegendas (key-list inserts)");
        data.openLegendas();
        laps.lap("legends");
    }
    return laps;
}

// Where the end-to-end time goes: the report generated into pages, then written to PDF.
// Returns the PDF floor.
bench::PdfFloor phases(const bench::BusyDay& day, const QString& pdf)
{
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(day.settings()));
    r08::R08Data data(library.DBXConnection());
    auto state = day.stateOfTheDay<r08::R08FormState>();
    r08::R08Report report(data, state,
                          [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
    return bench::phases(
        [&](reportengine::Document& doc) {
            data.openRelatorio(state.filtros);
            reportengine::Generator().generate(report.ppRel, doc);
        },
        pdf);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // bench-r08 --floor DIR LINE DD/MM/YYYY RUNS: the query floor alone, RUNS times, on a day
    // written beforehand by rastro-demo-db, so that two builds can be timed in pairs.
    if (argc == 6 && qstrcmp(argv[1], "--floor") == 0) {
        const bench::BusyDay day(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                 QDate::fromString(QString::fromLatin1(argv[4]), "dd/MM/yyyy"));
        const int runs = QByteArray(argv[5]).toInt();
        double total = 0;
        QMap<QString, double> split;
        for (int i = 0; i < runs; ++i) {
            const bench::Laps laps = floorRun(day);
            total += laps.totalMs();
            for (auto it = laps.ms().begin(); it != laps.ms().end(); ++it) {
                split[it.key()] += it.value();
            }
        }
        std::printf("query floor: %.1f ms per run over %d runs\n", total / std::max(runs, 1), runs);
        for (auto it = split.begin(); it != split.end(); ++it) {
            std::printf("  %-42s %8.1f ms\n", it.key().toUtf8().constData(),
                        it.value() / std::max(runs, 1));
        }
        return 0;
    }
    // bench-r08 --floors DIR LINE DD/MM/YYYY: the query and PDF floors of one run, for the
    // archive's benchmark.
    if (argc == 5 && qstrcmp(argv[1], "--floors") == 0) {
        const bench::BusyDay day(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                 QDate::fromString(QString::fromLatin1(argv[4]), "dd/MM/yyyy"));
        const bench::Laps floor = bench::Laps::best([&] { return floorRun(day); });
        const bench::PdfFloor pdfFloor = phases(day, day.path("floors.pdf"));
        bench::printFloors(floor, pdfFloor);
        return 0;
    }
    const bench::BusyDay day;
    const QString pdf = day.path("R08.pdf");
    const QStringList args = day.reportArguments("R08", pdf);
    const bench::EndToEnd run = bench::endToEnd([&] { return reportrun::run(args); }, pdf);
    const bench::Laps floor = bench::Laps::best([&] { return floorRun(day); });
    const bench::PdfFloor pdfFloor = phases(day, day.path("phases.pdf"));
    bench::printFigures("R08", day, run, floor, pdfFloor, 1.5, 1.0);
    return run.code == reportrun::Written ? 0 : 1;
}
