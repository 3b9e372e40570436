// A small demo ERP database for the tests, made once per test process.
#pragma once

#include <QByteArray>
#include <QString>

namespace testdemo
{

// The demo role password the generator is given.
inline const char* const kRolePassword = "VORLAUSER2024";

// Folder of a small demo database (deleted when the process ends).
const QString& folder();

// Copies the demo database into the new folder target (for tests that change it).
void copyTo(const QString& target);

// The demo user's settings text for the database in dbFolder; extra lines come first so that
// they win over the defaults.
QByteArray settings(const QString& dbFolder, const QByteArray& extraLines = {});

} // namespace testdemo
