/*
 * Implements the command line that writes a demo database or summarises an existing one. The
 * arguments are parsed into one structure, which then selects help, a summary or a generation run;
 * usage errors, run-time errors and success each have their own exit code. The summary opens the
 * system file read-only, attaches the schema files to that connection and builds its whole text
 * from queries. Because the text is returned complete, a summary that fails part way prints
 * nothing on the normal output.
 */
#include "erpdb/demotool.h"
#include "erpdb/demogenerator.h"
#include "erpdb/embeddeddb.h"
#include "erpdb/sqlitefile_p.h"
#include "platform/interruptcleanup.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <sqlite3.h>

#include <utility>

namespace erpdb
{

namespace
{

// %1 and %2 are filled in by demoDbMain from a default DemoOptions, so the help shows the defaults
// really used.
const char kUsage[] =
    "usage: rastro-demo-db --out DIR [--seed N] [--date YYYY-MM-DD] [--animals N]\n"
    "                      [--chambers N] [--days N] [--role-password P]\n"
    "       rastro-demo-db --summary DIR\n"
    "Writes the demo ERP database into the new folder DIR (default date today, %1 animals a\n"
    "day, %2 cooling chambers on the demo line, 1 day), or summarises an existing one.\n"
    "The role password comes from --role-password, else RASTRO_ROLE_PASSWORD, else the\n"
    "demo value.\n";

// After a parse without error or help, exactly one of out and summary is filled. The options are
// complete and validated only when it is out.
struct CommandLine {
    QString out;
    QString summary;
    DemoOptions options;
    bool help = false;
};

// Parses args; returns an error message or an empty text.
QString parse(const QStringList& args, CommandLine& cl)
{
    QCommandLineParser parser;
    // A stray word does not end option parsing: the options after it are still recognised, and the
    // word itself is reported below.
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
    // QCommandLineParser takes the first entry as the program name and skips it. args comes
    // without one, so without this entry the first real argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("rastro-demo-db")} + args)) {
        // An empty list here means another kind of error, such as an option without its value, for
        // which the parser's own text is used.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            // The parser returns names without dashes, so they are put back by length: "x" is
            // shown as -x and "foo" as --foo.
            return QStringLiteral("unknown option: %1%2")
                .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
        }
        return parser.errorText();
    }
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("unknown option: %1").arg(parser.positionalArguments().first());
    }
    // Help ends the parse before any value is looked at, so "--help --seed abc" still shows the
    // help. Unknown options and stray words were rejected above and win over it.
    cl.help = parser.isSet(help);
    if (cl.help) {
        return {};
    }
    // An option given twice takes its last value.
    auto number = [&](const QCommandLineOption& option, int& target) -> QString {
        // An option that was not given leaves the target at its default from DemoOptions.
        if (!parser.isSet(option)) {
            return {};
        }
        const QString value = parser.value(option);
        bool ok = false;
        // ok turns false for text such as "2.5" and also for numbers beyond the range of int, such
        // as 3000000000.
        const int n = value.toInt(&ok);
        if (!ok) {
            return QStringLiteral("--%1 needs a whole number, not '%2'")
                .arg(option.names().constFirst(), value);
        }
        // Only the form is checked here; validateDemoOptions judges the range.
        target = n;
        return {};
    };
    cl.out = parser.value(out);
    cl.summary = parser.value(summary);
    if (parser.isSet(seed)) {
        bool ok = false;
        // Read as an unsigned 64-bit number, since the seed may use the full range and would not
        // fit the int helper above.
        cl.options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            return QStringLiteral("--seed needs a whole number from 0 to "
                                  "18446744073709551615, not '%1'")
                .arg(parser.value(seed));
        }
    }
    // Pairs each option with the field it fills. Both are held as pointers, so the helper writes
    // straight into cl.options.
    for (const auto& [option, target] :
         {std::pair{&animals, &cl.options.animals}, std::pair{&chambers, &cl.options.chambers},
          std::pair{&days, &cl.options.days}}) {
        if (const QString problem = number(*option, *target); !problem.isEmpty()) {
            return problem;
        }
    }
    // The two sides are equal when both folders are missing or both are given, and either case is
    // an error. An empty value, as in --out "", counts as missing.
    if (cl.out.isEmpty() == cl.summary.isEmpty()) {
        return QStringLiteral("give either --out DIR or --summary DIR");
    }
    // A summary needs neither date nor role password, so those are not read or validated for it.
    if (!cl.summary.isEmpty()) {
        return {};
    }
    const QString dateText = parser.value(date);
    // An empty --date value is treated like a missing one and means today.
    if (dateText.isEmpty()) {
        cl.options.date = QDate::currentDate();
    } else {
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        cl.options.date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        // Both tests are needed: the pattern insists on the exact digits and dashes, while
        // isValid() rejects days that do not exist. 2024-02-30 passes the first and fails the
        // second.
        if (!form.match(dateText).hasMatch() || !cl.options.date.isValid()) {
            return QStringLiteral("--date needs a date written YYYY-MM-DD, not '%1'").arg(dateText);
        }
    }
    // isSet() rather than a test for empty text: an explicitly empty --role-password goes on to
    // validation and is refused there, whereas an empty environment variable falls back to the
    // demo value.
    if (parser.isSet(rolePassword)) {
        cl.options.rolePassword = parser.value(rolePassword);
    } else {
        cl.options.rolePassword = qEnvironmentVariable("RASTRO_ROLE_PASSWORD");
        if (cl.options.rolePassword.isEmpty()) {
            cl.options.rolePassword = defaultRolePassword();
        }
    }
    // generateDemoDatabase makes the same check, but failing here gives the usage text and exit
    // code 2 instead of a run-time error with code 1.
    return validateDemoOptions(cl.options);
}

