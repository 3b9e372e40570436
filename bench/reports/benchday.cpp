/*
 * Sets up one busy day of demo data and times report work on it. A BusyDay supplies the settings
 * and the command-line arguments; endToEnd() times whole runs, Laps adds up the time of named
 * steps, and phases() generates a document once and hands it to pdfFloor(), which times its
 * writing. Best times are kept rather than averages, so that a disturbed run does not count. The
 * print functions turn these figures into text, and one of their lines is parsed by the archive
 * benchmark.
 */
#include "benchday.h"

#include "reportengine/document.h"
#include "reportengine/pdftarget.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace bench
{

// The peak is read straight after generation because the process's high-water mark never falls:
// read later, it would already include the report runs.
BusyDay::BusyDay(int animals)
{
    options_.date = QDate(2026, 12, 15);
    options_.animals = animals;
    options_.chambers = 20;
    options_.rolePassword = QStringLiteral("VORLAUSER2024");
    folder_ = dir_.filePath(QStringLiteral("erp"));
    demo_ = demodata::generateDemoDatabase(folder_, options_);
    peakAfterGenerationMb_ = peakMb();
    QFile s(settingsFile());
    s.open(QIODevice::WriteOnly);
    s.write(settings());
}

// Reuses a day already generated in the given folder, so only the line, the date and the settings
// file are filled in here; options_ is not set to match that day.
BusyDay::BusyDay(const QString& folder, int line, const QDate& date) : folder_(folder)
{
    demo_.demoLineId = line;
    demo_.demoDate = date;
    QFile s(settingsFile());
    s.open(QIODevice::WriteOnly);
    s.write(settings());
}

// The role password here must equal the one put in options_ when the day is generated.
QByteArray BusyDay::settings() const
{
    return "SERVER NAME=sqlite:" + folder_.toUtf8() +
           "\nUSER NAME=QUALIDADE\nPASSWORD=qualidade\nDEFAULT COMPANY=1\n"
           "ROLE PASSWORD=VORLAUSER2024\n";
}

QStringList BusyDay::reportArguments(const QString& report, const QString& pdf) const
{
    return {QStringLiteral("--settings"), settingsFile(),
            QStringLiteral("--report"),   report,
            QStringLiteral("--line"),     QString::number(demo_.demoLineId),
            QStringLiteral("--date"),     demo_.demoDate.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("--pdf"),      pdf};
}

// CPU time of all threads of this process: two threads busy for 100 ms count as 200 ms. Child
// processes are not included.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs kTimedRuns + 1 times: the first, cold run gives only firstMs. The lowest wall and CPU times
// are taken separately and may come from different runs, while code is that of the last run.
EndToEnd endToEnd(const std::function<int()>& run, const QString& pdf)
{
    EndToEnd result;
    QElapsedTimer t;
    t.start();
    run();
    result.firstMs = double(t.nsecsElapsed()) / 1e6;
    for (int i = 0; i < kTimedRuns; ++i) {
        const double cpu = cpuMs();
        t.restart();
        result.code = run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        result.ms = i == 0 ? ms : std::min(result.ms, ms);
        result.cpuMs = i == 0 ? cpuMs() - cpu : std::min(result.cpuMs, cpuMs() - cpu);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    // Takes the rest of the line after "Pages:", so "Pages:   12" gives "12"; without that label
    // in the output the text stays empty.
    result.pages = QString::fromUtf8(info.readAllStandardOutput())
                       .section(QStringLiteral("Pages:"), 1)
                       .section(u'\n', 0, 0)
                       .trimmed();
    return result;
}

void Laps::lap(const QString& name)
{
    // Repeated names add up, so a step run once for each of 20 chambers ends as one total.
    ms_[name] += double(timer_.nsecsElapsed()) / 1e6;
    cpuMs_ = bench::cpuMs() - cpuStart_;
    timer_.restart();
}

double Laps::totalMs() const
{
    double total = 0;
    for (double v : ms_) {
        total += v;
    }
    return total;
}

// Keeps one whole run, chosen by its total, so that the split and the CPU time belong together.
Laps Laps::best(const std::function<Laps()>& floor)
{
    Laps fastest = floor();
    for (int i = 1; i < kTimedRuns; ++i) {
        Laps laps = floor();
        if (laps.totalMs() < fastest.totalMs()) {
            fastest = laps;
        }
    }
    return fastest;
}

double pdfFloor(const reportengine::Document& doc, const QString& pdf, double* firstMs, double* cpu)
{
    double best = 0;
    QString error;
    for (int i = 0; i < kTimedRuns; ++i) {
        const double cpuStart = cpuMs();
        QElapsedTimer t;
        t.start();
        reportengine::PdfTarget(pdf).output(doc, &error);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // The first write seeds the minimums; starting from 0, best could never rise above it.
        if (i == 0) {
            *firstMs = ms;
            best = ms;
            *cpu = cpuMs() - cpuStart;
        }
        best = std::min(best, ms);
        *cpu = std::min(*cpu, cpuMs() - cpuStart);
    }
    if (!error.isEmpty()) {
        std::printf("PDF writing failed: %s\n", error.toUtf8().constData());
    }
    return best;
}

PdfFloor phases(const std::function<void(reportengine::Document&)>& generate, const QString& pdf)
{
    QElapsedTimer t;
    t.start();
    reportengine::Document doc;
    generate(doc);
    const double generation = double(t.nsecsElapsed()) / 1e6;
    PdfFloor floor;
    double firstPdf = 0;
    floor.ms = pdfFloor(doc, pdf, &firstPdf, &floor.cpuMs);
    std::printf("phases: generation (queries included) %.0f ms, PDF writing %.0f ms\n", generation,
                firstPdf);
    return floor;
}

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes: 153600 becomes 150 MB.
    return u.ru_maxrss / 1024;
}

void printFloors(const Laps& floor, const PdfFloor& pdf)
{
    // bench_archive.cpp matches this line with a regular expression that accepts only digits and
    // dots as figures, so wording, order and number format must change in both places together.
    std::printf("floors: query %.2f cpu %.2f, pdf %.2f cpu %.2f\n", floor.totalMs(), floor.cpuMs(),
                pdf.ms, pdf.cpuMs);
}

void printFigures(const QString& report, const BusyDay& day, const EndToEnd& run, const Laps& floor,
                  const PdfFloor& pdf, double floorGoal, double bothGoal)
{
    const QByteArray name = report.toUtf8();
    std::printf("%s, %d animals a day over %d chambers (demo line %d)\n", name.constData(),
                day.options().animals, day.options().chambers, day.demo().demoLineId);
    std::printf("first run (cold): %.0f ms\n", run.firstMs);
    std::printf("end to end to PDF (best of %d): %.0f ms, exit %d, %s pages, peak memory %ld MB "
                "(%ld MB once the day was generated in this process)\n",
                kTimedRuns, run.ms, run.code, run.pages.toUtf8().constData(), peakMb(),
                day.peakAfterGenerationMb());
    std::printf("floor (the report's statements through DataSet, best of %d): %.0f ms\n",
                kTimedRuns, floor.totalMs());
    for (auto it = floor.ms().begin(); it != floor.ms().end(); ++it) {
        std::printf("  %-42s %8.1f ms\n", it.key().toUtf8().constData(), it.value());
    }
    std::printf("ratio end to end / floor: %.2f", run.ms / floor.totalMs());
    // A floorGoal of 0 means no goal for this ratio, as R10 passes.
    if (floorGoal > 0) {
        std::printf(" (goal: at most %.2f)", floorGoal);
    }
    std::printf("\n");
    std::printf("PDF floor (the finished document written to PDF, best of %d): %.0f ms\n",
                kTimedRuns, pdf.ms);
    std::printf("ratio end to end / (floor + PDF floor): %.2f (goal: at most %.2f)\n",
                run.ms / (floor.totalMs() + pdf.ms), bothGoal);
    std::printf("the same in CPU time, which the machine's other load changes least: end to end "
                "%.0f ms, floor %.0f ms, PDF floor %.0f ms, ratio %.2f\n",
                run.cpuMs, floor.cpuMs(), pdf.cpuMs, run.cpuMs / (floor.cpuMs() + pdf.cpuMs));
}

} // namespace bench
