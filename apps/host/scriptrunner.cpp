/*
 * Reads a script, checks all its lines, and only then runs the steps against the library. run
 * waits until a step is due and runFromNext executes it. While a step is blocked in a dialog, that
 * dialog's event loop drives two kinds of timer: those of armNext start later steps inside the
 * running one, and tick answers dialogs and enforces the time limit. Both paths share next_,
 * running_ and exitCode_, so a step runs once and the first unexpected outcome stops the script.
 */
#include "scriptrunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

const char* const ScriptRunner::kSteps =
    "Script steps, one a line ([!][after MS] STEP; \"!\" expects the step to fail):\n"
    "  load | unload               load or unload the library\n"
    "  DBSyncXE SETTINGS-FILE      connect with the settings text in the file\n"
    "  SetEmpresa N                change the company\n"
    "  R08|R10 modal|modeless      open a report (modal: until its window closes)\n"
    "  LibExit                     shut the library down\n"
    "  type [@NAME] TEXT           type TEXT (\\n Enter, \\t Tab, \\\\ a backslash) into the\n"
    "                              field with the focus, or over the content of the field\n"
    "                              NAME (cxDateEditDataAbate, edtDestinos, edtLote, ...)\n"
    "  click CAPTION               click the button CAPTION (&Visualiza, E&xportar, OK)\n"
    "  close                       close the active window, as its close box does\n"
    "  answer accept|cancel [MS]   answer the next dialog MS ms (500) after it opens\n"
    "  timeout SECONDS             a dialog still open then is cancelled and the step\n"
    "                              fails (default 60, 0: none)\n"
    "A step runs as soon as the one before has returned, where that one ran; \"after MS\"\n"
    "runs it MS ms after the one before began, from the event loop running then (a modal\n"
    "report, the preview, a message box): a window closed, a field typed or an export\n"
    "called while a dialog waits. Blank lines and lines starting with # are skipped.\n";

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

// The first word of s, and in rest what follows it.
std::string firstWord(std::string s, std::string& rest)
{
    // s is a copy, so a caller may pass the same string as both arguments, as parse does. For
    // "after 500 click OK" it returns "after" and leaves "500 click OK" in rest. A tab does not
    // end a word.
    const auto space = s.find(' ');
    rest = space == std::string::npos ? std::string() : trim(s.substr(space));
    return s.substr(0, space);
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

bool wholeNumber(const std::string& text, int& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // The eof test refuses trailing characters: "12" passes, "12x" does not. value may have been
    // written even when the result is false.
    return (in >> value) && (in >> std::ws).eof() && value >= 0;
}

bool number(const std::string& text, double& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // The classic locale makes the point the decimal sign whatever the system settings are, so
    // "1.5" reads the same everywhere. Negative numbers pass, unlike in wholeNumber.
    return (in >> value) && (in >> std::ws).eof();
}

// What a user's click on OK (accept) or Cancel / the close box (cancel) would do.
void answerDialog(QWidget* dialog, bool accept)
{
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            const bool accepting = role == QMessageBox::AcceptRole || role == QMessageBox::YesRole;
            // The first button on the wanted side is clicked: for Yes and No, accept clicks Yes
            // and cancel clicks No. A box with only an OK button has none for cancel and falls
            // through to reject() below.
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

// The windows a step looks in, the active one first.
QList<QWidget*> windowsToSearch()
{
    QList<QWidget*> windows;
    // The modal widget comes first because it is the one that takes input while it is open; a
    // window that is both modal and active is listed once.
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (w && !windows.contains(w)) {
            windows << w;
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !windows.contains(w)) {
            windows << w;
        }
    }
    return windows;
}

QString withoutMnemonic(QString caption)
{
    // A double ampersand stands for a real one, so it is parked as \x01 while the single ones are
    // removed: "&Visualiza" becomes "Visualiza" and "A&&B" becomes "A&B".
    return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(u'&')
        .replace(u'\x01', u'&');
}

// TEXT of a type step, its escapes read.
QString unescaped(const std::string& text)
{
    const QString in = QString::fromUtf8(text.c_str());
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'\\' && i + 1 < in.size()) {
            const QChar next = in[++i];
            // Any other escaped character stands for itself, and a backslash at the very end is
            // kept. A path needs its backslashes doubled: C:\temp would type "C:", a Tab and
            // "emp".
            out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            out += in[i];
        }
    }
    return out;
}

