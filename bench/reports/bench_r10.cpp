// R10 end to end to PDF for a busy day (5,000 animals over 20 chambers), against two floors:
// the same statements, key-list inserts included, run as many times with the same parameters
// through DataSet on an open connection, and the finished document's pages written to PDF.
#include "benchday.h"
#include "reportrun.h"

#include "reportengine/document.h"
#include "reportengine/generator.h"
#include "reports/kit/reportlists.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10form.h"
#include "reports/r10/r10keys.h"
#include "reports/r10/r10report.h"
#include "reports/r10/r10sql.h"
#include "session/clausulain.h"
#include "session/dbconnection.h"
#include "session/globallibrary.h"
#include "session/reopen.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <sys/resource.h>

namespace
{

// How many times each of the report's statements ran; the others (settings, keys, logo)
// together.
class StatementCount
{
public:
    void watch(session::DbConnection& connection)
    {
        connection.statementObserver = [this](const QString& sql) { ++counts_[kindOf(sql)]; };
    }
    const QMap<QString, int>& counts() const { return counts_; }

private:
    static QString kindOf(const QString& sql)
    {
        const std::pair<const QString*, const char*> kinds[] = {
            {&r10::kSqlLinhaProducao, "Q_LinhaProducao"},
            {&r10::kSqlRelatorio, "Q_Relatorio"},
            {&r10::kSqlRelatorioItem, "Q_RelatorioItem"},
            {&r10::kSqlLotes, "Q_Lotes"},
            {&r10::kSqlTotal, "Q_Total"},
            {&r10::kSqlAnomalias, "Q_Anomalias"},
            {&r10::kSqlLegenda, "Q_Legenda"},
            {&r10::kSqlLegendaAnomalias, "qLegendaAnomalias"},
            {&r10::kSqlInsereClausulaQuantidade, "key 5 and 6 inserts"}};
        for (const auto& [text, name] : kinds) {
            if (sql == *text) {
                return QLatin1String(name);
            }
        }
        return QStringLiteral("other statements");
    }

