// How much of a report statement's time the Oracle bridge spends translating it: the largest
// report statement, translated and executed on the default demo database.
#include "demodata/demogenerator.h"
#include "erpdb/embeddeddb.h"
#include "erpdb/erproutines.h"
#include "erpdb/sqltranslator.h"
#include "reports/r08/r08sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// Each call prepares the translated text afresh, binds the values by name and reads the result to
// its end. A failing prepare or exec throws, so a broken statement stops the benchmark instead of
// being timed as a fast one.
void run(QSqlDatabase& db, const QString& sql, const QVariantMap& binds = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(erpdb::translate(sql))) {
        throw erpdb::DatabaseError(q.lastError().text().toStdString());
    }
    for (auto it = binds.begin(); it != binds.end(); ++it) {
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    }
    erpdb::beginStatement(db);
    if (!q.exec()) {
        throw erpdb::DatabaseError(q.lastError().text().toStdString());
    }
    // The rows are fetched and dropped so that the execution figure includes producing them, not
    // just starting the statement.
    while (q.next()) {
    }
}

} // namespace

// Translates and runs the largest report statement; throws what the generator or the bridge
// throws.
int measure()
{
    QTemporaryDir dir;
    demodata::DemoOptions options;
    options.date = QDate(2026, 12, 15);
    options.rolePassword = QStringLiteral("BENCH");
    const demodata::DemoResult demo = demodata::generateDemoDatabase(dir.filePath("erp"), options);

    const QStringList statements = {r08::kSqlRelatorio, r08::kSqlClassificado, r08::kSqlLotes,
                                    r08::kSqlResumo};
    QString largest;
    for (const QString& s : statements) {
        if (s.size() > largest.size()) {
            largest = s;
        }
    }
    {
        // The handle lives in this inner block because removeDatabase below needs every
        // QSqlDatabase and query on "bench" to be gone first; otherwise Qt warns that the
        // connection is still in use.
        QSqlDatabase db =
            erpdb::openEmbedded("bench", dir.filePath("erp"), "QUALIDADE", "qualidade");
        // The password must equal options.rolePassword set above, since the demo database was
        // generated with it.
        run(db, "SET ROLE VORLA_USER IDENTIFIED BY BENCH");
        run(db, "BEGIN VORLA.SET_NLS_PARAMETERS; END;");
        run(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:EMPRESA); END;", {{"EMPRESA", 1.0}});

        const int translations = 200;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < translations; ++i) {
            erpdb::translateOracleSql(largest, erpdb::erpRoutineNames()); // uncached
        }
        const double translateMs = double(t.nsecsElapsed()) / 1e6 / translations;

        const QVariantMap binds = {{"ID_LINHA_PRODUCAO", double(demo.demoLineId)},
                                   {"DATA_ABATE", erpdb::toDbText(demo.demoDate.startOfDay())},
                                   {"FILTRARPROCEDENCIA", 0.0},
                                   {"FILTRARLOTE", 0.0},
                                   {"ID_CAMARA", 1.0}};
        // Only values whose placeholder occurs in the translated text are kept, because the
        // largest statement is picked at run time and need not use all five.
        QVariantMap used;
        for (auto it = binds.begin(); it != binds.end(); ++it) {
            if (erpdb::translate(largest).contains(QLatin1Char(':') + it.key())) {
                used.insert(it.key(), it.value());
            }
        }
        const int executions = 5;
        t.restart();
        for (int i = 0; i < executions; ++i) {
            run(db, largest, used);
        }
        const double executeMs = double(t.nsecsElapsed()) / 1e6 / executions;
        std::printf("largest report statement: %lld characters\n", (long long)largest.size());
        // The share sets one translation against one full run of the statement, averaged over 200
        // and 5 rounds: 0.5 ms against 50 ms prints 1.00 %.
        std::printf("translation: %.3f ms, execution: %.3f ms, translation share: %.2f %%\n",
                    translateMs, executeMs, 100.0 * translateMs / executeMs);
    }
    QSqlDatabase::removeDatabase("bench");
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return measure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-bridge: %s\n", e.what());
        return 1;
    }
}
