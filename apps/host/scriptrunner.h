// rastro-host --script: one step per line, each step's outcome printed.
#pragma once

#include "hostlibrary.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QWidget;

// Steps (ScriptRunner::kSteps has the text of --help):
//   load | unload | DBSyncXE SETTINGS-FILE | SetEmpresa N | R08|R10 modal|modeless | LibExit
//   type [@NAME] TEXT | click CAPTION | close
//   answer accept|cancel [MS] | timeout SECONDS
// A line is [!][after MS] STEP. "!" expects the step to fail. A step runs as soon as the step
// before it has returned, where that one ran (inside a dialog's loop, if it ran from there);
// "after MS" runs it MS milliseconds after the step before it began instead, from whatever event
// loop runs then (a modal report's, the preview's, a message box's, or the host's between
// steps): that is how a script closes a window, types or calls an export while a dialog waits.
// Blank lines and lines starting with "#" are skipped.
//
// Nobody answers a dialog in a script, so "answer" queues an answer: the next dialog that becomes
// the active one is accepted or cancelled MS milliseconds (default 500) after it opened. A dialog
// still open "timeout" seconds (default 60, 0: no limit) after the outermost running step began is
// cancelled with every other, and that step fails.
class ScriptRunner
{
public:
    static const char* const kSteps;

    ScriptRunner(std::string libraryPath, std::ostream& out);
    ~ScriptRunner();

    // Runs the script; 0 when every step had the expected outcome, 1 at the first that did
    // not, 2 for a script that cannot be read or holds a step that is not understood (then
    // no step runs).
    int run(std::istream& script);
    int runFile(const std::string& path);

private:
    struct Step {
        int line = 0;
        std::string text;    // as written, without "!"
        std::string command; // the step's first word
        std::string argument;
        bool expectFailure = false;
        int afterMs = -1; // -1: once the step before has returned
    };
    struct Answer {
        bool accept = true;
        int delayMs = 500;
    };

    // Parses one line; false with why when it is not a step.
    static bool parse(const std::string& line, Step& step, std::string& why);
    static bool validate(const Step& step, std::string& why);

    // Runs the next step and those that follow it without "after".
    void runFromNext();
    void execute(const Step& step);
    // Runs one step; its failure text, "" when it succeeded.
    std::string perform(const Step& step);
    std::string type(const std::string& argument);
    std::string click(const std::string& caption);
    std::string closeActiveWindow();

    // When the next step is due: the start of the one before plus its delay.
    qint64 dueAt(size_t index) const;
    // Between steps: lets the library's modeless windows run until ms on the clock.
    void waitUntil(qint64 ms);
    // Arms the timer of the step after index when it runs "after" a delay: due while index
    // still runs, it runs from inside index's loop.
    void armNext(size_t index);
    // Every 10 ms once the library's application object exists: answers dialogs and enforces the
    // timeout.
    void ensureTick();
    void tick();
    void cancelEveryDialog();

    std::string libraryPath_;
    std::ostream& out_;
    HostLibrary library_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<qint64> started_; // when each step began, on clock_
    int running_ = 0;             // steps under way (more than one: run from inside another)
    qint64 outermostStart_ = 0;
    bool outermostTimedOut_ = false;
    std::string timedOutDialog_;
    int exitCode_ = 0;
    std::deque<Answer> answers_;
    int timeoutSeconds_ = 60;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> tick_;
    std::unique_ptr<QObject> timers_; // the context of the steps' timers
    QPointer<QWidget> shown_;         // the active dialog the answers wait for
    qint64 shownSince_ = 0;
};