// text as one line of output: every message ends with a newline.
QString line(const QString& text)
{
    return text.endsWith(u'\n') ? text : text + u'\n';
}

// Day first, so 2024-03-05 is shown as 05/03/2024.
QString brDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Returns the exit code: 0 for success or help, 1 when the work itself failed, 2 for wrong
// arguments. Normal output goes to out and messages to err, each flushed before returning.
int demoDbMain(const QStringList& args, QTextStream& out, QTextStream& err)
{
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
            out << demoSummary(cl.summary);
            out.flush();
            return 0;
        }
        // SIGINT, SIGTERM and SIGHUP remove the staging folder before ending the program.
        platform::InterruptCleanup cleanup;
        platform::RemovedOnInterrupt staging;
        const DemoResult result =
            generateDemoDatabase(cl.out, cl.options, [&staging](const QString& folder) {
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
        // DemoError texts are made with toStdString(), which yields UTF-8, so they are decoded the
        // same way here.
        err << "rastro-demo-db: " << line(QString::fromUtf8(e.what()));
        err.flush();
        return 1;
    }
}

// Returns the finished report as text, and throws DemoError when the folder or one of the schema
// files is missing.
QString demoSummary(const QString& folder)
{
    using detail::SqliteFile;
    using detail::Statement;
    const QDir dir(folder);
    if (!dir.exists()) {
        throw DemoError(
            QStringLiteral("no database folder at %1").arg(dir.absolutePath()).toStdString());
    }
    QStringList files = schemaNames();
    files << systemSchemaName();
    // All files are checked before any is opened, so a missing one is reported by its path and not
    // as an SQLite error.
    for (const QString& schema : files) {
        const QString path = dir.absoluteFilePath(schema + QStringLiteral(".db"));
        if (!QFileInfo(path).isFile()) {
            throw DemoError(QStringLiteral("missing schema file: %1").arg(path).toStdString());
        }
    }
    // Attached databases inherit the read-only mode, so nothing here can write.
    SqliteFile db(dir.absoluteFilePath(systemSchemaName() + QStringLiteral(".db")),
                  SQLITE_OPEN_READONLY);
    for (const QString& schema : schemaNames()) {
        // A schema name cannot be bound as a parameter and goes into the SQL text; the path is
        // bound, so quotes in it need no escaping.
        Statement attach(db, QStringLiteral("ATTACH ?1 AS %1").arg(schema));
        attach.insert(dir.absoluteFilePath(schema + QStringLiteral(".db")));
    }
    // Runs a query for a single number and gives 0 when it returns no row. A null bind leaves ?1
    // unbound, which SQLite reads as NULL; a comparison with NULL matches no row, so the count is
    // then 0.
    auto scalar = [&db](const QString& sql, const QString& bind = QString()) {
        Statement q(db, sql);
        if (!bind.isNull()) {
            q.bind(1, bind);
        }
        return q.next() ? q.int64(0) : 0;
    };
    // Read into memory once, since the entries are needed in several places below. If a name
    // occurs twice, the last row read wins.
    QHash<QString, QString> info;
    {
        Statement q(db, QStringLiteral("SELECT NAME, VALUE FROM DEMO_INFO"));
        while (q.next()) {
            info.insert(q.text(0), q.text(1));
        }
    }
    QDate demoDate = QDate::fromString(info.value(QStringLiteral("DEMO_DATE")), Qt::ISODate);
    // Without a usable DEMO_DATE entry the latest slaughter day stands in. The first ten
    // characters are its date part: "2024-03-05 00:00:00" becomes "2024-03-05".
    if (!demoDate.isValid()) {
        Statement q(db, QStringLiteral("SELECT MAX(DATA_ABATE) FROM VORLA_PEC.REGISTRO_ABATE"));
        if (q.next()) {
            demoDate = QDate::fromString(q.text(0).left(10), Qt::ISODate);
        }
    }
    // Must match the stored text exactly, as the queries compare with '=': a day is written with
    // midnight as its time. Stays null when no date is known, which makes the counts for the demo
    // date 0.
    const QString dayText =
        demoDate.isValid() ? demoDate.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QString();
    const QString demoUser = info.value(QStringLiteral("DEMO_USER"), QStringLiteral("QUALIDADE"));

    QString text;
    QTextStream s(&text);
    s << "ERP database in " << dir.absolutePath() << "\n";
    s << "  companies:\n";
    {
        // The left joins keep companies that have no parameters row or no entry for the demo user.
        // The third column tells a missing parameters row from one whose band setting is null, as
        // both give null in the fourth.
        Statement q(
            db, QStringLiteral("SELECT E.CODIGO_EMPRESA, E.NOME, P.CODIGO_EMPRESA IS NOT NULL, "
                               "P.UTILIZA_DESCLASSIFICACAO_BANDA, U.PERMITIDO "
                               "FROM VORLA_FIS.EMPRESA E "
                               "LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = "
                               "E.CODIGO_EMPRESA "
                               "LEFT JOIN USER_COMPANIES U ON U.CODIGO_EMPRESA = E.CODIGO_EMPRESA "
                               "AND U.USERNAME = ?1 ORDER BY E.CODIGO_EMPRESA"));
        q.bind(1, demoUser);
        while (q.next()) {
            s << "    " << q.int64(0) << " - " << q.text(1) << ": ";
            if (q.int64(2) == 0) {
                s << "no parameters row";
            } else {
                s << "band setting " << (q.isNull(3) ? QStringLiteral("null") : q.text(3));
            }
            if (q.int64(4) != 1) {
                s << ", hidden from " << demoUser;
            }
            s << "\n";
        }
    }
    s << "  production lines: "
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PCP.LINHA_PRODUCAO")) << " ("
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PCP.LINHA_PRODUCAO WHERE ATIVA = 1 "
                               "AND TIPO_PROCESSO = 'M'"))
      << " active slaughter lines)\n";
    s << "  chambers: " << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_MAT.CAMARA")) << " ("
      << scalar(QStringLiteral(
             "SELECT COUNT(*) FROM VORLA_MAT.CAMARA WHERE ATIVO = 1 AND TIPO_CAMARA = 'C'"))
      << " active cooling chambers)\n";
    const QString onDemoDay = QStringLiteral(" WHERE DATA_ABATE = ?1");
    s << "  chamber openings: "
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA")) << " ("
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA") +
                    onDemoDay,
                dayText)
      << " on the demo date)\n";
    s << "  animals: " << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE"))
      << " ("
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE") + onDemoDay,
                dayText)
      << " on the demo date), pH readings: "
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"))
      << ", anomalies: "
      << scalar(QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ANOMALIA")) << "\n";
    s << "  rows per file:";
    for (const QString& schema : files) {
        // The system file was opened directly, so SQLite knows it as main; the others go by the
        // names they were attached under.
        const QString prefix = schema == systemSchemaName() ? QStringLiteral("main") : schema;
        // Leaves out SQLite's own tables, such as sqlite_sequence, which would inflate the row
        // counts.
        Statement tables(db,
                         QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                        "'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name")
                             .arg(prefix));
        qint64 rows = 0;
        while (tables.next()) {
            // Table names cannot be bound either, so each is quoted and placed in the SQL text.
            rows += scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1.\"%2\"").arg(prefix, tables.text(0)));
        }
        s << " " << schema << ".db " << rows;
    }
    s << "\n";
    s << "  demo user: " << demoUser << ", company "
      << info.value(QStringLiteral("DEMO_COMPANY"), QStringLiteral("1")) << "\n";
    if (info.contains(QStringLiteral("DEMO_LINE_DESCRIPTION"))) {
        s << "  demo line: " << info.value(QStringLiteral("DEMO_LINE_DESCRIPTION")) << "\n";
    }
    if (demoDate.isValid()) {
        s << "  demo date: " << brDate(demoDate) << "\n";
    }
    s.flush();
    return text;
}

} // namespace erpdb
