// What the report benchmarks share: the busy plant day, the end-to-end runs through
// rastro-report's code, the lap timer of the query floors, the PDF floor and the figures.
#pragma once

#include "demodata/demogenerator.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace reportengine
{
class Document;
}

namespace bench
{

// A busy day (5,000 animals, or as many as given, over 20 chambers) in a folder of its own,
// with a settings file.
class BusyDay
{
public:
    explicit BusyDay(int animals = 5000);
    // A day written beforehand by rastro-demo-db into folder, for the line and date given.
    BusyDay(const QString& folder, int line, const QDate& date);

    const demodata::DemoOptions& options() const { return options_; }
    const demodata::DemoResult& demo() const { return demo_; }
    QString folder() const { return folder_; }
    QString settingsFile() const { return dir_.filePath(QStringLiteral("settings.txt")); }
    // A file of the day's folder, for the PDFs.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The demo user's settings text for the day's database.
    QByteArray settings() const;
    // rastro-report's arguments for report on the demo line and day, written to pdf.
    QStringList reportArguments(const QString& report, const QString& pdf) const;
    // A report's form state for the day: the demo line and date.
    template <class State> State stateOfTheDay() const
    {
        State state;
        state.filtros.idLinhaProducao = demo_.demoLineId;
        state.filtros.dataAbate = demo_.demoDate;
        return state;
    }
    // The process's peak memory once the day was written (the generator runs in process).
    long peakAfterGenerationMb() const { return peakAfterGenerationMb_; }

private:
    QTemporaryDir dir_;
    demodata::DemoOptions options_;
    QString folder_;
    demodata::DemoResult demo_;
    long peakAfterGenerationMb_ = 0;
};

// Runs measured on a machine that others share: the best of this many counts.
constexpr int kTimedRuns = 3;

// The process's CPU time so far, in ms: what other processes' load changes least.
double cpuMs();

struct EndToEnd {
    double firstMs = 0; // the first run, which warms the files up as a day's first report does
    double ms = 0;      // the fastest of the timed runs after it
    double cpuMs = 0;   // the least CPU time a timed run took
    int code = 0;       // the last run's exit code
    QString pages;      // the written PDF's page count, as pdfinfo tells it
};

// Runs a report through run (rastro-report's code writing pdf): once to warm up, then
// kTimedRuns times.
EndToEnd endToEnd(const std::function<int()>& run, const QString& pdf);

// The laps of a query floor, summed per statement kind in milliseconds.
class Laps
{
public:
    void start()
    {
        timer_.start();
        if (cpuStart_ < 0) {
            cpuStart_ = bench::cpuMs();
        }
    }
    // Adds the time since the last lap (or the start) to name.
    void lap(const QString& name);
    const QMap<QString, double>& ms() const { return ms_; }
    double totalMs() const;
    // The CPU time from start to the last lap.
    double cpuMs() const { return cpuMs_; }

    // Runs floor kTimedRuns times: the laps of the fastest.
    static Laps best(const std::function<Laps()>& floor);

private:
    QElapsedTimer timer_;
    QMap<QString, double> ms_;
    double cpuStart_ = -1;
    double cpuMs_ = 0;
};

// Writes the finished document to pdf kTimedRuns times: the fastest in ms; firstMs gets the
// first, cpuMs the least CPU time.
double pdfFloor(const reportengine::Document& doc, const QString& pdf, double* firstMs,
                double* cpuMs);

// The process's peak resident memory so far, in MB.
long peakMb();

struct PdfFloor {
    double ms = 0;
    double cpuMs = 0;
};

// Where the end-to-end time goes: generate fills the document (its queries included), then
// the finished pages are written to pdf. Prints both and returns the PDF floor.
PdfFloor phases(const std::function<void(reportengine::Document&)>& generate, const QString& pdf);

// Prints the two floors of one run on a line of its own, for another benchmark to read:
// "floors: query MS cpu MS, pdf MS cpu MS".
void printFloors(const Laps& floor, const PdfFloor& pdf);

// Prints the end-to-end figures, the query floor split by statement and the two ratios, each
// against its goal (none when not above 0).
void printFigures(const QString& report, const BusyDay& day, const EndToEnd& run, const Laps& floor,
                  const PdfFloor& pdf, double floorGoal, double bothGoal);

} // namespace bench
