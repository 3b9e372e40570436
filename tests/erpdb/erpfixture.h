// A small embedded ERP database for tests: every schema file created empty, the test user and
// role, and whatever rows a test inserts.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

namespace testsupport
{

class ErpFixture
{
public:
    static constexpr const char* user = "TESTE";
    static constexpr const char* password = "senha";
    static constexpr const char* rolePassword = "ROLE123";

    ErpFixture();
    ~ErpFixture();

    QString folder() const { return dir_.path(); }
    // Runs statements with schema-qualified names (VORLA_PEC.DESTINO_ABATE) on the files.
    void load(const QStringList& statements);
    // The settings text a session connects to the fixture with, as the test user of company 1.
    QByteArray settings() const;
    // Opens an embedded connection as the test user, role and NLS set up like a session.
    QSqlDatabase open(const QString& connectionName, bool sessionSetUp = true) const;

private:
    QTemporaryDir dir_;
};

// Plain SQLite on the schema files of a database folder (a fixture's or a demo's), with
// schema-qualified names: loadInto runs statements that change it, sqliteLines reads rows as
// text lines "a|b|c" (NULL as "<null>").
void loadInto(const QString& folder, const QStringList& statements);
QStringList sqliteLines(const QString& folder, const QString& sql);

// Translates and runs sql on an embedded connection with named binds; throws DatabaseError.
// Rows come back as lists of values, columns in select order.
QList<QVariantList> query(QSqlDatabase& db, const QString& oracleSql,
                          const QVariantMap& binds = {});
// The rows as text lines "a|b|c" (NULL as "<null>"), for compact expectations.
QStringList queryLines(QSqlDatabase& db, const QString& oracleSql, const QVariantMap& binds = {});

} // namespace testsupport
