// rastro-host --script: one step per line, each step's outcome printed.
#pragma once

#include "hostlibrary.h"

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>

// Steps: load | DBSyncXE SETTINGS-FILE | SetEmpresa N | R08 modal|modeless |
// R10 modal|modeless | LibExit | unload | answer accept|cancel [MS] | timeout SECONDS.
// A leading "!" expects the step to fail. Blank lines and lines starting with "#" are skipped.
//
// Nobody answers a dialog in a script, so a report step answers them itself: each "answer"
// queued before it accepts or cancels one dialog, MS milliseconds (default 500) after that
// dialog became the active one; a dialog still open "timeout" seconds (default 60, 0: no limit)
// after the step began is cancelled, and the step fails.
class ScriptRunner
{
public:
    ScriptRunner(std::string libraryPath, std::ostream& out);

    // Runs the script; 0 when every step had the expected outcome, 1 at the first that did
    // not, 2 for a script that cannot be read or a step that is not understood.
    int run(std::istream& script);
    int runFile(const std::string& path);

private:
    struct Answer {
        bool accept = true;
        int delayMs = 500;
    };
    // Runs a report step, answering its dialogs; error is set as by step().
    void runAnswering(const std::function<std::string()>& call, std::string& error);

    // Runs one step; sets error to its failure text ("" when it succeeded). False when the
    // step is not understood.
    bool step(const std::string& command, const std::string& argument, std::string& error);

    std::string libraryPath_;
    std::ostream& out_;
    HostLibrary library_;
    std::deque<Answer> answers_;
    int timeoutSeconds_ = 60;
};
