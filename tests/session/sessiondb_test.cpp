// The session module against the embedded demo database.
#include "demodb.h"

#include "erpdb/embeddeddb.h"
#include "session/dataset.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <limits>

using session::SettingsText;
using session::TGlobal_Library;

namespace
{

// Asks the database itself which company is current, over the connection under test, so a test
// sees what the session really holds and not what the module was told. The alias is written
// EMPRESA and fetched as "empresa", so the field lookup must not depend on case.
double currentCompany(session::DbConnection& c)
{
    session::DataSet q(&c,
                       QStringLiteral("SELECT VORLA.PKG_VORLA.GET_EMPRESA AS EMPRESA FROM DUAL"));
    q.open();
    return q.field(QStringLiteral("empresa")).toDouble();
}

// GoogleTest builds a new fixture for each test, so each starts with its own module, not connected
// until the test asks for it. The demo database behind it is the one small() makes once per
// process, so a test must not leave lasting changes in it.
class SessionTest : public ::testing::Test
{
protected:
    // The extra lines go before the defaults and the first matching line wins, so "DEFAULT
    // COMPANY=3" beats the default 1. An exception from Connect passes on to the test.
    void connect(const QByteArray& extra = {})
    {
        module.Connect(SettingsText::parse(testdemo::settings(testdemo::folder(), extra)));
    }
    // Connects and returns the error text, empty when it connected.
    QString connectError(const QByteArray& text)
    {
        // Turns any std::exception into its text, so that a test can check the wording and go on
        // to look at the state the failed Connect left behind.
        try {
            module.Connect(SettingsText::parse(text));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    TGlobal_Library module;
};

TEST_F(SessionTest, SetUpRunsRoleThenLanguageThenCompany)
{
    QStringList statements;
    // The observer has to be in place before connect(), since the set-up statements run inside it.
    // The connection object already exists at this point, only not yet open.
    module.DBXConnection()->statementObserver = [&](const QString& sql) { statements << sql; };
    connect();
    ASSERT_EQ(statements.size(), 3);
    // The observer gets the role statement with the password already masked, so whatever listens
    // there can keep the text.
    EXPECT_EQ(statements[0], QStringLiteral("SET ROLE VORLA_USER IDENTIFIED BY ***"));
    EXPECT_EQ(statements[1], QStringLiteral("BEGIN VORLA.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(statements[2], QStringLiteral("BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;"));
    EXPECT_EQ(currentCompany(*module.DBXConnection()), 1.0);
}

TEST_F(SessionTest, DefaultCompanyThatIsNotANumberGivesCompanyZero)
{
    // The lines stand before the default "DEFAULT COMPANY=1". In the case with a space before the
    // "=", the first line has the key "DEFAULT COMPANY " and matches nothing, so the second line
    // supplies x, which gives 0; without that second line the default 1 would be found and the
    // case would prove nothing.
    const struct {
        const char* name;
        QByteArray line;
        double company;
    } cases[] = {
        {"empty", "DEFAULT COMPANY=\r\n", 0},
        {"not a number", "DEFAULT COMPANY=abc\r\n", 0},
        {"space before the =, so missing", "DEFAULT COMPANY =3\r\nDEFAULT COMPANY=x\r\n", 0},
        {"a number", "default company=3\r\n", 3},
        {"a decimal comma", "DEFAULT COMPANY=2,5\r\n", 2.5},
        {"a thousands point is no number", "DEFAULT COMPANY=1.000\r\n", 0},
        {"grouped thousands", "DEFAULT COMPANY=1.000,00\r\n", 0},
        {"infinite", "DEFAULT COMPANY=inf\r\n", 0},
        {"not a number, spelt as a float", "DEFAULT COMPANY=nan\r\n", 0},
        {"beyond 64 bits", "DEFAULT COMPANY=1e19\r\n", 0},
        {"beyond 64 bits, negative", "DEFAULT COMPANY=-1e19\r\n", 0},
        {"large but in range", "DEFAULT COMPANY=9e15\r\n", 9e15},
    };
    // Each case connects the same module again, so the company seen must come from this case's
    // settings and not from the one before.
    for (const auto& c : cases) {
        connect(c.line);
        // Comparing doubles exactly works here: 2.5 is a binary fraction, and 9e15 lies below 2^53
        // (about 9.007e15), where whole numbers are held exactly.
        EXPECT_EQ(currentCompany(*module.DBXConnection()), c.company) << c.name;
    }
}

TEST_F(SessionTest, MissingDefaultCompanyConnectsWithCompanyZero)
{
    const QString f = testdemo::folder();
    // Written out by hand because testdemo::settings() puts in a DEFAULT COMPANY line of its own,
    // and this test needs the key to be absent.
    const QByteArray text =
        "SERVER NAME=sqlite:" + f.toUtf8() +
        "\nUSER NAME=QUALIDADE\nPASSWORD=qualidade\nROLE PASSWORD=" + testdemo::kRolePassword;
    EXPECT_EQ(connectError(text), QString());
    EXPECT_EQ(currentCompany(*module.DBXConnection()), 0.0);
}

TEST_F(SessionTest, SetEmpresaChangesTheCurrentCompanyOnly)
{
    connect();
    module.SetEmpresa(2);
    EXPECT_EQ(currentCompany(*module.DBXConnection()), 2.0);
    // The parameter keeps the value from the settings text: SetEmpresa writes to the database
    // session, not back into the settings.
    EXPECT_EQ(module.DBXConnection()->param(QStringLiteral("DEFAULT COMPANY")),
              QStringLiteral("1"));
}

TEST_F(SessionTest, SetEmpresaOutOfRangeGivesCompanyZero)
{
    // Infinities, NaN and numbers outside the signed 64-bit range, which ends near 9.22e18; 1e19
    // is just past it.
    const double cases[] = {std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), 1e19, -1e300};
    connect();
    for (double value : cases) {
        // Company 7 is set before each value, so a 0 afterwards shows that the call wrote it and
        // is not left over from the previous round.
        module.SetEmpresa(7);
        EXPECT_NO_THROW(module.SetEmpresa(value)) << value;
        EXPECT_EQ(currentCompany(*module.DBXConnection()), 0.0) << value;
    }
}

TEST_F(SessionTest, SecondConnectReopensWithTheNewSettings)
{
    connect();
    // Moves the session away from its default first; the 3 below then shows that neither this 2
    // nor the first settings' 1 outlives the second connect.
    module.SetEmpresa(2);
    connect("DEFAULT COMPANY=3\r\n");
    EXPECT_TRUE(module.DBXConnection()->connected());
    EXPECT_EQ(currentCompany(*module.DBXConnection()), 3.0);
}

TEST_F(SessionTest, WrongPasswordIsOracleErrorWithoutThePassword)
{
    // The planted password comes first in the text and so hides the right one. It is an unlikely
    // string, so finding it in the error could only mean a leak.
    const QString error =
        connectError(testdemo::settings(testdemo::folder(), "PASSWORD=Segredo#Errado9\r\n"));
    EXPECT_TRUE(error.contains(QStringLiteral("ORA-01017"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Segredo#Errado9")));
    EXPECT_FALSE(module.DBXConnection()->connected());
}

TEST_F(SessionTest, AShortPasswordLeavesTheErrorTextWhole)
{
    // The letter "e" occurs all over this message. Masking by replacing the password wherever it
    // appears would star out "username" and "denied", so the whole text is compared.
    EXPECT_EQ(connectError(testdemo::settings(testdemo::folder(), "PASSWORD=e\r\n")),
              QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

TEST_F(SessionTest, ControlCharactersOfTheServerNameAreShownEscaped)
{
    // The first name takes the SQLite path and the second the Oracle one, since the escaping must
    // hold in both error texts. ESC is shown as \e and other control characters as \x with two
    // upper-case digits, so 0x7f becomes \x7F.
    const struct {
        QByteArray serverName;
        QString shown;
    } cases[] = {
        {"sqlite:/nao/existe\x1b[31m\x07", QStringLiteral("/nao/existe\\e[31m\\x07")},
        {"orcl\x1b]0;titulo\x07\x7f", QStringLiteral("orcl\\e]0;titulo\\x07\\x7F")},
    };
    for (const auto& c : cases) {
        const QString error = connectError(
            testdemo::settings(testdemo::folder(), "SERVER NAME=" + c.serverName + "\r\n"));
        EXPECT_TRUE(error.contains(c.shown)) << error.toStdString();
        EXPECT_FALSE(error.contains(QChar(0x1b)));
        EXPECT_FALSE(error.contains(QChar(0x07)));
    }
}

TEST_F(SessionTest, WrongRolePasswordStopsTheSetUpAndLeavesTheConnectionClosed)
{
    QStringList statements;
    module.DBXConnection()->statementObserver = [&](const QString& sql) { statements << sql; };
    // OUTRA123 has only allowed characters, so it gets past the check made before connecting and
    // is refused by the role statement. By then the connection is open, and the failure has to
    // close it again.
    const QString error =
        connectError(testdemo::settings(testdemo::folder(), "ROLE PASSWORD=OUTRA123\r\n"));
    EXPECT_TRUE(error.contains(QStringLiteral("ORA-01979"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("OUTRA123")));
    EXPECT_EQ(statements.size(), 1); // the language and company statements never ran
    EXPECT_FALSE(module.DBXConnection()->connected());
}

TEST_F(SessionTest, UnsafeRolePasswordIsRefusedBeforeConnecting)
{
    QStringList statements;
    module.DBXConnection()->statementObserver = [&](const QString& sql) { statements << sql; };
    // SET ROLE carries the password in the statement text, where a space or ";" could end it and
    // start something else. An empty statement list shows the refusal came before the role
    // statement.
    const QString error =
        connectError(testdemo::settings(testdemo::folder(), "ROLE PASSWORD=x; DROP TABLE T\r\n"));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(statements.isEmpty());
    EXPECT_FALSE(module.DBXConnection()->connected());
}

TEST_F(SessionTest, ServerNameDecidesTheDatabase)
{
    // An empty server name has its own message, a plain name goes to the Oracle driver, and the
    // prefix "sqlite:" leads to a database folder.
    EXPECT_TRUE(connectError("USER NAME=QUALIDADE\nPASSWORD=qualidade\nROLE PASSWORD=R")
                    .contains(QStringLiteral("SERVER NAME está vazio")));
    // QOCI is not installed here: the message says so instead of a generic failure.
    EXPECT_TRUE(connectError("SERVER NAME=ORCL\nUSER NAME=U\nPASSWORD=p\nROLE PASSWORD=R")
                    .contains(QStringLiteral("QOCI")));
    EXPECT_TRUE(connectError("SERVER NAME=sqlite:/nonexistent/erp\nUSER NAME=U\nPASSWORD=p\n"
                             "ROLE PASSWORD=R")
                    .size() > 0);
}

TEST_F(SessionTest, NoConnectionSurvivesTheModule)
{
    // Compares against the names registered beforehand, so connections from elsewhere in the
    // process do not disturb the result.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        TGlobal_Library other;
        other.Connect(SettingsText::parse(testdemo::settings(testdemo::folder())));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(SessionTest, SetEmpresaBeforeConnectingIsAnError)
{
    EXPECT_THROW(module.SetEmpresa(1), session::Error);
}

// The bridge's Oracle-like refusals and SQLite's own failures reach the session's callers as
// one DatabaseError with the database's code, by which a refused row is told from a failure.
TEST_F(SessionTest, DatabaseErrorsKeepTheDatabasesCode)
{
    using Codes = session::DatabaseError::Codes;
    connect();
    session::DbConnection& c = *module.DBXConnection();
    QSqlQuery create(c.database());
    // A temporary table belongs to this connection and vanishes with it, so the demo database
    // shared by the tests stays as it was.
    ASSERT_TRUE(create.exec("CREATE TEMP TABLE CODE_TEST (N NUMBER NOT NULL)"));
    const struct {
        const char* name;
        const char* sql;
        Codes codes;
        int code; // of Oracle's numbering, or SQLite's primary code
        bool refusedRow;
    } cases[] = {
        {"a statement the translator refuses", "SELECT 1", Codes::Oracle, 923, false},
        {"an unterminated literal", "SELECT 'x FROM DUAL", Codes::Oracle, 1756, false},
        {"a table that is not there", "SELECT N FROM VORLA.NO_TABLE", Codes::Sqlite, 1, false},
        {"a row the table refuses", "INSERT INTO CODE_TEST (N) VALUES (NULL)", Codes::Sqlite, 19,
         true},
    };
    for (const auto& k : cases) {
        try {
            // Both the constructor and exec() stand inside the try, so it does not matter whether
            // a statement is refused while it is prepared or while it runs.
            session::SqlStatement q(c, QString::fromUtf8(k.sql));
            q.exec();
            ADD_FAILURE() << k.name << ": no error";
        } catch (const session::DatabaseError& e) {
            EXPECT_EQ(e.codes(), k.codes) << k.name;
            // SQLite may report an extended code that holds the primary one in its low byte: a NOT
            // NULL failure is 1299, and 1299 & 0xff is 19. Oracle numbers are compared whole,
            // since 923 & 0xff would be 155.
            EXPECT_EQ(k.codes == Codes::Sqlite ? e.code() & 0xff : e.code(), k.code) << k.name;
            EXPECT_EQ(e.refusedRow(), k.refusedRow) << k.name;
        }
    }
}

TEST_F(SessionTest, ARefusedLoginKeepsOraclesNumber)
{
    try {
        // Calls connect() and not connectError(), because the test needs the exception's type and
        // code, which the text alone would lose.
        connect("PASSWORD=errada\r\n");
        ADD_FAILURE() << "connected";
    } catch (const session::DatabaseError& e) {
        EXPECT_EQ(e.codes(), session::DatabaseError::Codes::Oracle) << e.what();
        EXPECT_EQ(e.code(), 1017) << e.what();
    }
}

} // namespace
