// The translation of Oracle SQL for the embedded database: a statement is refused with
// Oracle's error, or its translation prepares on the demo database, or SQLite refuses it for a
// reason of the statement's own (syntax, an unknown name, a denied action).
#include "fuzzcheck.h"

#include "demodata/demogenerator.h"
#include "erpdb/embeddeddb.h"
#include "erpdb/erproutines.h"
#include "erpdb/sqltranslator.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

sqlite3* demoDatabase()
{
    static int argc = 1;
    static char name[] = "fuzz-sqltranslator";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static sqlite3* handle = [] {
        demodata::DemoOptions options;
        options.date = QDate(2024, 5, 6);
        options.animals = demodata::DemoOptions::minAnimals;
        options.chambers = demodata::DemoOptions::minChambers;
        options.rolePassword = demodata::defaultRolePassword();
        const QString folder = dir.filePath(QStringLiteral("erp"));
        demodata::generateDemoDatabase(folder, options);
        QSqlDatabase db = erpdb::openEmbedded(
            QStringLiteral("fuzz"), folder, demodata::demoUserName(), demodata::demoUserPassword());
        return *static_cast<sqlite3* const*>(db.driver()->handle().data());
    }();
    return handle;
}

// Names the translation writes itself; SQLite complaining about one the statement does not
// hold means the translation broke the call. A routine is written by its flat name
// (A.B.C -> A__B__C).
bool namesOwnFunction(const QString& message, const QString& oracle)
{
    static const QRegularExpression function(
        QStringLiteral("(?:no such function: |wrong number of arguments to function )(\\w+)"));
    const QRegularExpressionMatch m = function.match(message);
    if (!m.hasMatch()) {
        return false;
    }
    QString compact = oracle;
    static const QRegularExpression blank(QStringLiteral("\\s"));
    compact.remove(blank);
    const QString name = m.captured(1);
    return !compact.contains(name, Qt::CaseInsensitive) &&
           !compact.contains(QString(name).replace(QLatin1String("__"), QLatin1String(".")),
                             Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    demoDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sqlite3* db = demoDatabase();
    const QString oracle = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString sql;
    try {
        sql = erpdb::translateOracleSql(oracle, erpdb::erpRoutineNames());
    } catch (const erpdb::DatabaseError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "ORA-", 4) == 0 || std::strncmp(e.what(), "PLS-", 4) == 0,
                   "refusal that is not Oracle's: %s", e.what());
        return 0;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) {
        return 0;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // Syntax and name errors are SQLITE_ERROR, the authorizer's refusals SQLITE_AUTH; anything
    // else (out of memory, misuse, an internal error) is the bridge's fault.
    FUZZ_CHECK(rc == SQLITE_ERROR || rc == SQLITE_AUTH, "prepare failed with code %d: %s", rc,
               qPrintable(message));
    FUZZ_CHECK(!namesOwnFunction(message, oracle), "translation broke a call: %s\n  %s\n  %s",
               qPrintable(message), qPrintable(oracle), qPrintable(sql));
    return 0;
}