// One key as the keyboard gives it to the widget with the focus.
void sendKey(QWidget* to, QChar c)
{
    int key = Qt::Key_unknown;
    QString text(c);
    if (c == u'\n') {
        key = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (c == u'\t') {
        key = Qt::Key_Tab;
    } else if (c.unicode() < 128) {
        // Qt's key codes for ASCII letters are those of the capitals, so both a and A give Key_A
        // and the text carries the case. Characters beyond ASCII keep Key_unknown and reach the
        // widget through the text alone.
        key = c.toUpper().unicode();
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

} // namespace

// out is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(std::string libraryPath, std::ostream& out)
    : libraryPath_(std::move(libraryPath)), out_(out)
{
}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::runFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        out_ << "cannot read script " << path << "\n";
        return 2;
    }
    return run(in);
}

bool ScriptRunner::parse(const std::string& line, Step& step, std::string& why)
{
    std::string text = trim(line);
    // For "! after 500 click OK" the mark is stripped first; then afterMs becomes 500, command
    // "click" and argument "OK". step.text keeps "after 500 click OK" for the messages.
    step.expectFailure = !text.empty() && text[0] == '!';
    if (step.expectFailure) {
        text = trim(text.substr(1));
    }
    step.text = text;
    std::string rest;
    if (firstWord(text, rest) == "after") {
        const std::string ms = firstWord(rest, rest);
        if (!wholeNumber(ms, step.afterMs)) {
            why = "after needs a delay in milliseconds";
            return false;
        }
        text = rest;
    }
    step.command = firstWord(text, step.argument);
    // What follows "type" is typed as it stands, spaces included.
    if (step.command == "type") {
        // firstWord would trim the argument, so the text is cut again after the five characters of
        // "type ": with two spaces, "type  a" types " a". Spaces at the end of the line have
        // already been trimmed.
        step.argument = text.size() > 5 ? text.substr(5) : std::string();
    }
    return validate(step, why);
}

// why is often filled in before the test, so it means something only when the result is false. The
// numbers read here are thrown away; perform reads them again.
bool ScriptRunner::validate(const Step& s, std::string& why)
{
    const std::string& c = s.command;
    int n = 0;
    double d = 0;
    if (c == "load" || c == "unload" || c == "LibExit" || c == "close") {
        return true;
    }
    if (c == "DBSyncXE" || c == "click") {
        why = c + " needs " + (c == "click" ? "a caption" : "a settings file");
        return !s.argument.empty();
    }
    if (c == "SetEmpresa") {
        why = "SetEmpresa needs a number, not '" + s.argument + "'";
        return number(s.argument, d);
    }
    if (c == "R08" || c == "R10") {
        why = c + " needs modal or modeless";
        return s.argument == "modal" || s.argument == "modeless";
    }
    if (c == "type") {
        why = "type needs a text";
        std::string rest;
        return !s.argument.empty() &&
               (s.argument[0] != '@' || !firstWord(s.argument, rest).empty());
    }
    if (c == "answer") {
        std::string delay;
        const std::string what = firstWord(s.argument, delay);
        why = "answer needs accept or cancel and an optional delay in milliseconds";
        return (what == "accept" || what == "cancel") && (delay.empty() || wholeNumber(delay, n));
    }
    if (c == "timeout") {
        why = "timeout needs a whole number of seconds";
        return wholeNumber(s.argument, n);
    }
    why = "unknown step " + c;
    return false;
}

