// rastro-report's command line: its options read and checked, the outputs refused as the
// preview refuses them, the run handed to the report kit's headless run.
#include "reportrun.h"

#include "forms/messageservice.h"
#include "forms/outputpaths.h"
#include "lookup/sharedsearchdialogs.h"
#include "reports/r08/r08form.h"
#include "reports/r10/r10form.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <optional>

namespace reportrun
{

namespace
{

// Goes to standard error, and only for a BadInputError with showUsage set; --help prints the
// parser's own text instead. The options are therefore listed twice, here and in Parser, and a new
// one has to be added to both.
const char* const kUsage =
    "usage: rastro-report --settings FILE --report R08 --line ID --date DD/MM/YYYY\n"
    "                     [--destinos A,B] [--lotes 1,2] [--camaras 3,4]\n"
    "                     [--conforme-para on|off] [--assinaturas on|off]\n"
    "                     [--pdf OUT.pdf [--pdfa] [--attach-rows]] [--csv OUT.csv]\n"
    "                     [--xlsx OUT.xlsx]\n"
    "       rastro-report --settings FILE --report R10 --line ID --date DD/MM/YYYY\n"
    "                     [--destinos A,B] [--lotes 1,2] [--camaras 3,4]\n"
    "                     [--situacao 0|1|2]\n"
    "                     [--pdf OUT.pdf [--pdfa] [--attach-rows]] [--csv OUT.csv]\n"
    "                     [--xlsx OUT.xlsx]\n"
    "       rastro-report --settings FILE --archive FOLDER --from DD/MM/YYYY --to DD/MM/YYYY\n"
    "                     [--lines 1,5] [--reports R08,R10] [--situacao 0|1|2]\n"
    "       rastro-report --settings FILE --verify REPORT.pdf\n"
    "At least one of --pdf, --csv and --xlsx is given; --csv and --xlsx write the rows the\n"
    "report prints. Every PDF carries the report's parameters and the digest of its rows in\n"
    "its metadata; --verify runs the report again and compares.\n";

// Appended to the --help text by helpText(), which reads it as Latin-1, so it has to stay plain
// ASCII or accents would come out garbled.
const char* const kExitCodes =
    "Exit codes:\n"
    "  0  the PDF and the data files are written (their paths go to standard output)\n"
    "  1  any other failure (a report handler's error, a cancelled report)\n"
    "  2  bad input: an argument (an option of the other report too), the settings,\n"
    "     the output file, a list value that is not a whole number, an unknown\n"
    "     production line\n"
    "  3  nothing to report for the line, date and lists\n"
    "  4  a database error\n"
    "  5  the finished report could not be written (a full disk, say)\n"
    "  6  --verify: the data behind the report has changed since it was written\n";

// The form's messages on standard error instead of message boxes.
class StderrMessages : public forms::MessageService
{
public:
    // Registers itself for as long as it lives. The destructor sets the instance to null rather
    // than restoring an earlier one, so two of these must not overlap; runReport() keeps a single
    // one on its stack for the whole run.
    StderrMessages() { setInstance(this); }
    ~StderrMessages() override { setInstance(nullptr); }
    void information(QWidget*, const QString& text) override { say(text); }
    void warning(QWidget*, const QString& text) override { say(text); }
    void error(QWidget*, const QString& text) override { say(text); }
    void beep() override {}
};

// Matches the exact lower-case words only: "ON", "1" and an empty value all throw, so a typing
// error cannot quietly become off.
bool onOff(const QString& option, const QString& value)
{
    if (value == QLatin1String("on")) {
        return true;
    }
    if (value == QLatin1String("off")) {
        return false;
    }
    throw BadInputError{QStringLiteral("--%1 takes on or off, not '%2'").arg(option, value), true};
}

// The command line's options, each kept as a member so that the parsing functions can hand the
// same object to isSet() and values() instead of repeating its name.
struct Parser {
    QCommandLineParser parser;
    // This initializer already calls into parser, so parser has to stay declared above it. The
    // other options need no parser to be built and are registered in the constructor's body.
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption settings{QStringLiteral("settings"),
                                QStringLiteral("The host's settings text (KEY=VALUE lines)."),
                                QStringLiteral("FILE")};
    QCommandLineOption report{QStringLiteral("report"), QStringLiteral("The report: R08 or R10."),
                              QStringLiteral("NAME")};
    QCommandLineOption line{QStringLiteral("line"), QStringLiteral("The production line's id."),
                            QStringLiteral("ID")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("The slaughter date."),
                            QStringLiteral("DD/MM/YYYY")};
    QCommandLineOption destinos{QStringLiteral("destinos"),
                                QStringLiteral("Destination codes, separated by commas."),
                                QStringLiteral("A,B")};
    QCommandLineOption lotes{QStringLiteral("lotes"),
                             QStringLiteral("Lot numbers, separated by commas."),
                             QStringLiteral("1,2")};
    QCommandLineOption camaras{QStringLiteral("camaras"),
                               QStringLiteral("Chamber codes, separated by commas."),
                               QStringLiteral("3,4")};
    QCommandLineOption conformePara{QStringLiteral("conforme-para"),
                                    QStringLiteral("R08: show the \"Conforme Para\" columns (on)."),
                                    QStringLiteral("on|off")};
    QCommandLineOption assinaturas{QStringLiteral("assinaturas"),
                                   QStringLiteral("R08: show the signature lines (off)."),
                                   QStringLiteral("on|off")};
    QCommandLineOption situacao{
        QStringLiteral("situacao"),
        QStringLiteral("R10: the situation, 0 \"Conforme\", 1 \"Não Conforme\" or 2 "
                       "\"Todas\" (2)."),
        QStringLiteral("0|1|2")};
    QCommandLineOption pdf{QStringLiteral("pdf"),
                           QStringLiteral("The PDF to write; written only when complete."),
                           QStringLiteral("OUT.pdf")};
    QCommandLineOption pdfa{QStringLiteral("pdfa"),
                            QStringLiteral("Write the PDF as PDF/A-1b, for the archive.")};
    QCommandLineOption csv{QStringLiteral("csv"),
                           QStringLiteral("The report's rows as CSV for pt_BR spreadsheets."),
                           QStringLiteral("OUT.csv")};
    QCommandLineOption xlsx{QStringLiteral("xlsx"),
                            QStringLiteral("The report's rows as an XLSX workbook."),
                            QStringLiteral("OUT.xlsx")};
    QCommandLineOption attachRows{
        QStringLiteral("attach-rows"),
        QStringLiteral("Attach the report's rows to the PDF as a pt_BR CSV file, so that "
                       "--verify can say what changed; the PDF is then PDF/A-3b.")};
    QCommandLineOption archive{
        QStringLiteral("archive"),
        QStringLiteral("Archive every report of a period into FOLDER: one PDF/A-3b with its rows "
                       "attached per report, line and day with data, in FOLDER/YYYY/MM, and the "
                       "manifest FOLDER/manifesto.csv. Files already complete are skipped."),
        QStringLiteral("FOLDER")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("--archive: the first slaughter date."),
                            QStringLiteral("DD/MM/YYYY")};
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("--archive: the last slaughter date."),
                          QStringLiteral("DD/MM/YYYY")};
    QCommandLineOption lines{
        QStringLiteral("lines"),
        QStringLiteral("--archive: the production lines' ids (every line the form lists)."),
        QStringLiteral("1,5")};
    QCommandLineOption reports{QStringLiteral("reports"),
                               QStringLiteral("--archive: the reports (R08,R10)."),
                               QStringLiteral("R08,R10")};
    QCommandLineOption verify{
        QStringLiteral("verify"),
        QStringLiteral("Run the report a PDF of rastro's was made from again, with the "
                       "parameters in its metadata, and compare its rows: exit 0 when they "
                       "are the same, 6 and what changed, half carcass by half carcass, when not."),
        QStringLiteral("REPORT.pdf")};

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Runs a report's parameter form without a user and writes the report "
                           "to a PDF; archives a period's reports; checks a report's data."));
        // An option left out of this list is unknown to the parser even though it is a member:
        // parse() would then fail on a command line that uses it.
        parser.addOptions({settings,   report,       line,        date,     destinos, lotes,
                           camaras,    conformePara, assinaturas, situacao, pdf,      pdfa,
                           attachRows, csv,          xlsx,        archive,  from,     to,
                           lines,      reports,      verify});
    }
};

