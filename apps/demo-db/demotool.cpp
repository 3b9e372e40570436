/*
 * Turns the arguments into checked options, then either prints a summary of an existing demo
 * database or generates a new one. demoDbMain has parse fill a CommandLine; parse and its helpers
 * report a problem as text, and an empty text means success. A command line problem ends with exit
 * code 2 before any database work, while a standard exception from the summary or the generation
 * becomes exit code 1. During generation the staging folder is registered for removal on an
 * interrupt.
 */
#include "demotool.h"

#include "demodata/demogenerator.h"
#include "demodata/demosummary.h"
#include "platform/interruptcleanup.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <utility>

namespace demotool
{

using demodata::DemoOptions;
using demodata::DemoResult;

namespace
{

// A template for QString::arg: demoDbMain puts the default animals in %1 and the default chambers
// in %2, so new text must not hold another percent sign followed by a digit.
const char kUsage[] =
    "usage: rastro-demo-db --out DIR [--seed N] [--date YYYY-MM-DD] [--animals N]\n"
    "                      [--chambers N] [--days N] [--role-password P]\n"
    "       rastro-demo-db --summary DIR\n"
    "Writes the demo ERP database into the new folder DIR (default date today, %1 animals a\n"
    "day, %2 cooling chambers on the demo line, 1 day), or summarises an existing one.\n"
    "The role password comes from --role-password, else RASTRO_ROLE_PASSWORD, else the\n"
    "demo value.\n";

// After a successful parse exactly one of out and summary is filled, unless help is set, when both
// stay empty.
struct CommandLine {
    QString out;
    QString summary;
    // Fields whose option is absent keep the DemoOptions defaults. With --summary the date and the
    // role password are not filled in.
    DemoOptions options;
    bool help = false;
};

// An option given twice takes its last value.
QString readNumber(const QCommandLineParser& parser, const QCommandLineOption& option, int& target)
{
    if (!parser.isSet(option)) {
        return {};
    }
    const QString value = parser.value(option);
    bool ok = false;
    // toInt also refuses a number that does not fit an int, such as 3000000000; a negative one
    // such as -5 passes here.
    const int n = value.toInt(&ok);
    if (!ok) {
        return QStringLiteral("--%1 needs a whole number, not '%2'")
            .arg(option.names().constFirst(), value);
    }
    target = n;
    return {};
}

QString readSeed(const QCommandLineParser& parser, const QCommandLineOption& seed,
                 std::uint64_t& target)
{
    if (parser.isSet(seed)) {
        bool ok = false;
        // A text that cannot be read leaves 0 in target, but parse then stops with the problem, so
        // that seed is not used.
        target = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            return QStringLiteral("--seed needs a whole number from 0 to "
                                  "18446744073709551615, not '%1'")
                .arg(parser.value(seed));
        }
    }
    return {};
}

// The demo day: today when text is empty.
QString readDate(const QString& text, QDate& date)
{
    // An empty value given to --date counts as absent, since value() returns an empty text for
    // both.
    if (text.isEmpty()) {
        date = QDate::currentDate();
        return {};
    }
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Both checks are needed: 2023-02-30 has the right form but is no calendar date.
    if (!form.match(text).hasMatch() || !date.isValid()) {
        return QStringLiteral("--date needs a date written YYYY-MM-DD, not '%1'").arg(text);
    }
    return {};
}

// --role-password, else RASTRO_ROLE_PASSWORD, else the demo value.
QString rolePasswordOf(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // An empty password on the command line is taken as given, whereas an empty environment
    // variable falls through to the default.
    if (parser.isSet(option)) {
        return parser.value(option);
    }
    const QString fromEnvironment = qEnvironmentVariable("RASTRO_ROLE_PASSWORD");
    return fromEnvironment.isEmpty() ? demodata::defaultRolePassword() : fromEnvironment;
}

// Parses args; returns an error message or an empty text.
QString parse(const QStringList& args, CommandLine& cl)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption summary(QStringLiteral("summary"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("N"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption animals(QStringLiteral("animals"), QString(), QStringLiteral("N"));
    const QCommandLineOption chambers(QStringLiteral("chambers"), QString(), QStringLiteral("N"));
    const QCommandLineOption days(QStringLiteral("days"), QString(), QStringLiteral("N"));
    const QCommandLineOption rolePassword(QStringLiteral("role-password"), QString(),
                                          QStringLiteral("P"));
    parser.addOptions({help, out, summary, seed, date, animals, chambers, days, rolePassword});
    // parse() takes the first entry for the program name, so one is put in front. Unlike
    // process(), it leaves errors to the caller instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("rastro-demo-db")} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            // The parser reads -seed as a run of one-letter options, so the first one is reported,
            // as -s.
            return QStringLiteral("unknown option: %1%2")
                .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
        }
        return parser.errorText();
    }
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("unknown option: %1").arg(parser.positionalArguments().first());
    }
    cl.help = parser.isSet(help);
    // Help skips the checks below, so --help --seed abc still prints the usage. An unknown option
    // or a stray word has been refused before this.
    if (cl.help) {
        return {};
    }
    cl.out = parser.value(out);
    cl.summary = parser.value(summary);
    if (const QString problem = readSeed(parser, seed, cl.options.seed); !problem.isEmpty()) {
        return problem;
    }
    for (const auto& [option, target] :
         {std::pair{&animals, &cl.options.animals}, std::pair{&chambers, &cl.options.chambers},
          std::pair{&days, &cl.options.days}}) {
        if (const QString problem = readNumber(parser, *option, *target); !problem.isEmpty()) {
            return problem;
        }
    }
    // Equal emptiness means that both or neither were given; --out with an empty value counts as
    // not given.
    if (cl.out.isEmpty() == cl.summary.isEmpty()) {
        return QStringLiteral("give either --out DIR or --summary DIR");
    }
    if (!cl.summary.isEmpty()) {
        return {};
    }
    if (const QString problem = readDate(parser.value(date), cl.options.date); !problem.isEmpty()) {
        return problem;
    }
    cl.options.rolePassword = rolePasswordOf(parser, rolePassword);
    // The text validateDemoOptions returns becomes parse's own result, so an empty one accepts the
    // command line.
    return demodata::validateDemoOptions(cl.options);
}

