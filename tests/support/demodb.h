// The demo ERP databases of the tests, each made once per test process by the generator, and
// the demo user's settings text for them.
#pragma once

#include "demodata/demogenerator.h"

#include <QByteArray>
#include <QString>

namespace testdemo
{

// The demo role password the generator is given.
inline const char* const kRolePassword = "VORLAUSER2024";

struct Demo {
    QString folder; // deleted when the process ends
    demodata::DemoResult result;
};

// A small demo: 06/05/2024 with the fewest animals and chambers.
const Demo& small();
// The demo day 15/12/2026 of the default plant, as the report tests read it.
const Demo& plantDay();

// Folder of the small demo.
const QString& folder();

// Copies the small demo into the new folder target (for tests that change it).
void copyTo(const QString& target);

// The demo user's settings text for the database in dbFolder; extra lines come first so that
// they win over the defaults.
QByteArray settings(const QString& dbFolder, const QByteArray& extraLines = {});

// A file with the demo user's settings for plantDay(), written once per process beside its
// database folder (never where a test writes its outputs).
const QString& plantDaySettingsFile();

} // namespace testdemo
