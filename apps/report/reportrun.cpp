#include "reportrun.h"

#include "forms/dateedit.h"
#include "forms/messageservice.h"
#include "forms/selectionlist.h"
#include "lookup/sharedsearchdialogs.h"
#include "platform/filesystem.h"
#include "platform/interruptcleanup.h"
#include "reportengine/datatable.h"
#include "reportengine/pdftarget.h"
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

const char* const kUsage =
    "usage: rastro-report --settings FILE --report R08 --line ID --date DD/MM/YYYY\n"
    "                     [--destinos A,B] [--lotes 1,2] [--camaras 3,4]\n"
    "                     [--conforme-para on|off] [--assinaturas on|off]\n"
    "                     [--pdf OUT.pdf] [--pdfa] [--csv OUT.csv] [--xlsx OUT.xlsx]\n"
    "       rastro-report --settings FILE --report R10 --line ID --date DD/MM/YYYY\n"
    "                     [--destinos A,B] [--lotes 1,2] [--camaras 3,4]\n"
    "                     [--situacao 0|1|2]\n"
    "                     [--pdf OUT.pdf] [--pdfa] [--csv OUT.csv] [--xlsx OUT.xlsx]\n"
    "At least one of --pdf, --csv and --xlsx is given; --csv and --xlsx write the rows the\n"
    "report prints.\n";

const char* const kExitCodes =
    "Exit codes:\n"
    "  0  the PDF and the data files are written (their paths go to standard output)\n"
    "  1  any other failure (a report handler's error, a cancelled report)\n"
    "  2  bad input: an argument (an option of the other report too), the settings,\n"
    "     the output file, a list value that is not a whole number, an unknown\n"
    "     production line\n"
    "  3  nothing to report for the line, date and lists\n"
    "  4  a database error\n"
    "  5  the finished report could not be written (a full disk, say)\n";

void say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Input refused before any work, with the text that says why.
struct BadInputError {
    QString text;
    bool showUsage = false;
};

// The form's messages on standard error instead of message boxes.
class StderrMessages : public forms::MessageService
{
public:
    StderrMessages() { setInstance(this); }
    ~StderrMessages() override { setInstance(nullptr); }
    void information(QWidget*, const QString& text) override { say(text); }
    void warning(QWidget*, const QString& text) override { say(text); }
    void error(QWidget*, const QString& text) override { say(text); }
    void beep() override {}
};

struct Options {
    bool help = false;
    QString settings, report, line, date, destinos, lotes, camaras, pdf, csv, xlsx;
    bool pdfa = false; // the PDF as PDF/A-1b, for the archive
    // R08's check boxes.
    bool conformePara = true;
    bool assinaturas = false;
    // R10's situation: 0 "Conforme", 1 "Não Conforme", 2 "Todas".
    int situacao = 2;
};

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

struct Parser {
    QCommandLineParser parser;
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

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Runs a report's parameter form without a user and writes the report "
                           "to a PDF."));
        parser.addOptions({settings, report, line, date, destinos, lotes, camaras, conformePara,
                           assinaturas, situacao, pdf, pdfa, csv, xlsx});
    }
};

QString helpText(const Parser& p)
{
    return p.parser.helpText() + u'\n' + QString::fromLatin1(kExitCodes);
}