QString helpText(const Parser& p)
{
    return p.parser.helpText() + u'\n' + QString::fromLatin1(kExitCodes);
}

// The value of option, given at most once; required: given and not empty.
QString single(const Parser& p, const QCommandLineOption& option, bool required)
{
    // All the values given for the option, in order, so a repeated option shows up as more than
    // one entry instead of the last one silently winning.
    const QStringList values = p.parser.values(option);
    const QString name = option.names().constFirst();
    if (values.size() > 1) {
        throw BadInputError{QStringLiteral("--%1 is given more than once").arg(name), true};
    }
    if (required && (values.isEmpty() || values.constFirst().isEmpty())) {
        throw BadInputError{QStringLiteral("--%1 is required").arg(name), true};
    }
    // An optional option that was not given yields an empty string, the same as one given with an
    // empty value. Callers that must tell the two apart ask isSet() first.
    return values.value(0);
}

// Only the options of one way of running may be given with it.
void refuseOthers(const Parser& p, const QString& mode,
                  const QList<const QCommandLineOption*>& allowed)
{
    // Goes through what was actually given, not through all known options. With "--verify a.pdf
    // --csv b.csv" the names settings (if given) and verify are found in allowed, csv is not, and
    // the message names csv and the mode.
    for (const QString& name : p.parser.optionNames()) {
        bool ok = false;
        for (const QCommandLineOption* option : allowed) {
            ok = ok || option->names().contains(name);
        }
        if (!ok) {
            throw BadInputError{QStringLiteral("--%1 não é uma opção de --%2").arg(name, mode),
                                true};
        }
    }
}

