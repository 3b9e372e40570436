// The work of rastro-report, callable from tests.
#pragma once

#include <QStringList>

#include <functional>

namespace r08
{
class TF_RMapeamentoCamaraResfriamentoV6;
}

namespace r10
{
class TF_RMapaRegistroPHV6;
}

namespace reportrun
{

// Exit codes, as the README lists them.
enum Exit {
    Written = 0,       // the PDF is written (or --help was asked)
    Failed = 1,        // any other failure: a report handler's error, a cancelled report
    BadInput = 2,      // bad arguments, settings or output, or a list value that is no number
    NoData = 3,        // nothing to report for the line, date and lists
    DatabaseError = 4, // the database refused a login, a statement or the session set-up
    OutputFailed = 5,  // the finished report could not be written (a full disk, say)
    DataChanged = 6    // --verify: the rows behind the report are not what they were
};

// Runs on the filled-in form just before "&Imprime" is clicked (tests put faults in place);
// only the hook of the report that runs is called.
using FormHook = std::function<void(r08::TF_RMapeamentoCamaraResfriamentoV6&)>;
using R10FormHook = std::function<void(r10::TF_RMapaRegistroPHV6&)>;

// Runs after each file the archive writes, with the count written so far; false stops the
// archive there, between two files, as Ctrl+C would (tests stop it so).
using ArchiveHook = std::function<bool(int written)>;

// Runs one report as the command line asks (arguments without the program name); the form's
// messages go to standard error, the written PDF's path to standard output.
int run(const QStringList& arguments, const FormHook& beforePrint = {});
int run(const QStringList& arguments, const R10FormHook& beforePrint);
int run(const QStringList& arguments, const ArchiveHook& afterFile);

} // namespace reportrun
