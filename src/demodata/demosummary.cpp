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

#include <sqlite3.h>

namespace demodata
{

namespace
{

QString brDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString demoSummary(const QString& folder)
{
    using detail::SqliteFile;
    using detail::Statement;
    const QDir dir(folder);
    if (!dir.exists()) {
        throw DemoError(
            QStringLiteral("no database folder at %1").arg(dir.absolutePath()).toStdString());
    }
    QStringList files = erpdb::schemaNames();
    files << erpdb::systemSchemaName();
    for (const QString& schema : files) {
        const QString path = dir.absoluteFilePath(schema + QStringLiteral(".db"));
        if (!QFileInfo(path).isFile()) {
            throw DemoError(QStringLiteral("missing schema file: %1").arg(path).toStdString());
        }
    }
    // Attached databases inherit the read-only mode, so nothing here can write.
    SqliteFile db(dir.absoluteFilePath(erpdb::systemSchemaName() + QStringLiteral(".db")),
                  SQLITE_OPEN_READONLY);
    for (const QString& schema : erpdb::schemaNames()) {
        Statement attach(db, QStringLiteral("ATTACH ?1 AS %1").arg(schema));
        attach.insert(dir.absoluteFilePath(schema + QStringLiteral(".db")));
    }
    auto scalar = [&db](const QString& sql, const QString& bind = QString()) {
        Statement q(db, sql);
        if (!bind.isNull()) {
            q.bind(1, bind);
        }
        return q.next() ? q.int64(0) : 0;
    };
    QHash<QString, QString> info;
    {
        Statement q(db, QStringLiteral("SELECT NAME, VALUE FROM DEMO_INFO"));
        while (q.next()) {
            info.insert(q.text(0), q.text(1));
        }
    }
    QDate demoDate = QDate::fromString(info.value(QStringLiteral("DEMO_DATE")), Qt::ISODate);
    if (!demoDate.isValid()) {
        Statement q(db, QStringLiteral("SELECT MAX(DATA_ABATE) FROM VORLA_PEC.REGISTRO_ABATE"));
        if (q.next()) {
            demoDate = QDate::fromString(q.text(0).left(10), Qt::ISODate);
        }
    }
    const QString dayText =
        demoDate.isValid() ? demoDate.toString(QStringLiteral("yyyy-MM-dd 00:00:00")) : QString();
    const QString demoUser = info.value(QStringLiteral("DEMO_USER"), QStringLiteral("QUALIDADE"));

    QString text;
    QTextStream s(&text);
    s << "ERP database in " << dir.absolutePath() << "\n";
    s << "  companies:\n";
    {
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
        const QString prefix =
            schema == erpdb::systemSchemaName() ? QStringLiteral("main") : schema;
        Statement tables(db,
                         QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                        "'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name")
                             .arg(prefix));
        qint64 rows = 0;
        while (tables.next()) {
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

} // namespace demodata
