// Generator throughput: 100,000 animals of one day into a temporary folder.
#include "demodata/demogenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 through toInt, so a mistyped argument asks for no
    // animals instead of falling back to 100,000.
    const int animals = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "bench-generator: no temporary folder\n");
        return 1;
    }
    demodata::DemoOptions options;
    options.date = QDate(2026, 12, 15);
    options.animals = animals;
    options.rolePassword = demodata::defaultRolePassword();
    try {
        QElapsedTimer timer;
        timer.start();
        const demodata::DemoResult result =
            demodata::generateDemoDatabase(tmp.filePath("erp"), options);
        // The clock covers the whole generateDemoDatabase call, and the rate divides the rows it
        // reports by that time. Rows are not animals: the line prints both counts, and only the
        // rows enter the rate.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("generator: %d animals, %lld rows in %.2f s: %.0f rows per second\n", animals,
                    static_cast<long long>(result.rows), seconds, double(result.rows) / seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
