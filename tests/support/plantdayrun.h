// rastro-report run in the test's process on the plant's demo day (testdemo::plantDay()), as
// the PDF and export tests of both reports run it; and the captions of a sheet read back.
#pragma once

#include "demodb.h"
#include "reportrun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport
{

class PlantDayRun : public ::testing::Test
{
protected:
    // One folder for the outputs of a suite's runs.
    static void SetUpTestSuite() { dir = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // Runs report for the demo line and day with extra options; what the tool printed in out
    // and err.
    template <class Hook = reportrun::FormHook>
    int runReport(const QString& report, const QStringList& extra, const Hook& beforePrint = {})
    {
        const QStringList args = {"--settings", testdemo::plantDaySettingsFile(),
                                  "--report",   report,
                                  "--line",     QString::number(demo.demoLineId),
                                  "--date",     demo.demoDate.toString("dd/MM/yyyy")};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = reportrun::run(args + extra, beforePrint);
        out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout().c_str());
        err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        return code;
    }

    static inline QTemporaryDir* dir = nullptr;
    const demodata::DemoResult& demo = testdemo::plantDay().result;
    QString out, err;
};

// The captions of a sheet as readXlsx gives its rows: the values of the first row.
inline QStringList captions(const QJsonArray& rows)
{
    QStringList c;
    for (const QJsonValue& v : rows[0].toArray()) {
        c << v.toObject()["v"].toString();
    }
    return c;
}

} // namespace testsupport
