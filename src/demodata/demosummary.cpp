// What a demo database holds, for rastro-demo-db --summary.
#include "demodata/demosummary.h"

#include "demodata/demogenerator.h"
#include "demodata/sqlitefile_p.h"
#include "erpdb/embeddeddb.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <memory>

#include <sqlite3.h>

namespace demodata
{

namespace
{

using detail::SqliteFile;
using detail::Statement;

// Opens a demo database read-only, with the system file as the main database and the ERP files
// attached to it, and builds a plain text report from counting queries. demoSummary drives the
// steps: it opens the files, reads the notes kept in DEMO_INFO, and passes the demo user and the
// demo day on to the functions that write each part to one shared text stream. The notes must be
// read first, because the company list depends on the user and the counts in brackets depend on
// the day.
QString brDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Every file of the database, the system's last.
QStringList schemaFiles()
{
    QStringList files = erpdb::schemaNames();
    files << erpdb::systemSchemaName();
    return files;
}

// The system file with every ERP schema attached under its name, read-only.
std::unique_ptr<SqliteFile> openDemoDatabase(const QDir& dir)
{
    if (!dir.exists()) {
        throw DemoError(
            QStringLiteral("no database folder at %1").arg(dir.absolutePath()).toStdString());
    }
    // Checking every file before opening one lets the message name the exact path that is missing,
    // instead of a general failure from SQLite.
    for (const QString& schema : schemaFiles()) {
        const QString path = dir.absoluteFilePath(schema + QStringLiteral(".db"));
        if (!QFileInfo(path).isFile()) {
            throw DemoError(QStringLiteral("missing schema file: %1").arg(path).toStdString());
        }
    }
    // Attached databases inherit the read-only mode, so nothing here can write.
    auto db = std::make_unique<SqliteFile>(
        dir.absoluteFilePath(erpdb::systemSchemaName() + QStringLiteral(".db")),
        SQLITE_OPEN_READONLY);
    // The schema name becomes the prefix used in the queries, as in VORLA_PEC.REGISTRO_ABATE.
    // Tables of the system file, such as DEMO_INFO, need no prefix because that file is the main
    // database.
    for (const QString& schema : erpdb::schemaNames()) {
        Statement attach(*db, QStringLiteral("ATTACH ?1 AS %1").arg(schema));
        attach.insert(dir.absoluteFilePath(schema + QStringLiteral(".db")));
    }
    return db;
}

// The one number a query gives, with bind as ?1 when it is not null.
qint64 scalar(SqliteFile& db, const QString& sql, const QString& bind = QString())
{
    // A null bind leaves ?1 unbound, which SQLite treats as NULL. A comparison such as DATA_ABATE
    // = ?1 is then true for no row, so a count for an unknown day gives 0. A query without rows
    // gives 0 too.
    Statement q(db, sql);
    if (!bind.isNull()) {
        q.bind(1, bind);
    }
    return q.next() ? q.int64(0) : 0;
}

// What the generator noted about the demo (DEMO_INFO), and the demo day.
struct DemoInfo {
    QHash<QString, QString> values;
    QDate date;
};

DemoInfo readInfo(SqliteFile& db)
{
    DemoInfo info;
    {
        Statement q(db, QStringLiteral("SELECT NAME, VALUE FROM DEMO_INFO"));
        while (q.next()) {
            info.values.insert(q.text(0), q.text(1));
        }
    }
    // A missing DEMO_DATE gives an empty text and so an invalid date, which leads to the fallback
    // below.
    info.date = QDate::fromString(info.values.value(QStringLiteral("DEMO_DATE")), Qt::ISODate);
    if (!info.date.isValid()) {
        // The latest slaughter day stands in for the missing note. MAX works on the text because
        // year, month and day come in that order, and left(10) cuts "2030-05-01 00:00:00" to
        // "2030-05-01". With no animals the date stays invalid, and demoSummary copes with that.
        Statement q(db, QStringLiteral("SELECT MAX(DATA_ABATE) FROM VORLA_PEC.REGISTRO_ABATE"));
        if (q.next()) {
            info.date = QDate::fromString(q.text(0).left(10), Qt::ISODate);
        }
    }
    return info;
}

void writeCompanies(QTextStream& s, SqliteFile& db, const QString& demoUser)
{
    s << "  companies:\n";
    // Both joins are LEFT joins so that a company without a parameters row or a user row is still
    // listed. The third column tells a missing PARAMETROS row from a row whose band setting is
    // null. Company 3 of the demo data prints "no parameters row", and company 4 prints "band
    // setting 1" followed by the note that it is hidden.
    Statement q(db,
                QStringLiteral("SELECT E.CODIGO_EMPRESA, E.NOME, P.CODIGO_EMPRESA IS NOT NULL, "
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

// Lines, chambers, openings, animals, readings and anomalies, those of the demo day apart.
void writeCounts(QTextStream& s, SqliteFile& db, const QString& dayText)
{
    s << "  production lines: "
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PCP.LINHA_PRODUCAO")) << " ("
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PCP.LINHA_PRODUCAO WHERE ATIVA = 1 "
                                   "AND TIPO_PROCESSO = 'M'"))
      << " active slaughter lines)\n";
    s << "  chambers: " << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_MAT.CAMARA"))
      << " ("
      << scalar(db,
                QStringLiteral(
                    "SELECT COUNT(*) FROM VORLA_MAT.CAMARA WHERE ATIVO = 1 AND TIPO_CAMARA = 'C'"))
      << " active cooling chambers)\n";
    // Both tables filtered by day name the column DATA_ABATE, so one condition serves them.
    const QString onDemoDay = QStringLiteral(" WHERE DATA_ABATE = ?1");
    s << "  chamber openings: "
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA"))
      << " ("
      << scalar(db,
                QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA") +
                    onDemoDay,
                dayText)
      << " on the demo date)\n";
    s << "  animals: "
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE")) << " ("
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.REGISTRO_ABATE") + onDemoDay,
                dayText)
      << " on the demo date), pH readings: "
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"))
      << ", anomalies: "
      << scalar(db, QStringLiteral("SELECT COUNT(*) FROM VORLA_PEC.HISTORICO_ANOMALIA")) << "\n";
}

void writeRowsPerFile(QTextStream& s, SqliteFile& db)
{
    s << "  rows per file:";
    for (const QString& schema : schemaFiles()) {
        // SQLite knows the file opened first as "main", whatever its file name is.
        const QString prefix =
            schema == erpdb::systemSchemaName() ? QStringLiteral("main") : schema;
        // SQLite's own tables are left out, among them the statistics that ANALYZE adds when the
        // writer finishes, so the sum covers data rows only. The prefix is compared with substr
        // because an underscore in a LIKE pattern would match any character.
        Statement tables(db,
                         QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                        "'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name")
                             .arg(prefix));
        qint64 rows = 0;
        while (tables.next()) {
            rows += scalar(
                db, QStringLiteral("SELECT COUNT(*) FROM %1.\"%2\"").arg(prefix, tables.text(0)));
        }
        s << " " << schema << ".db " << rows;
    }
    s << "\n";
}

} // namespace

QString demoSummary(const QString& folder)
{
    const QDir dir(folder);
    const std::unique_ptr<SqliteFile> db = openDemoDatabase(dir);
    const DemoInfo info = readInfo(*db);
    // The day is matched as text, so it must have the exact form stored in DATA_ABATE, midnight
    // included. An invalid date gives a null text, which scalar leaves unbound.
    const QString dayText =
        info.date.isValid() ? info.date.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QString();
    const QString demoUser =
        info.values.value(QStringLiteral("DEMO_USER"), QStringLiteral("QUALIDADE"));

    QString text;
    QTextStream s(&text);
    s << "ERP database in " << dir.absolutePath() << "\n";
    writeCompanies(s, *db, demoUser);
    writeCounts(s, *db, dayText);
    writeRowsPerFile(s, *db);
    s << "  demo user: " << demoUser << ", company "
      << info.values.value(QStringLiteral("DEMO_COMPANY"), QStringLiteral("1")) << "\n";
    if (info.values.contains(QStringLiteral("DEMO_LINE_DESCRIPTION"))) {
        s << "  demo line: " << info.values.value(QStringLiteral("DEMO_LINE_DESCRIPTION")) << "\n";
    }
    if (info.date.isValid()) {
        s << "  demo date: " << brDate(info.date) << "\n";
    }
    s.flush();
    return text;
}

} // namespace demodata