QDate dateOption(const Parser& p, const QCommandLineOption& option)
{
    const QString text = single(p, option, true);
    // Checks the calendar as well as the shape: 31/02/2024 yields an invalid date and is refused.
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid()) {
        throw BadInputError{QStringLiteral("--%1 takes a date DD/MM/YYYY, not '%2'")
                                .arg(option.names().constFirst(), text)};
    }
    return date;
}

int situacaoOption(const Parser& p)
{
    const QString situacao = single(p, p.situacao, false);
    // The position in the list is the number itself, so "1" gives 1. Comparing text rather than
    // converting makes "01" and an empty value give -1, which is refused; callers therefore come
    // here only when the option is set.
    const int index =
        QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.indexOf(
            situacao);
    if (index < 0) {
        throw BadInputError{QStringLiteral("--situacao takes 0, 1 or 2, not '%1'").arg(situacao),
                            true};
    }
    return index;
}

Options parseVerify(const Parser& p)
{
    // The report, line, date and lists come from the PDF's metadata, so giving them here as well
    // could only contradict it. They are refused before the required options are read.
    refuseOthers(p, QStringLiteral("verify"), {&p.settings, &p.verify});
    Options o;
    o.mode = Mode::Verify;
    o.settings = single(p, p.settings, true);
    o.verify = single(p, p.verify, true);
    return o;
}

