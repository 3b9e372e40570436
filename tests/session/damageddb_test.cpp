// Read errors and damaged database files end with a database error that names the file,
// never with a wrong answer or a misleading message.
#include "demodb.h"

#include "support/otheruser.h"
#include "support/testsupport.h"

#include "erpdb/embeddeddb.h"
#include "session/dataset.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The text of the database error f ends with; "no error" or "not a database error: ..." else.
QString databaseErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const session::DatabaseError& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QStringLiteral("not a database error: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no error");
}

sqlite3* handleOf(session::DbConnection& connection)
{
    const QVariant h = connection.database().driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Fails the statement when its count of calls runs out, as a read error in the middle of a
// result would.
void failWhenCountRunsOut(sqlite3_context* ctx, int, sqlite3_value**)
{
    int* left = static_cast<int*>(sqlite3_user_data(ctx));
    if (--*left == 0) {
        sqlite3_result_error(ctx, "read error injected at row 3", -1);
        return;
    }
    sqlite3_result_int(ctx, 1);
}

class DamagedDbTest : public ::testing::Test
{
protected:
    // A fresh copy of the demo database for each case.
    QString freshCopy()
    {
        const QString folder = dir.filePath(QStringLiteral("erp%1").arg(++copies));
        testdemo::copyTo(folder);
        return folder;
    }
    static QString file(const QString& folder, const char* schema)
    {
        return QDir(folder).filePath(QString::fromLatin1(schema) + QStringLiteral(".db"));
    }
    QString connectError(const QString& folder)
    {
        return databaseErrorOf(
            [&] { module.Connect(session::SettingsText::parse(testdemo::settings(folder))); });
    }
    QString openError(const QString& sql)
    {
        return databaseErrorOf([&] { session::DataSet(module.DBXConnection(), sql).open(); });
    }

    QTemporaryDir dir;
    int copies = 0;
    session::TGlobal_Library module;
};

TEST_F(DamagedDbTest, DataSetKeepsNoRowsReadBeforeAnError)
{
    ASSERT_EQ(connectError(testdemo::folder()), QStringLiteral("no error"));
    int left = 3;
    sqlite3_create_function_v2(handleOf(*module.DBXConnection()), "RASTRO_FALHA", 0, SQLITE_UTF8,
                               &left, failWhenCountRunsOut, nullptr, nullptr, nullptr);
    session::DataSet q(module.DBXConnection(),
                       QStringLiteral("SELECT ID_REGISTRO_ABATE FROM VORLA_PEC.REGISTRO_ABATE "
                                      "WHERE RASTRO_FALHA() = 1"));
    EXPECT_EQ(databaseErrorOf([&] { q.open(); }), QStringLiteral("read error injected at row 3"));
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.rowCount(), 0) << "the two rows read before the error are not kept";
    EXPECT_TRUE(q.eof());

    left = -1; // no fault: the same statement reads every row
    q.open();
    EXPECT_GT(q.rowCount(), 3);
}

// A damaged page under the company permissions is not "no permission": the production lines
// would all disappear without a word about the database.
TEST_F(DamagedDbTest, PermissionReadErrorIsADatabaseErrorNotADenial)
{
    const QString folder = freshCopy();
    testsupport::zeroTablePage(file(folder, "SYS"), QStringLiteral("USER_COMPANIES"));
    ASSERT_EQ(connectError(folder), QStringLiteral("no error"));
    const QString error =
        openError(QStringLiteral("SELECT VORLA.PERMISSAO_EMPRESA(1) AS P FROM DUAL"));
    EXPECT_TRUE(error.contains(file(folder, "SYS") + QStringLiteral(" is damaged")))
        << error.toStdString();
}

TEST_F(DamagedDbTest, ADamagedTableIsNamedWhenItIsRead)
{
    const QString folder = freshCopy();
    testsupport::zeroTablePage(file(folder, "VORLA_PEC"), QStringLiteral("REGISTRO_ABATE"));
    ASSERT_EQ(connectError(folder), QStringLiteral("no error"));
    const QString error = openError(QStringLiteral("SELECT * FROM VORLA_PEC.REGISTRO_ABATE"));
    EXPECT_TRUE(error.contains(file(folder, "VORLA_PEC") + QStringLiteral(" is damaged")))
        << error.toStdString();
}

TEST_F(DamagedDbTest, DamagedFilesAreNamedWhenConnecting)
{
    const struct {
        const char* name;
        const char* schema;
        std::function<void(const QString& path)> damage;
        const char* says;
    } cases[] = {
        {"an empty file", "VORLA_PEC", [](const QString& path) { QFile::resize(path, 0); },
         " is damaged: it is empty"},
        {"a file that is no database", "VORLA_MAT",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(100, 'x'));
         },
         " is damaged"},
        {"a damaged table of users (not a wrong password)", "SYS",
         [](const QString& path) { testsupport::zeroTablePage(path, QStringLiteral("USERS")); },
         " is damaged"},
    };
    for (const auto& c : cases) {
        const QString folder = freshCopy();
        const QString path = file(folder, c.schema);
        c.damage(path);
        const QString error = connectError(folder);
        EXPECT_TRUE(error.contains(path + QString::fromLatin1(c.says)))
            << c.name << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("ORA-01017"))) << c.name;
        EXPECT_FALSE(module.DBXConnection()->connected()) << c.name;
    }
}

// A write that stopped half-way leaves a journal that a read-only open cannot roll back.
TEST_F(DamagedDbTest, AHotJournalIsNamed)
{
    const QString writer = freshCopy();
    const QString folder = freshCopy();
    const QString path = file(writer, "VORLA_PEC");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Without syncs the journal carries its header from the start, as a synced one does from
    // the moment the commit begins to write the database.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF; BEGIN; "
                           "DELETE FROM HISTORICO_ANOMALIA;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The files as a crash during the commit would leave them.
    const QString target = file(folder, "VORLA_PEC");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(path, target));
    ASSERT_TRUE(
        QFile::copy(path + QStringLiteral("-journal"), target + QStringLiteral("-journal")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const QString error = connectError(folder);
    EXPECT_TRUE(error.contains(target + QStringLiteral(" is unreadable"))) << error.toStdString();
    EXPECT_TRUE(error.contains(target + QStringLiteral("-journal"))) << error.toStdString();
}

// Run as an unprivileged user: root searches every folder.
TEST_F(DamagedDbTest, AFolderWithoutSearchPermissionIsUnreadableNotMissing)
{
    const QString folder = freshCopy();
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), owner | QFile::ReadGroup | QFile::ExeGroup |
                                                      QFile::ReadOther | QFile::ExeOther));
    // No search for others.
    ASSERT_TRUE(QFile::setPermissions(folder, owner | QFile::ReadGroup | QFile::ReadOther));
    const std::optional<QByteArray> text = testsupport::asUnprivilegedUser([&] {
        return databaseErrorOf([&] {
                   erpdb::openEmbedded(QStringLiteral("unreadable"), folder,
                                       QStringLiteral("QUALIDADE"), QStringLiteral("qualidade"));
               })
            .toUtf8();
    });
    if (!text) {
        GTEST_SKIP() << "no unprivileged user to switch to on this system";
    }
    const QString error = QString::fromUtf8(*text);
    EXPECT_TRUE(error.contains(QStringLiteral("The database folder ") + folder +
                               QStringLiteral(" is unreadable")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("not found"))) << error.toStdString();
}

} // namespace
