// The demo data set of the embedded ERP database: a deterministic, realistic slaughter plant
// (four companies, their lines, chambers, lots, animals, pH readings and anomalies) that also
// holds every special case the reports must handle.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace demodata
{

// A failure of the generator or of the summary, with a message for the user.
class DemoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct DemoOptions {
    std::uint64_t seed = 1;
    QDate date;        // the demo day; the caller fills it (the tool uses today)
    int animals = 400; // animals slaughtered per day over all lines
    int chambers = 10; // cooling chambers of the demo line
    int days = 1;      // the demo day and the days before it
    QString rolePassword;

    static constexpr int minAnimals = 60; // room for every special case
    static constexpr int maxAnimals = 1000000;
    static constexpr int minChambers = 10; // chamber 10 must exist: it sorts before 2 as text
    static constexpr int maxChambers = 90;
    static constexpr int maxDays = 366;
};

// What the generator made, for the closing message and the benchmark.
struct DemoResult {
    int demoLineId = 0;
    QString demoLineDescription;
    QDate demoDate;
    int demoCompany = 0;
    QString demoUser;
    qint64 rows = 0; // rows written over all files
};

// The demo user's login and the default role password, documented demo values.
QString demoUserName();
QString demoUserPassword();
QString defaultRolePassword();

// Checks options and returns a message for the first bad one, or an empty text.
QString validateDemoOptions(const DemoOptions& options);

// Told the hidden staging folder once it exists, and an empty text once it is gone or has
// become the output folder: a tool removes it when it is interrupted.
using StagingObserver = std::function<void(const QString& stagingFolder)>;

// Writes the demo database into the folder outDir, which must not exist yet (missing folders
// above it are made): the files are written into a hidden staging folder beside it, which is
// renamed to outDir only when complete. Throws DemoError; on failure nothing is left behind.
DemoResult generateDemoDatabase(const QString& outDir, const DemoOptions& options,
                                const StagingObserver& staging = {});

} // namespace demodata