Options parseArchive(const Parser& p)
{
    refuseOthers(p, QStringLiteral("archive"),
                 {&p.settings, &p.archive, &p.from, &p.to, &p.lines, &p.reports, &p.situacao});
    Options o;
    o.mode = Mode::Archive;
    o.settings = single(p, p.settings, true);
    o.archive = single(p, p.archive, true);
    o.from = dateOption(p, p.from);
    o.to = dateOption(p, p.to);
    // Equal dates pass: they make a period of one day.
    if (o.from > o.to) {
        throw BadInputError{QStringLiteral("--from %1 vem depois de --to %2")
                                .arg(o.from.toString(QStringLiteral("dd/MM/yyyy")),
                                     o.to.toString(QStringLiteral("dd/MM/yyyy")))};
    }
    // Empty parts are dropped, so "1,,5" gives 1 and 5, and a repeated id is kept once: "1,5,1"
    // also gives 1 and 5. Without --lines the loop does not run and o.lines stays empty, which
    // stands for every line the form lists.
    for (const QString& line : single(p, p.lines, false).split(u',', Qt::SkipEmptyParts)) {
        bool whole = false;
        line.toLongLong(&whole);
        if (!whole) {
            throw BadInputError{QStringLiteral("unknown production line '%1'").arg(line)};
        }
        if (!o.lines.contains(line)) {
            o.lines << line;
        }
    }
    const QString reports = single(p, p.reports, false);
    // Without a value both reports are archived. Unlike the lines, the split here keeps empty
    // parts, so "R08," fails on the empty second name. The order given is kept and repeats are
    // dropped.
    for (const QString& report : reports.isEmpty()
                                     ? QStringList{QStringLiteral("R08"), QStringLiteral("R10")}
                                     : reports.split(u',')) {
        if (report != QLatin1String("R08") && report != QLatin1String("R10")) {
            throw BadInputError{
                QStringLiteral("unknown report '%1' (this tool runs R08 and R10)").arg(report)};
        }
        if (!o.reports.contains(report)) {
            o.reports << report;
        }
    }
    // Asked first because situacaoOption() refuses an empty value; when the option is absent, the
    // default in Options stands.
    if (p.parser.isSet(p.situacao)) {
        o.situacao = situacaoOption(p);
    }
    return o;
}

// The outputs of one report's run: at least one, --pdfa and --attach-rows only with a PDF.
void readOutputs(const Parser& p, Options& o)
{
    o.pdf = single(p, p.pdf, false);
    o.csv = single(p, p.csv, false);
    o.xlsx = single(p, p.xlsx, false);
    o.pdfa = p.parser.isSet(p.pdfa);
    o.attachRows = p.parser.isSet(p.attachRows);
    // An empty path counts as no output from here on, so --pdf with an empty value does not
    // satisfy this check. One data file on its own is enough: a run with only --csv needs no PDF.
    if (o.pdf.isEmpty() && o.csv.isEmpty() && o.xlsx.isEmpty()) {
        throw BadInputError{QStringLiteral("--pdf is required (or --csv or --xlsx)"), true};
    }
    if (o.pdfa && o.pdf.isEmpty()) {
        throw BadInputError{QStringLiteral("--pdfa needs --pdf"), true};
    }
    if (o.attachRows && o.pdf.isEmpty()) {
        throw BadInputError{QStringLiteral("--attach-rows needs --pdf"), true};
    }
}

// The options that belong to one of the reports. Given with the other one, they would be
// silently ignored: refused instead.
void readReportOptions(const Parser& p, Options& o)
{
    // Anything other than R08 is taken for R10, which is why parseReport() checks the report's
    // name before calling this function.
    const bool r08 = o.report == QLatin1String("R08");
    // The options are told apart by address: situacao belongs to R10, the other two to R08. For
    // "--report R08 --situacao 1", ofR08 is false and r08 is true, they differ, and the message
    // says that --situacao is an option of R10, not of R08.
    for (const QCommandLineOption* option : {&p.conformePara, &p.assinaturas, &p.situacao}) {
        const bool ofR08 = option != &p.situacao;
        if (p.parser.isSet(*option) && ofR08 != r08) {
            throw BadInputError{QStringLiteral("--%1 is an option of %2, not of %3")
                                    .arg(option->names().constFirst(),
                                         ofR08 ? QStringLiteral("R08") : QStringLiteral("R10"),
                                         o.report),
                                true};
        }
    }
    // Each value is read only when its option was given, since onOff() would throw on the empty
    // string that single() returns for an absent one. Otherwise the default in Options is left
    // alone.
    if (p.parser.isSet(p.conformePara)) {
        o.conformePara = onOff(QStringLiteral("conforme-para"), single(p, p.conformePara, false));
    }
    if (p.parser.isSet(p.assinaturas)) {
        o.assinaturas = onOff(QStringLiteral("assinaturas"), single(p, p.assinaturas, false));
    }
    if (p.parser.isSet(p.situacao)) {
        o.situacao = situacaoOption(p);
    }
}