int ScriptRunner::run(std::istream& script)
{
    std::string line;
    // The whole script is parsed before the first step runs, so a bad line returns 2 with nothing
    // executed. Skipped lines are counted too, which keeps the numbers in messages equal to those
    // in the file.
    for (int number = 1; std::getline(script, line); ++number) {
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        Step step;
        step.line = number;
        std::string why;
        if (!parse(text, step, why)) {
            out_ << "line " << number << ": " << step.text << ": not a step (" << why << ")"
                 << std::endl;
            return 2;
        }
        steps_.push_back(step);
    }
    // steps_ must not grow after this point: started_ matches it by index, and execute works with
    // references into it.
    started_.assign(steps_.size(), 0);
    clock_.start();
    while (next_ < steps_.size() && exitCode_ == 0) {
        waitUntil(dueAt(next_));
        runFromNext();
    }
    tick_.reset();
    timers_.reset();
    return exitCode_;
}

qint64 ScriptRunner::dueAt(size_t index) const
{
    // The delay counts from the start of the step before, not its end: if that began at 1200,
    // "after 500" is due at 1700. A result of 0 means at once, which also holds for the first
    // step, as it has none before it.
    return index == 0 || steps_[index].afterMs < 0 ? 0
                                                   : started_[index - 1] + steps_[index].afterMs;
}

void ScriptRunner::waitUntil(qint64 ms)
{
    while (clock_.elapsed() < ms) {
        // Asked again on each round, because the library makes the application and it may not
        // exist yet or may be gone.
        if (QCoreApplication::instance()) {
            ensureTick(); // wakes the wait up every 10 ms
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            QThread::msleep(quint64(std::min<qint64>(5, ms - clock_.elapsed())));
        }
    }
}

void ScriptRunner::runFromNext()
{
    while (next_ < steps_.size() && exitCode_ == 0) {
        // next_ moves on before the step runs. If the step blocks in a dialog, a timer can enter
        // runFromNext again, and that call must start with the following step rather than repeat
        // this one. On return next_ may therefore have advanced by several steps.
        execute(steps_[next_++]);
        if (next_ < steps_.size() && steps_[next_].afterMs >= 0) {
            return; // its time comes from the tick, or from the wait between steps
        }
    }
}

void ScriptRunner::execute(const Step& step)
{
    // step must be an element of steps_, since its index is worked out from its address.
    const size_t index = size_t(&step - steps_.data());
    started_[index] = clock_.elapsed();
    // running_ counts nested steps. The time limit is measured from the outermost one, so steps
    // run inside it do not extend it.
    if (running_ == 0) {
        outermostStart_ = started_[index];
        outermostTimedOut_ = false;
    }
    const bool endsTheApplication = step.command == "LibExit" || step.command == "unload";
    if (running_ == 0 && endsTheApplication) {
        // The application object the timers run on may go with the library.
        tick_.reset();
        timers_.reset();
    } else {
        // The tick comes first because armNext needs the timers_ object that it creates. As long
        // as there is no application both do nothing, and run's wait starts a delayed step.
        ensureTick();
        armNext(index);
    }
    ++running_;
    // This may block for as long as a dialog is open, while later steps run to completion inside
    // it; their result lines then appear before this one's.
    std::string error = perform(step);
    --running_;
    // A time-out is charged to the outermost step, whose own error, if it had one, follows in
    // brackets. It counts as a failure, so it also satisfies a step marked with "!".
    if (running_ == 0 && outermostTimedOut_) {
        error = "timed out after " + std::to_string(timeoutSeconds_) + " s with the dialog \"" +
                timedOutDialog_ + "\" open" + (error.empty() ? "" : " (" + error + ")");
    }
    const std::string where = "line " + std::to_string(step.line) + ": " + step.text;
    const bool failed = !error.empty();
    if (failed && step.expectFailure) {
        out_ << where << ": failed as expected: " << error << std::endl;
    } else if (failed) {
        out_ << where << ": FAILED: " << error << std::endl;
        exitCode_ = 1;
    } else if (step.expectFailure) {
        out_ << where << ": SUCCEEDED, but failure was expected" << std::endl;
        exitCode_ = 1;
    } else {
        out_ << where << ": ok" << std::endl;
    }
    if (exitCode_ != 0 && running_ > 0) {
        cancelEveryDialog(); // so that the steps still running under this one return
    }
}