Options parse(const QStringList& args)
{
    Parser p;
    if (!p.parser.parse(QStringList{QStringLiteral("rastro-report")} + args)) {
        throw BadInputError{p.parser.errorText(), true};
    }
    Options o;
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        o.help = true;
        return o;
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        throw BadInputError{QStringLiteral("unexpected argument '%1'")
                                .arg(p.parser.positionalArguments().constFirst()),
                            true};
    }
    const auto value = [&](const QCommandLineOption& option, bool required) {
        const QStringList values = p.parser.values(option);
        const QString name = option.names().constFirst();
        if (values.size() > 1) {
            throw BadInputError{QStringLiteral("--%1 is given more than once").arg(name), true};
        }
        if (required && (values.isEmpty() || values.constFirst().isEmpty())) {
            throw BadInputError{QStringLiteral("--%1 is required").arg(name), true};
        }
        return values.value(0);
    };
    o.settings = value(p.settings, true);
    o.report = value(p.report, true);
    o.line = value(p.line, true);
    o.date = value(p.date, true);
    o.pdf = value(p.pdf, false);
    o.csv = value(p.csv, false);
    o.xlsx = value(p.xlsx, false);
    o.pdfa = p.parser.isSet(p.pdfa);
    if (o.pdf.isEmpty() && o.csv.isEmpty() && o.xlsx.isEmpty()) {
        throw BadInputError{QStringLiteral("--pdf is required (or --csv or --xlsx)"), true};
    }
    if (o.pdfa && o.pdf.isEmpty()) {
        throw BadInputError{QStringLiteral("--pdfa needs --pdf"), true};
    }
    o.destinos = value(p.destinos, false);
    o.lotes = value(p.lotes, false);
    o.camaras = value(p.camaras, false);
    if (o.report != QLatin1String("R08") && o.report != QLatin1String("R10")) {
        throw BadInputError{
            QStringLiteral("unknown report '%1' (this tool runs R08 and R10)").arg(o.report)};
    }
    // An option of the other report would be silently ignored: refused instead.
    const bool r08 = o.report == QLatin1String("R08");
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
    if (p.parser.isSet(p.conformePara)) {
        o.conformePara = onOff(QStringLiteral("conforme-para"), value(p.conformePara, false));
    }
    if (p.parser.isSet(p.assinaturas)) {
        o.assinaturas = onOff(QStringLiteral("assinaturas"), value(p.assinaturas, false));
    }
    if (p.parser.isSet(p.situacao)) {
        const QString situacao = value(p.situacao, false);
        const int index =
            QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.indexOf(
                situacao);
        if (index < 0) {
            throw BadInputError{
                QStringLiteral("--situacao takes 0, 1 or 2, not '%1'").arg(situacao), true};
        }
        o.situacao = index;
    }
    if (!QDate::fromString(o.date, QStringLiteral("dd/MM/yyyy")).isValid()) {
        throw BadInputError{QStringLiteral("--date takes a date DD/MM/YYYY, not '%1'").arg(o.date)};
    }
    bool numeric = false;
    o.line.toDouble(&numeric);
    if (!numeric) {
        throw BadInputError{QStringLiteral("unknown production line '%1'").arg(o.line)};
    }
    return o;
}

session::SettingsText readSettings(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw BadInputError{QStringLiteral("cannot read the settings file %1").arg(path)};
    }
    return session::SettingsText::parse(file.readAll());
}

// The output is written through a temporary file in its folder and renamed over the target,
// so a target that is an input of the run, a folder, a device or a FIFO would be destroyed or
// replaced: those are refused here, before any work. Files are compared by device and inode,
// so another name for the same file (relative, through a link) is caught too.
void checkOutput(const QString& option, const QString& pdf, const QStringList& inputs)
{
    const QFileInfo out(pdf);
    if (out.fileName().isEmpty()) {
        throw BadInputError{QStringLiteral("--%1 %2 names no file").arg(option, pdf)};
    }
    if (out.exists()) {
        if (out.isDir()) {
            throw BadInputError{QStringLiteral("--%1 %2 is a folder").arg(option, pdf)};
        }
        if (!out.isFile()) {
            throw BadInputError{QStringLiteral("--%1 %2 is not a regular file (a device, a FIFO "
                                               "or a socket); it is left as it is")
                                    .arg(option, pdf)};
        }
        for (const QString& input : inputs) {
            const QString real = QFileInfo(input).canonicalFilePath();
            if (platform::sameExistingFile(input, pdf) ||
                (!real.isEmpty() && real == out.canonicalFilePath())) {
                throw BadInputError{
                    QStringLiteral("--%1 %2 is %3, an input of this run; it is left as it is")
                        .arg(option, pdf)
                        .arg(QDir::toNativeSeparators(input))};
            }
        }
        if (!out.isWritable()) {
            throw BadInputError{QStringLiteral("cannot write %1").arg(pdf)};
        }
    } else if (out.isSymLink()) {
        throw BadInputError{
            QStringLiteral("--%1 %2 is a link to nothing; it is left as it is").arg(option, pdf)};
    }
    const QFileInfo folder(out.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        throw BadInputError{QStringLiteral("cannot write %1: the folder %2 is missing or not "
                                           "writable")
                                .arg(pdf, QDir::toNativeSeparators(folder.filePath()))};
    }
}

