/*
 * Runs a text script against the library and prints a result line per step. run() splits a line
 * into a command and an argument, and step() carries it out with two separate results: false for a
 * line that is not understood, or an error text for a step that failed. The answer and timeout
 * steps just store what later report steps use. Those go through runAnswering(), where a timer
 * answers or cancels dialogs while the report call is blocked.
 */
#include "scriptrunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace
{

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// What a user's click on OK (accept) or Cancel / the close box (cancel) would do.
void answerDialog(QWidget* dialog, bool accept)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        // The first button whose role fits is clicked: an accept or yes role for accept, another
        // role for cancel. A box with just an OK button has nothing to click for cancel and goes
        // on to reject() below.
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            const bool accepting = role == QMessageBox::AcceptRole || role == QMessageBox::YesRole;
            if (accept == accepting) {
                button->click();
                return;
            }
        }
    }
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        accept ? d->accept() : d->reject();
    } else {
        dialog->close();
    }
}

bool wholeNumber(const std::string& text, int& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // The whole text must be one non-negative number: "250" passes, while "", "250ms", "-1" and a
    // number too large for int fail.
    return (in >> value) && (in >> std::ws).eof() && value >= 0;
}

} // namespace

ScriptRunner::ScriptRunner(std::string libraryPath, std::ostream& out)
    : libraryPath_(std::move(libraryPath)), out_(out)
{
}

int ScriptRunner::runFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        out_ << "cannot read script " << path << "\n";
        return 2;
    }
    return run(in);
}

int ScriptRunner::run(std::istream& script)
{
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const bool expectFailure = text[0] == '!';
        if (expectFailure) {
            text = trim(text.substr(1));
        }
        // Without a space find() returns npos, so the whole text becomes the command and the
        // argument is empty. "answer accept 250" gives the command "answer" and the argument
        // "accept 250", which step() splits again.
        const auto space = text.find(' ');
        const std::string command = text.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : trim(text.substr(space));

        std::string error;
        const std::string where = "line " + std::to_string(number) + ": " + text;
        // A line that is not understood ends the run with 2 even after a leading "!", so a
        // misspelt step can't pass as an expected failure.
        if (!step(command, argument, error)) {
            out_ << where << ": not a step (" << error << ")" << std::endl;
            return 2;
        }
        const bool failed = !error.empty();
        if (failed && expectFailure) {
            out_ << where << ": failed as expected: " << error << std::endl;
        } else if (failed) {
            out_ << where << ": FAILED: " << error << std::endl;
            return 1;
        } else if (expectFailure) {
            out_ << where << ": SUCCEEDED, but failure was expected" << std::endl;
            return 1;
        } else {
            out_ << where << ": ok" << std::endl;
        }
    }
    return 0;
}

bool ScriptRunner::step(const std::string& command, const std::string& argument, std::string& error)
{
    if (command == "load") {
        if (!library_.load(libraryPath_)) {
            error = library_.error();
        }
        return true;
    }
    if (command == "unload") {
        if (!library_.unload()) {
            error = library_.error();
        }
        return true;
    }
    if (command == "answer") {
        const auto space = argument.find(' ');
        const std::string what = argument.substr(0, space);
        Answer answer;
        answer.accept = what == "accept";
        if ((what != "accept" && what != "cancel") ||
            (space != std::string::npos &&
             !wholeNumber(trim(argument.substr(space)), answer.delayMs))) {
            error = "answer needs accept or cancel and an optional delay in milliseconds";
            return false;
        }
        // Answers queue in script order and are used up by later report steps; those that one step
        // leaves over stay for the next.
        answers_.push_back(answer);
        return true;
    }
    if (command == "timeout") {
        if (!wholeNumber(argument, timeoutSeconds_)) {
            error = "timeout needs a whole number of seconds";
            return false;
        }
        return true;
    }
    const bool known = command == "DBSyncXE" || command == "SetEmpresa" || command == "LibExit" ||
                       command == "R08" || command == "R10";
    if (!known) {
        error = "unknown step " + command;
        return false;
    }
    // A known step without a loaded library counts as a failure, not as a script error, so "!R08
    // modal" can test for it.
    if (!library_.loaded()) {
        error = "the library is not loaded";
        return true;
    }
    if (command == "DBSyncXE") {
        std::string settings;
        if (!readFile(argument, settings)) {
            error = "cannot read settings file " + argument;
            return true;
        }
        error = library_.dbSyncXE(settings);
    } else if (command == "SetEmpresa") {
        std::istringstream in(argument);
        in.imbue(std::locale::classic());
        double company = 0;
        if (!(in >> company) || !(in >> std::ws).eof()) {
            error = "SetEmpresa needs a number, not '" + argument + "'";
            return false;
        }
        error = library_.setEmpresa(company);
    } else if (command == "LibExit") {
        error = library_.libExit();
    } else {
        if (argument != "modal" && argument != "modeless") {
            error = command + " needs modal or modeless";
            return false;
        }
        const bool r10 = command == "R10", modal = argument == "modal";
        runAnswering([&] { return library_.report(r10, modal); }, error);
    }
    return true;
}

void ScriptRunner::runAnswering(const std::function<std::string()>& call, std::string& error)
{
    if (!QCoreApplication::instance()) {
        error = call(); // no window can open before the library has started
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // QPointer turns null when the dialog is destroyed, so a new dialog that happens to get the
    // same address is still noticed and its delay starts afresh.
    QPointer<QWidget> shown;  // the active dialog
    qint64 shownSince = 0;
    std::string timedOut;
    QTimer poll;
    poll.setInterval(20);
    // A modal dialog blocks inside call() in an event loop of its own, and that loop delivers
    // these ticks, about 20 ms apart. This is how a dialog gets answered although the call has not
    // returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog != shown.data()) {
            shown = dialog;
            shownSince = clock.elapsed();
        }
        if (!dialog) {
            return;
        }
        // The delay counts from the tick that first saw this dialog: seen at 120 ms with a delay
        // of 500, it is answered at the first tick from 620 ms on. One tick answers one dialog.
        if (!answers_.empty() && clock.elapsed() - shownSince >= answers_.front().delayMs) {
            const Answer answer = answers_.front();
            answers_.pop_front();
            out_ << "  " << (answer.accept ? "accepted" : "cancelled") << " \""
                 << dialog->windowTitle().toStdString() << "\"" << std::endl;
            answerDialog(dialog, answer.accept);
            return;
        }
        // Counted from the start of the step, not of the dialog, and reached when no answer is due
        // on this tick. The product is taken in 64 bits, since 2147484 seconds in milliseconds
        // already exceed int.
        if (timeoutSeconds_ > 0 && clock.elapsed() >= qint64(timeoutSeconds_) * 1000) {
            poll.stop();
            timedOut = dialog->windowTitle().toStdString();
            // Every dialog still open, so that the step can return.
            for (int i = 0; i < 32; ++i) {
                // Closing one dialog can bring another to the front, hence the loop; its bound of
                // 32 ends it for code that keeps opening dialogs.
                QWidget* open = QApplication::activeModalWidget();
                if (!open) {
                    break;
                }
                answerDialog(open, false);
                // A dialog may refuse to close; hiding it ends its modal loop all the same.
                if (open->isVisible()) {
                    open->hide();
                }
            }
        }
    });
    poll.start();
    error = call();
    poll.stop();
    if (!timedOut.empty()) {
        error = "timed out after " + std::to_string(timeoutSeconds_) + " s with the dialog \"" +
                timedOut + "\" open" + (error.empty() ? "" : " (" + error + ")");
    }
}
