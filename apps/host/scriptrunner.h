// rastro-host --script: one step per line, each step's outcome printed.
#pragma once

#include "hostlibrary.h"

#include <iosfwd>
#include <string>

// Steps: load | DBSyncXE SETTINGS-FILE | SetEmpresa N | R08 modal|modeless |
// R10 modal|modeless | LibExit | unload. A leading "!" expects the step to fail. Blank lines
// and lines starting with "#" are skipped.
class ScriptRunner
{
public:
    ScriptRunner(std::string libraryPath, std::ostream& out);

    // Runs the script; 0 when every step had the expected outcome, 1 at the first that did
    // not, 2 for a script that cannot be read or a step that is not understood.
    int run(std::istream& script);
    int runFile(const std::string& path);

private:
    // Runs one step; sets error to its failure text ("" when it succeeded). False when the
    // step is not understood.
    bool step(const std::string& command, const std::string& argument, std::string& error);

    std::string libraryPath_;
    std::ostream& out_;
    HostLibrary library_;
};