// text as one line of output: every message ends with a newline.
QString line(const QString& text)
{
    return text.endsWith(u'\n') ? text : text + u'\n';
}

// Day first, unlike --date: 2024-03-05 is printed as 05/03/2024.
QString brDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

int demoDbMain(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // A default-constructed DemoOptions supplies the numbers in the usage text, so these two
    // follow a change of the defaults.
    const DemoOptions defaults;
    const QString usage = QString::fromUtf8(kUsage).arg(defaults.animals).arg(defaults.chambers);
    CommandLine cl;
    const QString problem = parse(args, cl);
    if (cl.help && problem.isEmpty()) {
        out << usage;
        out.flush();
        return 0;
    }
    if (!problem.isEmpty()) {
        err << "rastro-demo-db: " << line(problem) << usage;
        err.flush();
        return 2;
    }
    try {
        if (!cl.summary.isEmpty()) {
            out << demodata::demoSummary(cl.summary);
            out.flush();
            return 0;
        }
        // SIGINT, SIGTERM and SIGHUP remove the staging folder before ending the program.
        platform::InterruptCleanup cleanup;
        // Replaced by the callback once generateDemoDatabase names its folder. Declared after
        // cleanup, it is destroyed before it, on a return and on an exception alike.
        platform::RemovedOnInterrupt staging;
        const DemoResult result =
            demodata::generateDemoDatabase(cl.out, cl.options, [&staging](const QString& folder) {
                staging =
                    platform::RemovedOnInterrupt(folder, platform::RemovedOnInterrupt::Folder);
            });
        out << "demo database written to " << QDir(cl.out).absolutePath() << " (" << result.rows
            << " rows)\n"
            << "demo line: " << result.demoLineDescription << "\n"
            << "demo date: " << brDate(result.demoDate) << "\n";
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        // The usage text is left out here because the command line itself was accepted.
        err << "rastro-demo-db: " << line(QString::fromUtf8(e.what()));
        err.flush();
        return 1;
    }
}

} // namespace demotool