    QMap<QString, int> counts_;
};

void printCounts(const char* what, const StatementCount& count)
{
    std::printf("statements %s:", what);
    for (auto it = count.counts().begin(); it != count.counts().end(); ++it) {
        std::printf(" %s %d;", it.key().toUtf8().constData(), it.value());
    }
    std::printf("\n");
}

session::Params runParams(const r10::R10Filtros& f)
{
    return {{"ID_LINHA_PRODUCAO", f.idLinhaProducao},
            {"DATA_ABATE", f.dataAbate},
            {"SITUACAO", f.situacao},
            {"FILTRARPROCEDENCIA", f.filtrarProcedencia},
            {"FILTRARLOTE", f.filtrarLote},
            {"FILTRARCAMARA", f.filtrarCamara}};
}

// The statements the report runs, as many times and with the same parameters, timed one by
// one.
bench::Laps floorRun(const bench::BusyDay& day, StatementCount& count)
{
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    library.Connect(session::SettingsText::parse(day.settings()));
    session::DbConnection& connection = *library.DBXConnection();
    bench::Laps laps;
    {
        r10::R10Data data(&connection);
        r10::R10Filtros f;
        f.idLinhaProducao = day.demo().demoLineId;
        f.dataAbate = day.demo().demoDate;
        QComboBox lines;
        laps.start();
        // The form shown: the lines and the company's emission-date setting.
        kit::fillLineCombo(lines, data.cds_LinhaProducao);
        kit::imprimeDataEmissao(connection, lines, data.cds_LinhaProducao);
        laps.lap("Q_LinhaProducao + setting");
        // "&Imprime" (statements counted from here, as in the run): the filter keys (empty
        // lists), then the main data set.
        count.watch(connection);
        for (r10::Key key : {r10::Key::Chambers, r10::Key::Lots, r10::Key::Destinations}) {
            session::LimpaClausulaIn(connection, r10::number(key));
        }
        laps.lap("filter keys 2, 4, 3");
        data.openRelatorio(f);
        laps.lap("Q_Relatorio");
        // The report's start: the logo and the legend keys of the whole run.
        session::LogotipoEmpresa(connection);
        laps.lap("logo");
        session::LimpaClausulaIn(connection, r10::number(r10::Key::LegendDestinations));
        session::LimpaClausulaIn(connection, r10::number(r10::Key::LegendReasons));
        session::reopen(data.Q_Anomalias, runParams(f));
        laps.lap("Q_Anomalias");
        const int halves = data.Q_Anomalias.rowCount();
        session::SqlStatement insert = data.prepareInsereClausulaQuantidade();
        for (data.Q_Anomalias.first(); !data.Q_Anomalias.eof(); data.Q_Anomalias.next()) {
            data.insereLegendas(insert, data.Q_Anomalias.field("SIGLA").toString(),
                                data.Q_Anomalias.field("ANOMALIAS"));
        }
        data.Q_Anomalias.close();
        laps.lap(QStringLiteral("key 5 and 6 inserts (%1 halves)").arg(halves));
        // Every opening: its lots, list, totals and legend.
        const int openings = data.cds_Relatorio.rowCount();
        const QString per = QStringLiteral(" (%1 openings)").arg(openings);
        for (int row = 0; row < openings; ++row) {
            data.cds_Relatorio.setCurrentRow(row);
            const session::Params params = {
                {"ID_HISTORICO_ABERTURA_CAMARA",
                 data.cds_Relatorio.field("ID_HISTORICO_ABERTURA_CAMARA").toDouble()},
                {"ID_CAMARA", data.cds_Relatorio.field("ID_CAMARA").toDouble()},
                {"SITUACAO", f.situacao},
                {"FILTRARPROCEDENCIA", f.filtrarProcedencia},
                {"FILTRARLOTE", f.filtrarLote}};
            laps.start();
            session::reopen(data.cds_lotes, params);
            laps.lap("Q_Lotes" + per);
            session::reopen(data.cds_RelatorioItem, params);
            laps.lap("Q_RelatorioItem" + per);
            session::reopen(data.CDS_Total, params);
            laps.lap("Q_Total" + per);
            data.openLegenda();
            laps.lap("Q_Legenda" + per);
        }
        data.openLegendaAnomalias();
        laps.lap("qLegendaAnomalias");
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
    r10::R10Data data(library.DBXConnection());
    auto state = day.stateOfTheDay<r10::R10FormState>();
    state.listaCamaraFiltro = state.listaLoteFiltro = state.listaProcedenciaFiltro =
        QStringLiteral("<Todas>");
    r10::R10Report report(data, state,
                          [&] { return session::LogotipoEmpresa(*library.DBXConnection()); });
    return bench::phases(
        [&](reportengine::Document& doc) {
            data.openRelatorio(state.filtros);
            reportengine::Generator().generate(report.ppRelatorio, doc);
        },
        pdf);
}

// R10 on a 100,000-animal day: end to end in a process of its own (rastro-report, so that the
// peak memory is the run's alone), against the query floor and the PDF floor, each once.
void bigDay()
{
    const bench::BusyDay day(100000);
    const QString pdf = day.path(QStringLiteral("R10-big.pdf"));
    QProcess report;
    QElapsedTimer t;
    t.start();
    report.start(QCoreApplication::applicationDirPath() + QStringLiteral("/rastro-report"),
                 day.reportArguments(QStringLiteral("R10"), pdf));
    report.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children); // the largest child waited for: the report
    StatementCount count;
    const bench::Laps floor = floorRun(day, count);
    const bench::PdfFloor pdfFloor = phases(day, day.path(QStringLiteral("big-phases.pdf")));
    std::printf("R10, %d animals over %d chambers, end to end in rastro-report: %.0f ms, exit %d, "
                "peak memory %ld MB (goal: below 150 MB)\n",
                day.options().animals, day.options().chambers, ms, report.exitCode(),
                children.ru_maxrss / 1024);
    std::printf("floor %.0f ms, PDF floor %.0f ms; ratio end to end / (floor + PDF floor): %.2f "
                "(goal: at most 1.00)\n",
                floor.totalMs(), pdfFloor.ms, ms / (floor.totalMs() + pdfFloor.ms));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // bench-r10 --floors DIR LINE DD/MM/YYYY: the query and PDF floors of one run, for the
    // archive's benchmark.
    if (argc == 5 && qstrcmp(argv[1], "--floors") == 0) {
        const bench::BusyDay day(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                 QDate::fromString(QString::fromLatin1(argv[4]), "dd/MM/yyyy"));
        StatementCount count;
        const bench::Laps floor = bench::Laps::best([&] { return floorRun(day, count); });
        const bench::PdfFloor pdfFloor = phases(day, day.path("floors.pdf"));
        bench::printFloors(floor, pdfFloor);
        return 0;
    }
    const bench::BusyDay day;
    const QString pdf = day.path("R10.pdf");
    const QStringList args = day.reportArguments("R10", pdf);
    const bench::EndToEnd run =
        bench::endToEnd([&] { return reportrun::run(args, reportrun::R10FormHook()); }, pdf);
    // A third run counts the statements run from the click on "&Imprime", for the floor to
    // match.
    StatementCount inRun;
    QElapsedTimer t;
    double setUp = 0;
    t.start();
    reportrun::run(args, reportrun::R10FormHook([&](r10::TF_RMapaRegistroPHV6& form) {
                       setUp = double(t.nsecsElapsed()) / 1e6;
                       inRun.watch(*form.data().cds_Relatorio.connection());
                   }));
    std::printf("a run split: session and form set up %.0f ms, from \"&Imprime\" to the written "
                "PDF %.0f ms\n",
                setUp, double(t.nsecsElapsed()) / 1e6 - setUp);
    StatementCount inFloor;
    const bench::Laps floor = bench::Laps::best([&] {
        inFloor = StatementCount();
        return floorRun(day, inFloor);
    });
    printCounts("end to end", inRun);
    printCounts("in the floor", inFloor);
    if (inRun.counts() != inFloor.counts()) {
        std::printf("the floor does not run the report's statements as many times\n");
    }
    const bench::PdfFloor pdfFloor = phases(day, day.path("phases.pdf"));
    bench::printFigures("R10", day, run, floor, pdfFloor, 0, 1.0);
    bigDay();
    return run.code == reportrun::Written ? 0 : 1;
}