Options parseReport(const Parser& p)
{
    // The archive's own options are refused up front, before the required ones are asked for.
    // Otherwise someone who forgot --archive would be told that --report is missing, not that
    // --from belongs elsewhere. The mode is not set here: runReport() takes whatever is neither
    // Archive nor Verify for a single report.
    for (const QCommandLineOption* option : {&p.from, &p.to, &p.lines, &p.reports}) {
        if (p.parser.isSet(*option)) {
            throw BadInputError{
                QStringLiteral("--%1 é uma opção de --archive").arg(option->names().constFirst()),
                true};
        }
    }
    Options o;
    o.settings = single(p, p.settings, true);
    o.report = single(p, p.report, true);
    o.line = single(p, p.line, true);
    o.date = single(p, p.date, true);
    readOutputs(p, o);
    o.destinos = single(p, p.destinos, false);
    o.lotes = single(p, p.lotes, false);
    o.camaras = single(p, p.camaras, false);
    if (o.report != QLatin1String("R08") && o.report != QLatin1String("R10")) {
        throw BadInputError{
            QStringLiteral("unknown report '%1' (this tool runs R08 and R10)").arg(o.report)};
    }
    readReportOptions(p, o);
    // Only a check: the parsed date is dropped and o.date keeps the text as it was typed.
    if (!QDate::fromString(o.date, QStringLiteral("dd/MM/yyyy")).isValid()) {
        throw BadInputError{QStringLiteral("--date takes a date DD/MM/YYYY, not '%1'").arg(o.date)};
    }
    // Looks at the form of the id only. No database is open yet, so a number that no production
    // line has still passes here.
    bool numeric = false;
    o.line.toDouble(&numeric);
    if (!numeric) {
        throw BadInputError{QStringLiteral("unknown production line '%1'").arg(o.line)};
    }
    return o;
}

// Turns the arguments into checked Options or throws BadInputError; it touches neither the
// settings file nor the database. The order of the tests decides which message the user sees when
// several things are wrong.
Options parse(const QStringList& args)
{
    Parser p;
    // The parser skips the first entry as the program's name, and args comes without one, so a
    // name is put in front; otherwise the first real option would be lost. parse() returns false
    // on an error, where process() would end the program itself and bypass the exit codes.
    if (!p.parser.parse(QStringList{QStringLiteral("rastro-report")} + args)) {
        throw BadInputError{p.parser.errorText(), true};
    }
    // Comes before the checks for required options, so --help works on its own. addHelpOption()
    // registers help-all too, but that one has no member here and is asked for by name.
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        Options o;
        o.help = true;
        return o;
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        throw BadInputError{QStringLiteral("unexpected argument '%1'")
                                .arg(p.parser.positionalArguments().constFirst()),
                            true};
    }
    // If both --verify and --archive are given, this branch wins and refuseOthers() then rejects
    // archive, so the two are never combined.
    if (p.parser.isSet(p.verify)) {
        return parseVerify(p);
    }
    if (p.parser.isSet(p.archive)) {
        return parseArchive(p);
    }
    return parseReport(p);
}

} // namespace