// Returns an empty text on success, else the error. The steps handled before the loaded() test can
// run without the library.
std::string ScriptRunner::perform(const Step& step)
{
    const std::string& c = step.command;
    if (c == "load") {
        return library_.load(libraryPath_) ? "" : library_.error();
    }
    if (c == "unload") {
        // This step itself accounts for one, so more than one means that another is waiting
        // underneath.
        if (running_ > 1) {
            return "unload while another step is still running: the library's code is under it";
        }
        return library_.unload() ? "" : library_.error();
    }
    if (c == "answer") {
        std::string delay;
        Answer answer;
        answer.accept = firstWord(step.argument, delay) == "accept";
        if (!delay.empty()) {
            wholeNumber(delay, answer.delayMs);
        }
        // Queued for tick, which uses the answers in order, one a dialog. An answer step therefore
        // has to run before the step that blocks in the dialog.
        answers_.push_back(answer);
        return "";
    }
    if (c == "timeout") {
        wholeNumber(step.argument, timeoutSeconds_);
        return "";
    }
    // HostLibrary calls its function pointers without a check, so this test has to precede every
    // export below.
    if (!library_.loaded()) {
        return "the library is not loaded";
    }
    if (c == "DBSyncXE") {
        std::string settings;
        if (!readFile(step.argument, settings)) {
            return "cannot read settings file " + step.argument;
        }
        return library_.dbSyncXE(settings);
    }
    if (c == "SetEmpresa") {
        double company = 0;
        number(step.argument, company);
        return library_.setEmpresa(company);
    }
    if (c == "LibExit") {
        return library_.libExit();
    }
    if (c == "R08" || c == "R10") {
        return library_.report(c == "R10", step.argument == "modal");
    }
    if (!QCoreApplication::instance()) {
        return "no window of the library is open";
    }
    if (c == "type") {
        return type(step.argument);
    }
    if (c == "click") {
        return click(step.argument);
    }
    // Only "close" is left, because validate lets no unknown command into steps_.
    return closeActiveWindow();
}

std::string ScriptRunner::type(const std::string& argument)
{
    std::string text = argument;
    QWidget* field = QApplication::focusWidget();
    if (!argument.empty() && argument[0] == '@') {
        const QString name = QString::fromStdString(firstWord(argument, text).substr(1));
        const auto space = argument.find(' ');
        // firstWord trimmed the text, so it is taken again after exactly one space: "@edtLote  7"
        // types " 7". A name alone types nothing but still focuses the field and, in a line edit
        // or plain text editor, selects its content.
        text = space == std::string::npos ? std::string() : argument.substr(space + 1);
        field = nullptr;
        for (QWidget* window : windowsToSearch()) {
            // The search follows the order of windowsToSearch, so a field in the modal dialog wins
            // over one of the same name in a window behind it.
            if ((field = window->findChild<QWidget*>(name))) {
                break;
            }
        }
        if (!field) {
            return "no field named " + name.toStdString() + " in a window on screen";
        }
        // A user clicks into the field and types over what it holds.
        field->activateWindow();
        field->setFocus(Qt::MouseFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->selectAll();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
            memo->selectAll();
        }
    }
    if (!field) {
        return "no field has the focus";
    }
    for (const QChar c : unescaped(text)) {
        // The focus is looked up for each character because a key can move it: "12\t34" puts 12
        // into one field and 34 into the one Tab leads to. With no focus anywhere the keys go to
        // field.
        QWidget* focused = QApplication::focusWidget();
        sendKey(focused ? focused : field, c);
    }
    return "";
}

std::string ScriptRunner::click(const std::string& caption)
{
    // Both captions lose their mnemonics, so a script may write "&Visualiza" or "Visualiza".
    const QString wanted = withoutMnemonic(QString::fromUtf8(caption.c_str()));
    for (QWidget* window : windowsToSearch()) {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || withoutMnemonic(button->text()) != wanted) {
                continue;
            }
            // The first visible match decides: if it is disabled the step fails, even if a later
            // window has an enabled button with the same caption.
            if (!button->isEnabled()) {
                return "the button " + caption + " is disabled";
            }
            button->click(); // returns when what it opened has closed
            return "";
        }
    }
    return "no button " + caption + " in a window on screen";
}

