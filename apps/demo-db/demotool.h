// The command line of rastro-demo-db, in a library of its own so that tests can drive it.
#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace demotool
{

// Runs rastro-demo-db with args (without the program name):
//   --out DIR [--seed N] [--date YYYY-MM-DD] [--animals N] [--chambers N] [--days N]
//       [--role-password P]
//   --summary DIR
// Writes results to out and errors to err. Returns the exit code: 0 done, 1 failed,
// 2 bad command line.
int demoDbMain(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace demotool