namespace
{

// A target the forms would refuse is refused here too, before any work, with the option that
// names it.
void checkOutput(const QString& option, const QString& file, const QStringList& inputs)
{
    // The inputs go along so that an output that would overwrite one of them can be recognised;
    // check.input then tells which one it was.
    const forms::OutputCheck check = forms::checkOutputPath(file, inputs);
    switch (check.refusal) {
    case forms::OutputRefusal::Accepted:
        return;
    case forms::OutputRefusal::NoFileName:
        throw BadInputError{QStringLiteral("--%1 %2 names no file").arg(option, file)};
    case forms::OutputRefusal::Folder:
        throw BadInputError{QStringLiteral("--%1 %2 is a folder").arg(option, file)};
    case forms::OutputRefusal::NotRegularFile:
        throw BadInputError{QStringLiteral("--%1 %2 is not a regular file (a device, a FIFO "
                                           "or a socket); it is left as it is")
                                .arg(option, file)};
    case forms::OutputRefusal::InputOfRun:
        // When the paths are the same as written, naming the file once is enough. When they
        // differ, for instance because the output is a link to the input, the message below also
        // gives the input's path, as the clash would be hard to see otherwise.
        if (QFileInfo(check.input).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) {
            throw BadInputError{
                QStringLiteral("--%1 %2 is an input of this run; it is left as it is")
                    .arg(option, file)};
        }
        throw BadInputError{
            QStringLiteral("--%1 %2 is %3, an input of this run; it is left as it is")
                .arg(option, file)
                .arg(QDir::toNativeSeparators(check.input))};
    case forms::OutputRefusal::NotWritable:
        throw BadInputError{QStringLiteral("cannot write %1").arg(file)};
    case forms::OutputRefusal::DanglingLink:
        throw BadInputError{
            QStringLiteral("--%1 %2 is a link to nothing; it is left as it is").arg(option, file)};
    // Leaves the switch for the throw below it, which needs the folder's name. Accepted is the
    // only case that returns, so a refusal without a case of its own would still end in an error.
    case forms::OutputRefusal::FolderNotWritable:
        break;
    }
    throw BadInputError{QStringLiteral("cannot write %1: the folder %2 is missing or not "
                                       "writable")
                            .arg(file, QDir::toNativeSeparators(check.folder))};
}

// Two outputs in one file would leave only the last one written, with both reported as
// written: refused before any work.
void checkDistinctOutputs(const QList<std::pair<QString, QString>>& outputs)
{
    // Starting j after i compares each pair once and no output with itself. With all three outputs
    // that is pdf-csv, pdf-xlsx and csv-xlsx; with a single one the inner loop never runs.
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            if (forms::sameOutputFile(outputs[i].second, outputs[j].second)) {
                throw BadInputError{
                    QStringLiteral("--%1 and --%2 name the same file %3")
                        .arg(outputs[i].first, outputs[j].first, outputs[j].second)};
            }
        }
    }
}

