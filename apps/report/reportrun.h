// The work of rastro-report, callable from tests: its options read, the run handed to the
// report kit's headless run.
#pragma once

#include "reports/kit/headlessrun.h"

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

// Runs on the filled-in form just before "&Imprime" is clicked (tests put faults in place);
// only the hook of the report that runs is called.
using FormHook = std::function<void(r08::TF_RMapeamentoCamaraResfriamentoV6&)>;
using R10FormHook = std::function<void(r10::TF_RMapaRegistroPHV6&)>;

// Runs one report as the command line asks (arguments without the program name); the form's
// messages go to standard error, the written PDF's path to standard output.
int run(const QStringList& arguments, const FormHook& beforePrint = {});
int run(const QStringList& arguments, const R10FormHook& beforePrint);
int run(const QStringList& arguments, const ArchiveHook& afterFile);

} // namespace reportrun
