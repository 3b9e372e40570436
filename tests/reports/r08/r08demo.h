// The demo database the R08 tests read, made once per test process: the demo day
// 15/12/2026 of the default plant.
#pragma once

#include "erpdb/demogenerator.h"

#include <QByteArray>
#include <QString>

namespace r08test
{

// Folder of the demo database (removed when the process ends).
const QString& folder();
// What the generator made: the demo line, date and company.
const erpdb::DemoResult& demo();
// The demo user's settings text for it, as the host hands it to DBSyncXE.
QByteArray settingsText();

} // namespace r08test