// The common path behind the three run() overloads: parse, branch to help, archive or verify, or
// else check the outputs, open the session and run one report. Errors are thrown from any depth
// and become a message and an exit code only in the handlers at the end.
int runReport(const QStringList& arguments, const Hooks& hooks)
{
    // Declared outside the try block so that it is still registered while the handlers run, and
    // gone when the function returns.
    StderrMessages messages;
    try {
        const Options options = parse(arguments);
        if (options.help) {
            // Help that was asked for goes to standard output and counts as success, whereas the
            // usage text after an error goes to standard error. A fresh Parser is enough, since
            // the text depends on the registered options and not on the arguments.
            std::fputs(helpText(Parser()).toLocal8Bit().constData(), stdout);
            return Written;
        }
        if (options.mode == Mode::Archive) {
            return runArchive(options, hooks);
        }
        if (options.mode == Mode::Verify) {
            return runVerify(options, hooks);
        }
        const session::SettingsText settings = readSettings(options.settings);
        // The settings file and the database files behind the configured server name are what this
        // run reads, so no output may replace them. This is why the settings have to be read
        // before the outputs are checked.
        const QStringList inputs = QStringList{options.settings} +
                                   session::databaseFiles(settings.value(session::kServerName));
        QList<std::pair<QString, QString>> outputs;
        // The option's name travels with its file so that both checks can say which option is at
        // fault. Outputs that were not asked for are skipped, as an empty path would be refused.
        for (const auto& [option, file] : {std::pair{QStringLiteral("pdf"), options.pdf},
                                           std::pair{QStringLiteral("csv"), options.csv},
                                           std::pair{QStringLiteral("xlsx"), options.xlsx}}) {
            if (!file.isEmpty()) {
                checkOutput(option, file, inputs);
                outputs.append({option, file});
            }
        }
        checkDistinctOutputs(outputs);
        // Opened only after every output has passed, so a bad path costs no connection. The scope
        // must outlive runFiles(), which works on its connection; connect() has to come before
        // connection() is handed on.
        session::SessionScope scope(lookup::sharedSearchDialogs());
        scope.connect(settings);
        return runFiles(options, scope.connection(), hooks);
    } catch (const BadInputError& e) {
        // Handled apart from other failures because only this type says whether the usage text
        // would help: it does for a misused option, less so for a file that cannot be written.
        say(e.text);
        if (e.showUsage) {
            std::fputs(kUsage, stderr);
        }
        return BadInput;
    } catch (...) {
        // Catches every type, so that a report's failure still ends in an exit code. The one
        // captured exception is passed to both functions, so the message and the code describe the
        // same error.
        const std::exception_ptr failure = std::current_exception();
        say(session::errorText(failure));
        return exitCodeFor(failure);
    }
}

// The reports rastro-report runs.
Reports reports()
{
    // Pairs each name with a function that builds its form on an open connection; nothing is built
    // until a report runs. The names must match those that parseArchive() and parseReport()
    // accept, so another report needs changes there and in the two-way split of
    // readReportOptions() as well.
    return {{QStringLiteral("R08"),
             [](session::DbConnection& c) {
                 return std::make_unique<r08::TF_RMapeamentoCamaraResfriamentoV6>(c);
             }},
            {QStringLiteral("R10"), [](session::DbConnection& c) {
                 return std::make_unique<r10::TF_RMapaRegistroPHV6>(c);
             }}};
}

// The hook of one report's form, called when that report runs.
template <class Form, class Hook> BeforePrint hookOf(const Hook& hook)
{
    // An empty hook stays empty instead of being wrapped, since the wrapper would look callable
    // and then fail when it calls the hook.
    if (!hook) {
        return {};
    }
    // Copies the hook, because the returned function is called after the reference passed in may
    // have ended.
    return [hook](kit::ReportForm& form) {
        // One run can build forms of both reports, as an archive does, and the same function may
        // be given either. The cast yields null for the other report's form, which is then left
        // alone: an R08 hook has no effect on an R10 run.
        if (auto* own = dynamic_cast<Form*>(&form)) {
            hook(*own);
        }
    };
}

} // namespace

// Both reports stay available whichever hook is passed; the hook's type only selects the form it
// is called for, here the R08 one.
int run(const QStringList& arguments, const FormHook& beforePrint)
{
    return runReport(
        arguments, Hooks{reports(), hookOf<r08::TF_RMapeamentoCamaraResfriamentoV6>(beforePrint)});
}

// The counterpart for R10's form; the overload is chosen by the type of the hook.
int run(const QStringList& arguments, const R10FormHook& beforePrint)
{
    return runReport(arguments, Hooks{reports(), hookOf<r10::TF_RMapaRegistroPHV6>(beforePrint)});
}

int run(const QStringList& arguments, const ArchiveHook& afterFile)
{
    // The empty second member means that no form is touched before printing; afterFile takes the
    // third place in Hooks.
    return runReport(arguments, Hooks{reports(), {}, afterFile});
}

} // namespace reportrun
