// The work of rastro-report, callable from tests.
#pragma once

#include <QStringList>

namespace reportrun
{

// Exit codes.
enum Exit { Written = 0, Failed = 1, BadInput = 2, NoData = 3, DatabaseError = 4 };

// Runs one report as the command line asks; messages go to standard error.
int run(const QStringList& arguments);

} // namespace reportrun