// Where an output lands: its folder (which exists by now) resolved through links, and its name.
QString landingPath(const QString& file)
{
    const QFileInfo info(file);
    return QFileInfo(info.absolutePath()).canonicalFilePath() + u'/' + info.fileName();
}

// True when a and b name one file: one path, or two names (links) of one existing file.
bool sameFile(const QString& a, const QString& b)
{
    if (landingPath(a) == landingPath(b)) {
        return true;
    }
    return platform::sameExistingFile(a, b);
}

// Two outputs in one file would leave only the last one written, with both reported as
// written: refused before any work.
void checkDistinctOutputs(const QList<std::pair<QString, QString>>& outputs)
{
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (qsizetype j = i + 1; j < outputs.size(); ++j) {
            if (sameFile(outputs[i].second, outputs[j].second)) {
                throw BadInputError{
                    QStringLiteral("--%1 and --%2 name the same file %3")
                        .arg(outputs[i].first, outputs[j].first, outputs[j].second)};
            }
        }
    }
}

// The exit code for a failure whose text has been shown.
int exitCodeFor(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const session::DatabaseError&) {
        return DatabaseError;
    } catch (const session::SettingsError&) {
        return BadInput;
    } catch (const session::ConversionError&) {
        return BadInput;
    } catch (const session::OutputError&) {
        return OutputFailed;
    } catch (...) {
        return Failed;
    }
}

QString lines(const QString& commaList)
{
    return commaList.split(u',').join(u'\n');
}

// Writes the rows of the printed report to the data files asked for.
int writeData(const Options& o, forms::TCF_Print_Form7& form)
{
    if (o.csv.isEmpty() && o.xlsx.isEmpty()) {
        return Written;
    }
    if (!form.dataTables) {
        say(QStringLiteral("this report has no rows to write to a data file"));
        return BadInput;
    }
    const QList<reportengine::DataTable> tables = form.dataTables();
    QString error;
    if (!o.csv.isEmpty()) {
        if (!reportengine::writeCsv(o.csv, tables, &error)) {
            say(error);
            return OutputFailed;
        }
        std::printf("%s\n", QDir::toNativeSeparators(o.csv).toLocal8Bit().constData());
    }
    if (!o.xlsx.isEmpty()) {
        if (!reportengine::writeXlsx(o.xlsx, tables, &error)) {
            say(error);
            return OutputFailed;
        }
        std::printf("%s\n", QDir::toNativeSeparators(o.xlsx).toLocal8Bit().constData());
    }
    return Written;
}

