// The inspection archive of a month: 31 days x 2 lines x 2 reports of the demo generator's
// default plant in one run of rastro-report --archive, against the sum of each single run's
// two floors (its statements through DataSet on an open connection, and its finished document
// written to PDF), as bench-r08 and bench-r10 measure them. Also the resident memory after each
// file, which must stay flat: nothing of one report may be kept for the next.
#include "benchday.h"
#include "reportrun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace
{

constexpr double kGoal = 1.3;
const QDate kLastDay(2026, 12, 31);
constexpr int kDays = 31;

long residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// The demo line and the next line with lots on the last day.
QStringList twoLines(const QString& folder, int demoLine)
{
    QStringList lines{QString::number(demoLine)};
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lines"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("VORLA_PEC.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT DISTINCT OC.ID_LINHA_PRODUCAO FROM LOTE_ABATE L JOIN "
                              "ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = "
                              "L.ID_ORDEM_COMPRA_GADO WHERE L.DATA = '%1 00:00:00' "
                              "ORDER BY 1")
                   .arg(kLastDay.toString(Qt::ISODate)));
        while (q.next() && lines.size() < 2) {
            if (q.value(0).toString() != lines.constFirst()) {
                lines << q.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lines"));
    return lines;
}

struct Floors {
    double query = 0, queryCpu = 0, pdf = 0, pdfCpu = 0;
};

// One single run's floors, measured by the report's own benchmark in a process of its own.
Floors floorsOf(const QString& report, const QString& folder, const QString& line, const QDate& day)
{
    QProcess bench;
    bench.start(
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("bench-") + report.toLower()),
        {QStringLiteral("--floors"), folder, line, day.toString(QStringLiteral("dd/MM/yyyy"))});
    bench.waitForFinished(600000);
    const QRegularExpressionMatch m =
        QRegularExpression(
            QStringLiteral("floors: query ([0-9.]+) cpu ([0-9.]+), pdf ([0-9.]+) cpu ([0-9.]+)"))
            .match(QString::fromUtf8(bench.readAllStandardOutput()));
    if (!m.hasMatch()) {
        std::printf("bench-%s --floors failed for line %s on %s\n", report.toUtf8().constData(),
                    line.toUtf8().constData(), day.toString(Qt::ISODate).toUtf8().constData());
        return {};
    }
    return {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    demodata::DemoOptions options; // the default plant: its animals a day and chambers
    options.date = kLastDay;
    options.days = kDays;
    options.rolePassword = QStringLiteral("VORLAUSER2024");
    const QString folder = dir.filePath(QStringLiteral("erp"));
    const demodata::DemoResult demo = demodata::generateDemoDatabase(folder, options);
    const bench::BusyDay day(folder, demo.demoLineId, kLastDay); // writes the settings file
    const QStringList lines = twoLines(folder, demo.demoLineId);
    const QDate first = kLastDay.addDays(1 - kDays);
    const auto arguments = [&](const QString& archive) {
        return QStringList{
            QStringLiteral("--settings"), day.settingsFile(),
            QStringLiteral("--archive"),  archive,
            QStringLiteral("--from"),     first.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("--to"),       kLastDay.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("--lines"),    lines.join(u',')};
    };
    // Once to warm the files up, as the floors are the best of warm runs; then timed, into a
    // folder of its own.
    reportrun::run(arguments(dir.filePath(QStringLiteral("warm-up"))), reportrun::ArchiveHook());
    QList<long> resident;
    const double cpuStart = bench::cpuMs();
    QElapsedTimer timer;
    timer.start();
    const int code = reportrun::run(arguments(dir.filePath(QStringLiteral("archive"))),
                                    reportrun::ArchiveHook([&](int) {
                                        resident << residentMb();
                                        return true;
                                    }));
    const double archiveMs = double(timer.nsecsElapsed()) / 1e6;
    const double archiveCpu = bench::cpuMs() - cpuStart;

    Floors sum;
    int runs = 0;
    for (QDate d = first; d <= kLastDay; d = d.addDays(1)) {
        for (const QString& line : lines) {
            for (const QString& report : {QStringLiteral("R08"), QStringLiteral("R10")}) {
                const Floors f = floorsOf(report, folder, line, d);
                sum.query += f.query;
                sum.queryCpu += f.queryCpu;
                sum.pdf += f.pdf;
                sum.pdfCpu += f.pdfCpu;
                ++runs;
            }
        }
    }
    std::printf("archive of %d days x %d lines (%s) x 2 reports of the default plant (%d animals "
                "a day): %d reports, exit %d\n",
                kDays, int(lines.size()), lines.join(u',').toUtf8().constData(), options.animals,
                runs, code);
    std::printf("archive: %.0f ms (CPU %.0f ms)\n", archiveMs, archiveCpu);
    std::printf("sum of the single runs' floors: query %.0f ms + PDF %.0f ms = %.0f ms (CPU %.0f "
                "ms)\n",
                sum.query, sum.pdf, sum.query + sum.pdf, sum.queryCpu + sum.pdfCpu);
    std::printf("ratio archive / floors: %.2f (goal: below %.2f); in CPU time %.2f\n",
                archiveMs / (sum.query + sum.pdf), kGoal, archiveCpu / (sum.queryCpu + sum.pdfCpu));
    if (!resident.isEmpty()) {
        std::printf("resident memory after the first file %ld MB, the middle one %ld MB, the last "
                    "%ld MB; peak of the process %ld MB\n",
                    resident.constFirst(), resident.value(resident.size() / 2),
                    resident.constLast(), bench::peakMb());
    }
    return code == reportrun::Written ? 0 : 1;
}
