/*
 * Checks the embedded database through real connections opened on an ErpFixture folder: login,
 * role and path failures, access rights, session statements and the per-session key list. Most
 * tests hand a lambda to withConnection, which opens a named connection, runs the lambda and then
 * removes the name. Expected failures arrive as erpdb::DatabaseError, and errorOf turns them into
 * text that can be compared or searched. Tests that pass false for setUp issue any SET ROLE they
 * need themselves, so the role statement is part of what they check.
 */
#include "erpfixture.h"

#include "erpdb/embeddeddb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using testsupport::ErpFixture;
using testsupport::query;
using testsupport::queryLines;

namespace
{

// Without a DatabaseError the result is "no error", which matches none of the expected texts, so
// an unexpected success fails the assertion with a readable value. Other exception types pass
// through to the test framework.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const erpdb::DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

// Opens, runs f, and always removes the connection.
void withConnection(const ErpFixture& fx, const char* name,
                    const std::function<void(QSqlDatabase&)>& f, bool setUp = true)
{
    {
        // The inner block destroys this handle before removeDatabase runs; Qt warns that the
        // connection is still in use if a QSqlDatabase copy outlives the removal.
        QSqlDatabase db = fx.open(name, setUp);
        f(db);
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(EmbeddedDb, LoginErrorsAreOracles)
{
    ErpFixture fx;
    EXPECT_EQ(errorOf([&] { erpdb::openEmbedded("bad", fx.folder(), "TESTE", "errada"); }),
              "ORA-01017: invalid username/password; logon denied");
    // An unknown user must give the same text as a wrong password, so the message does not reveal
    // which user names exist.
    EXPECT_EQ(errorOf([&] { erpdb::openEmbedded("bad", fx.folder(), "NINGUEM", "senha"); }),
              "ORA-01017: invalid username/password; logon denied");
    EXPECT_FALSE(QSqlDatabase::contains("bad")) << "a failed open leaves no connection behind";

    // User names are not case-sensitive, passwords are.
    withConnection(
        fx, "ok", [](QSqlDatabase& db) { EXPECT_TRUE(erpdb::isEmbedded(db)); }, false);
}

TEST(EmbeddedDb, WrongRolePasswordIsRefusedAndNeverEchoed)
{
    ErpFixture fx;
    withConnection(
        fx, "role",
        [](QSqlDatabase& db) {
            const std::string e =
                errorOf([&] { query(db, "SET ROLE VORLA_USER IDENTIFIED BY XYZ987"); });
            EXPECT_NE(e.find("ORA-01979: missing or invalid password for role"), std::string::npos);
            // The password is part of the SQL text, so an error that quoted the failing statement
            // would expose it.
            EXPECT_EQ(e.find("XYZ987"), std::string::npos);
        },
        false);
}

TEST(EmbeddedDb, MissingFolderOrFileSaysWhichPath)
{
    ErpFixture fx;
    const QString missing = fx.folder() + "/nao-existe";
    EXPECT_NE(errorOf([&] {
                  erpdb::openEmbedded("m", missing, "TESTE", "senha");
              }).find(missing.toStdString()),
              std::string::npos);
    QFile::remove(QDir(fx.folder()).filePath("VORLA_MAT.db"));
    EXPECT_NE(errorOf([&] {
                  erpdb::openEmbedded("m", fx.folder(), "TESTE", "senha");
              }).find("VORLA_MAT.db"),
              std::string::npos);
    // This has to follow the failed open above, since that attempt is what could have recreated
    // the file.
    EXPECT_FALSE(QFile::exists(QDir(fx.folder()).filePath("VORLA_MAT.db")))
        << "a missing schema file is not created empty";
}

TEST(EmbeddedDb, SchemasNeedTheRoleAndAreReadOnlyAndAccountsStayHidden)
{
    ErpFixture fx;
    withConnection(
        fx, "rights",
        [](QSqlDatabase& db) {
            // Must run before SET ROLE: the same SELECT succeeds afterwards, which ties the
            // refusal to the role and not to the table.
            EXPECT_THROW(query(db, "SELECT COUNT(*) FROM VORLA_MAT.CAMARA"), erpdb::DatabaseError);
            query(db,
                  QString("SET ROLE VORLA_USER IDENTIFIED BY %1").arg(ErpFixture::rolePassword));
            EXPECT_EQ(queryLines(db, "SELECT COUNT(*) FROM VORLA_MAT.CAMARA"), QStringList{"0"});
            EXPECT_THROW(query(db, "INSERT INTO VORLA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, "
                                   "CODIGO_EMPRESA, DESCRICAO, ATIVO) VALUES (1, 1, 'x', 1)"),
                         erpdb::DatabaseError);
            // The role is active by now, so this shows that it does not open the account table
            // either.
            EXPECT_THROW(query(db, "SELECT PASSWORD_HASH FROM SYS.USERS"), erpdb::DatabaseError);
        },
        false);
}

TEST(EmbeddedDb, SessionSetUpStatementsRunUnchanged)
{
    ErpFixture fx;
    withConnection(
        fx, "setup",
        [](QSqlDatabase& db) {
            query(db,
                  QString("SET ROLE VORLA_USER IDENTIFIED BY %1").arg(ErpFixture::rolePassword));
            query(db, "BEGIN VORLA.SET_NLS_PARAMETERS; END;");
            query(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;", {{"empresa", 0.0}});
            EXPECT_EQ(queryLines(db, "SELECT VORLA.PKG_VORLA.GET_EMPRESA FROM DUAL"),
                      QStringList{"0"});
            // A second, different value shows that the setter replaces the stored one: the getter
            // goes from 0 to 3. The doubles come back as text without decimals.
            query(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
            EXPECT_EQ(queryLines(db, "SELECT VORLA.PKG_VORLA.GET_EMPRESA FROM DUAL"),
                      QStringList{"3"});
        },
        false);
}

TEST(EmbeddedDb, KeyListIsPrivateToItsSessionAndSurvivesCommits)
{
    ErpFixture fx;
    // Both connections must be open at once to compare sessions, so this test manages them
    // directly instead of using withConnection.
    QSqlDatabase a = fx.open("a");
    QSqlDatabase b = fx.open("b");
    // The statements exactly as the key-list routines send them.
    query(a, "DELETE VORLA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", 4}});
    // The repeated 7 is deliberate: duplicates must be kept, so key 4 ends up with three rows.
    for (int v : {7, 7, 9}) {
        query(a, "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
              {{"CHAVE", 4}, {"DADOS", v}});
    }
    query(a, "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )",
          {{"CHAVE", 3}, {"DADOS", "UE"}});
    query(a, "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , DATA )VALUES ( :CHAVE , :DADOS )",
          {{"CHAVE", 8}, {"DADOS", QDate(2026, 12, 15)}});
    // The rows must still be there after a commit, so the listing below comes after it.
    EXPECT_TRUE(a.transaction());
    EXPECT_TRUE(a.commit());
    // Each insert filled one value column and left the other two null, hence "3|<null>|UE|<null>"
    // for the text row. TO_CHAR without a format must give day/month/year.
    EXPECT_EQ(queryLines(a, "SELECT CHAVE, NUMERO, CARACTER, TO_CHAR(DATA) FROM VORLA.CLAUSULA_IN "
                            "ORDER BY CHAVE, NUMERO"),
              QStringList({"3|<null>|UE|<null>", "4|7|<null>|<null>", "4|7|<null>|<null>",
                           "4|9|<null>|<null>", "8|<null>|<null>|15/12/2026"}));
    EXPECT_EQ(queryLines(b, "SELECT COUNT(*) FROM VORLA.CLAUSULA_IN"), QStringList{"0"});
    // Session b deletes the same key that a filled; a still counting three rows shows that the
    // delete reaches only b's own list.
    query(b, "DELETE VORLA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", 4}});
    EXPECT_EQ(queryLines(a, "SELECT COUNT(*) FROM VORLA.CLAUSULA_IN WHERE CHAVE = 4"),
              QStringList{"3"});
    // Assigning empty handles releases both connections, which has to happen before their names
    // are removed.
    a = QSqlDatabase();
    b = QSqlDatabase();
    QSqlDatabase::removeDatabase("a");
    QSqlDatabase::removeDatabase("b");
}

} // namespace