// Fills in the controls both report forms share as a user would, lets fillOwn set the
// report's own, and clicks "&Imprime"; the form's print action goes through the frame's guard,
// which shows any failure's text (on standard error here). The outcome comes from the form,
// never from the text of a message.
int fillAndPrint(forms::TCF_Print_Form7& form, lookup::ReportParameterControls& controls,
                 const Options& o, const std::function<void()>& fillOwn)
{
    form.show(); // shows the form as the launcher would: today's date, the line list
    QApplication::processEvents();
    if (form.openFailure()) {
        return exitCodeFor(form.openFailure());
    }
    const int index = controls.DBLookupComboBoxLinha->findData(o.line.toDouble());
    if (index < 0) {
        throw BadInputError{QStringLiteral("unknown production line '%1'").arg(o.line)};
    }
    controls.DBLookupComboBoxLinha->setCurrentIndex(index);
    controls.cxDateEditDataAbate->setText(o.date);
    controls.destinos->memo->setPlainText(lines(o.destinos));
    controls.lotes->memo->setPlainText(lines(o.lotes));
    controls.camaras->memo->setPlainText(lines(o.camaras));
    for (forms::SelectionList* list : {controls.destinos, controls.lotes, controls.camaras}) {
        list->exitHandler();
    }
    // Without --pdf the report still runs as printed, so that the data files hold what it
    // would print and its refusals are the same; its PDF goes to a folder that is removed.
    QTemporaryDir scratch;
    const QString pdf = o.pdf.isEmpty() ? scratch.filePath(QStringLiteral("report.pdf")) : o.pdf;
    if (o.pdf.isEmpty() && !scratch.isValid()) {
        say(QStringLiteral("cannot make a temporary folder: %1").arg(scratch.errorString()));
        return OutputFailed;
    }
    const platform::RemovedOnInterrupt scratchOnInterrupt(
        o.pdf.isEmpty() ? scratch.path() : QString(), platform::RemovedOnInterrupt::Folder);
    // The archive copy says what it is: the report, the line and the date.
    const QString title = form.archiveTitle ? form.archiveTitle() : form.windowTitle();
    form.printTarget = [&o, pdf, title] {
        auto target = std::make_unique<reportengine::PdfTarget>(pdf);
        if (o.pdfa) {
            target->setPdfA(true);
            target->setTitle(title);
        }
        return target;
    };
    fillOwn();

    form.B_Imprime->click();
    const std::optional<forms::ActionResult>& result = form.lastAction();
    if (!result) {
        say(QStringLiteral("the print action did not run"));
        return Failed;
    }
    if (result->failure) {
        return exitCodeFor(result->failure);
    }
    switch (result->outcome) {
    case forms::PrintOutcome::Printed:
        if (!o.pdf.isEmpty()) {
            std::printf("%s\n", QDir::toNativeSeparators(o.pdf).toLocal8Bit().constData());
        }
        return writeData(o, form);
    case forms::PrintOutcome::NoData:
        return NoData;
    case forms::PrintOutcome::BadInput:
        return BadInput;
    case forms::PrintOutcome::Cancelled:
        break;
    }
    say(QStringLiteral("the report was cancelled; nothing was written"));
    return Failed;
}

int runR08(const Options& o, session::DbConnection& connection, const FormHook& beforePrint)
{
    r08::TF_RMapeamentoCamaraResfriamentoV6 form(connection);
    return fillAndPrint(form, form, o, [&] {
        form.chkExibirConformePara->setChecked(o.conformePara);
        form.chkExibirAssinatura->setChecked(o.assinaturas);
        if (beforePrint) {
            beforePrint(form);
        }
    });
}

int runR10(const Options& o, session::DbConnection& connection, const R10FormHook& beforePrint)
{
    r10::TF_RMapaRegistroPHV6 form(connection);
    return fillAndPrint(form, form, o, [&] {
        form.situacoes->button(o.situacao)->click();
        if (beforePrint) {
            beforePrint(form);
        }
    });
}

struct Hooks {
    FormHook r08;
    R10FormHook r10;
};

int runReport(const QStringList& arguments, const Hooks& hooks)
{
    StderrMessages messages;
    try {
        const Options options = parse(arguments);
        if (options.help) {
            std::fputs(helpText(Parser()).toLocal8Bit().constData(), stdout);
            return Written;
        }
        const session::SettingsText settings = readSettings(options.settings);
        const QStringList inputs = QStringList{options.settings} +
                                   session::databaseFiles(settings.value(session::kServerName));
        QList<std::pair<QString, QString>> outputs;
        for (const auto& [option, file] : {std::pair{QStringLiteral("pdf"), options.pdf},
                                           std::pair{QStringLiteral("csv"), options.csv},
                                           std::pair{QStringLiteral("xlsx"), options.xlsx}}) {
            if (!file.isEmpty()) {
                checkOutput(option, file, inputs);
                outputs.append({option, file});
            }
        }
        checkDistinctOutputs(outputs);
        session::SessionScope scope(lookup::sharedSearchDialogs());
        scope.connect(settings);
        if (options.report == QLatin1String("R10")) {
            return runR10(options, scope.connection(), hooks.r10);
        }
        return runR08(options, scope.connection(), hooks.r08);
    } catch (const BadInputError& e) {
        say(e.text);
        if (e.showUsage) {
            std::fputs(kUsage, stderr);
        }
        return BadInput;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        say(session::errorText(failure));
        return exitCodeFor(failure);
    }
}

} // namespace

int run(const QStringList& arguments, const FormHook& beforePrint)
{
    return runReport(arguments, Hooks{beforePrint, {}});
}

int run(const QStringList& arguments, const R10FormHook& beforePrint)
{
    return runReport(arguments, Hooks{{}, beforePrint});
}

} // namespace reportrun