std::string ScriptRunner::closeActiveWindow()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        window = QApplication::activeWindow();
    }
    if (!window) {
        // No window manager hands the activation back once a dialog has closed: the one window
        // on screen is the one the user would close.
        QList<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                open << w;
            }
        }
        if (open.size() != 1) {
            return "no window is active";
        }
        window = open.first();
    }
    // The title is printed before close(), since a window set to delete itself may not outlive it.
    // The result of close() is not looked at, so a window that refuses to close does not fail the
    // step.
    out_ << "  closed \"" << window->windowTitle().toStdString() << "\"" << std::endl;
    window->close();
    return "";
}

// Lets the step after index start from an event loop opened by the step at index. If that began at
// 1000, the next one says "after 500" and the clock shows 1010, the timer fires in 490 ms. timers_
// is the receiver, so resetting it cancels the timers still pending.
void ScriptRunner::armNext(size_t index)
{
    const size_t next = index + 1;
    if (next >= steps_.size() || steps_[next].afterMs < 0 || !timers_) {
        return;
    }
    // A timer of its own for each step: one whose slot still runs (a step that waits in a
    // dialog) would not fire again from the loops under it.
    QTimer::singleShot(std::max<qint64>(0, dueAt(next) - clock_.elapsed()), timers_.get(),
                       [this, next] {
                           // Between steps the wait runs it: a LibExit that succeeds must not
                           // be called from inside the application's own event processing.
                           if (running_ > 0 && next_ == next && exitCode_ == 0) {
                               // Reached only while a step is still running and this one has not
                               // been started by another path, so a late timer cannot run it
                               // twice.
                               runFromNext();
                           }
                       });
}

void ScriptRunner::ensureTick()
{
    // Calling this repeatedly is harmless, and execute and waitUntil do so because the application
    // can appear in the middle of a script.
    if (tick_ || !QCoreApplication::instance()) {
        return;
    }
    timers_ = std::make_unique<QObject>();
    tick_ = std::make_unique<QTimer>();
    tick_->setInterval(10);
    QObject::connect(tick_.get(), &QTimer::timeout, [this] { tick(); });
    tick_->start();
}

void ScriptRunner::tick()
{
    const qint64 now = clock_.elapsed();
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog != shown_.data()) {
        // The delay of an answer runs from the moment its dialog became the active modal one: seen
        // at 2000 with a delay of 500, it is answered at the first tick from 2500 on. When a
        // nested dialog closes, the wait for the one beneath starts afresh.
        shown_ = dialog;
        shownSince_ = now;
    }
    if (dialog && !answers_.empty() && now - shownSince_ >= answers_.front().delayMs) {
        const Answer answer = answers_.front();
        // Taken off the queue before the dialog reacts, so each answer serves one dialog.
        answers_.pop_front();
        out_ << "  " << (answer.accept ? "accepted" : "cancelled") << " \""
             << dialog->windowTitle().toStdString() << "\"" << std::endl;
        answerDialog(dialog, answer.accept);
        // The dialog may be gone by now, so the time limit is left to the next tick.
        return;
    }
    if (dialog && running_ > 0 && !outermostTimedOut_ && timeoutSeconds_ > 0 &&
        now - outermostStart_ >= qint64(timeoutSeconds_) * 1000) {
        // The limit counts from the start of the outermost step, not from the opening of the
        // dialog: begun at 5000 with 60 seconds, it is reached at 65000. The flag makes this
        // happen once per outermost step, and execute turns it into the error.
        outermostTimedOut_ = true;
        timedOutDialog_ = dialog->windowTitle().toStdString();
        cancelEveryDialog();
    }
}

void ScriptRunner::cancelEveryDialog()
{
    // Cancelling one dialog may uncover or open another, so the loop goes on until none is left;
    // the bound keeps it from running forever if new ones keep appearing.
    for (int i = 0; i < 32; ++i) {
        QWidget* open = QApplication::activeModalWidget();
        if (!open) {
            break;
        }
        answerDialog(open, false);
        if (open->isVisible()) {
            // A dialog can ignore the cancel, for instance by refusing to close. Hiding it ends a
            // QDialog's exec() all the same, so the step waiting in it returns.
            open->hide();
        }
    }
}
