// The headless run: a report's parameter form filled in and printed without a user, its data
// files written; the archive of a period and the check of a PDF's data run on it. Its three
// ways of running (one report, the archive, the check) share the options, the refusals before
// any work, and one run of a report's form on an open session.
#pragma once

#include "forms/messageservice.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace forms
{
class TCF_Print_Form7;
}

namespace kit
{
class ReportForm;
}

namespace reportengine
{
class PrintTarget;
}

namespace session
{
class DbConnection;
class SettingsText;
} // namespace session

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

// The reports a run can make, by their code ("R08"): each makes a new parameter form on the
// session's connection.
using FormMaker = std::function<std::unique_ptr<kit::ReportForm>(session::DbConnection&)>;
using Reports = std::map<QString, FormMaker>;

// Runs on the filled-in form just before "&Imprime" is clicked (tests put faults in place).
using BeforePrint = std::function<void(kit::ReportForm&)>;

// Runs after each file the archive writes, with the count written so far; false stops the
// archive there, between two files, as Ctrl+C would (tests stop it so).
using ArchiveHook = std::function<bool(int written)>;

// Input refused before any work, with the text that says why.
struct BadInputError {
    QString text;
    bool showUsage = false;
};

void say(const QString& text);

// The forms' messages while rastro-report runs reports of its own choosing (the archive, the
// check): a report that finds nothing is no news there, so information is dropped; warnings and
// errors go to standard error, after beforeSay (which clears a progress line). The service in
// use before is back when this ends.
class QuietMessages : public forms::MessageService
{
public:
    explicit QuietMessages(std::function<void()> beforeSay = {});
    ~QuietMessages() override;
    void information(QWidget*, const QString&) override {}
    void warning(QWidget*, const QString& text) override;
    void error(QWidget*, const QString& text) override;
    void beep() override {}

private:
    std::function<void()> beforeSay_;
    forms::MessageService* previous_;
};

enum class Mode { Report, Archive, Verify };

struct Options {
    Mode mode = Mode::Report;
    bool help = false;
    QString settings, report, line, date, destinos, lotes, camaras, pdf, csv, xlsx;
    bool pdfa = false;       // the PDF as PDF/A-1b, for the archive
    bool attachRows = false; // the rows attached to the PDF, which is then PDF/A-3b
    // R08's check boxes.
    bool conformePara = true;
    bool assinaturas = false;
    // R10's situation: 0 "Conforme", 1 "Não Conforme", 2 "Todas".
    int situacao = 2;
    // --archive FOLDER --from --to [--lines] [--reports]
    QString archive;
    QDate from, to;
    QStringList lines;   // empty: every line the form lists
    QStringList reports; // R08, R10 in the order given
    // --verify REPORT.pdf
    QString verify;
};

// What a run is given besides its options: the reports it can make and the tests' hooks.
struct Hooks {
    Reports reports;
    BeforePrint beforePrint;
    ArchiveHook afterFile{};
};

// The exit code for a failure whose text has been shown.
int exitCodeFor(const std::exception_ptr& failure);

session::SettingsText readSettings(const QString& path);

// Where a run's report goes: the target its pages are printed to (asked before they are made),
// and the exit code once they are printed (the data files written, the rows read).
struct Destination {
    std::function<std::unique_ptr<reportengine::PrintTarget>(kit::ReportForm&)> target;
    std::function<int(kit::ReportForm&)> printed;
};

// The report forms of a session, each made and shown once and then run report after report,
// as a user previews, changes the parameters and previews again.
class ReportForms
{
public:
    // connection and hooks must outlive the forms.
    ReportForms(session::DbConnection& connection, const Hooks& hooks);
    ~ReportForms();

    // Runs the report o names: its form filled in as a user would fill it (line, date, lists,
    // the report's own options), "&Imprime" clicked. Returns the exit code: the form's outcome
    // (NoData, BadInput, a cancelled report) or destination.printed's. Throws BadInputError for
    // a report the run cannot make or a line the form does not list.
    int run(const Options& o, const Destination& destination);
    // The form of report, made on its first use.
    kit::ReportForm& form(const QString& report);

private:
    session::DbConnection& connection_;
    const Hooks& hooks_;
    std::map<QString, std::unique_ptr<kit::ReportForm>> forms_;
};

// One report on a form of its own (see ReportForms::run).
int runForm(const Options& o, session::DbConnection& connection, const Hooks& hooks,
            const Destination& destination);

// The report o names to the files it names (o.pdf, o.csv, o.xlsx), whose paths have been
// checked; the session is open on connection.
int runFiles(const Options& o, session::DbConnection& connection, const Hooks& hooks);
int runArchive(const Options& o, const Hooks& hooks);
int runVerify(const Options& o, const Hooks& hooks);

} // namespace reportrun
