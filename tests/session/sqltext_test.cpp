/*
 * Checks the text helpers that work on SQL, on messages and on dates without a database. The SQL
 * part covers finding bind variables and quoted names while skipping text that only looks like
 * them. The redaction part feeds tables of inputs through redactSecrets, for running text, and
 * displayServerName, for a string known to be a server name, and expects the password gone and the
 * rest unchanged. Many cases are there to prove that harmless text is not masked.
 */
#include "session/redaction.h"
#include "session/shortdate.h"
#include "session/sqltext.h"

#include <gtest/gtest.h>

namespace
{

// Names are matched without regard to case and listed once, in the spelling met first: ":Chave"
// and ":chave" give "Chave". The double colon of "X::int" and the ":=" of an assignment are no
// binds.
TEST(SqlText, BindNamesSkipLiteralsCommentsAndQuotedNames)
{
    const QString sql =
        QStringLiteral("/*PRG#8425*/ SELECT ':no' , \"a:no\" , TO_CHAR(D, 'HH24:MI:SS') -- :no\n"
                       "FROM T WHERE A = :Chave AND B = :chave AND C = :Outro_1$ AND X::int = 1");
    EXPECT_EQ(session::bindNames(sql), (QStringList{"Chave", "Outro_1$"}));
    EXPECT_EQ(session::bindNames(QStringLiteral("BEGIN X(:empresa); END;")),
              QStringList{"empresa"});
    EXPECT_EQ(session::bindNames(QStringLiteral("BEGIN v := 1; END;")), QStringList());
}

TEST(SqlText, QuotedIdentifiers)
{
    // The name comes back without its quotes. The double quote in 'x"y' belongs to a string
    // literal; taking it for an opening quote would swallow the text after it.
    EXPECT_EQ(session::quotedIdentifiers(QStringLiteral("SELECT a \"Descrição\", 'x\"y' FROM t")),
              QSet<QString>{QStringLiteral("Descrição")});
}

TEST(Redaction, SecretsAreMaskedWhereTheyStandAndNowhereElse)
{
    // A secret is recognised by what stands around it: after IDENTIFIED BY, after a password key,
    // or between "/" and "@". A bare "username/password" has none of these and stays, and so does
    // a file path with slashes.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"ORA-01979 in SET ROLE VORLA_USER IDENTIFIED BY XYZ;",
         "ORA-01979 in SET ROLE VORLA_USER IDENTIFIED BY ***;"},
        {"set role r identified by \"a b\" x", "set role r identified by *** x"},
        {"SERVER NAME=db\r\nPASSWORD=e\r\nrole password=R0LE\nUSER NAME=username",
         "SERVER NAME=db\r\nPASSWORD=***\r\nrole password=***\nUSER NAME=username"},
        {"cannot open \"scott/tiger@orcl\"", "cannot open \"scott/***@orcl\""},
        {"user x/s3cr3t@db", "user x/***@db"},
        // What a password "e" or "tiger" would have starred: the text stays whole.
        {"ORA-01017: invalid username/password; logon denied",
         "ORA-01017: invalid username/password; logon denied"},
        {"tiger: the database file /tmp/a/VORLA_PEC.db is damaged",
         "tiger: the database file /tmp/a/VORLA_PEC.db is damaged"},
        {"nothing secret", "nothing secret"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session::redactSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown))
            << c.text;
    }
}

// Every form of user/password[@service] Oracle accepts, as a server name and inside a message:
// the password is masked whole, quoted or not, with an "@" or a space in it; the user, the
// service and the rest of the text stay.
TEST(Redaction, EveryFormOfAConnectStringHidesItsWholePassword)
{
    // The service starts at the last "@" outside quotes, so "p@ss@ORCL" hides "p@ss" and keeps
    // "@ORCL". A quote that is never closed hides all that follows. Names with no password, or
    // whose slashes belong to a network address, come back unchanged.
    const struct {
        const char* serverName;
        const char* shown;
    } names[] = {
        {"QUALIDADE/\"s3 cr3t\"@ORCL", "QUALIDADE/***@ORCL"},
        {"QUALIDADE/s3cr3t", "QUALIDADE/***"},
        {"QUALIDADE/\"p@ss word\"@ORCL", "QUALIDADE/***@ORCL"},
        {"QUALIDADE/s3cr3t@ORCL", "QUALIDADE/***@ORCL"},
        {"QUALIDADE/p@ss@ORCL", "QUALIDADE/***@ORCL"},
        {"\"Qualidade\"/\"s3 cr3t\"@//erp.local:1521/ORCL",
         "\"Qualidade\"/***@//erp.local:1521/ORCL"},
        {"QUALIDADE[CLIENTE]/s3cr3t@ORCL", "QUALIDADE[CLIENTE]/***@ORCL"},
        {"QUALIDADE/s3cr3t as sysdba", "QUALIDADE/*** as sysdba"},
        {"QUALIDADE/\"sem fim", "QUALIDADE/***"},
        {" QUALIDADE/s3cr3t ", " QUALIDADE/*** "},
        {"/@ORCL", "/@ORCL"},
        {"QUALIDADE@ORCL", "QUALIDADE@ORCL"},
        {"//erp.local:1521/ORCL", "//erp.local:1521/ORCL"},
        {"ORCL", "ORCL"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(session::displayServerName(QString::fromUtf8(c.serverName)),
                  QString::fromUtf8(c.shown))
            << c.serverName;
    }
    // Inside a message, a user/password pair without a service is masked when quote marks enclose
    // it. The first case nests quotes: those around the password go with it, while those around
    // the whole name stay.
    const struct {
        const char* text;
        const char* shown;
    } texts[] = {
        {"so \"QUALIDADE/\"s3 cr3t\"@ORCL\" cannot be opened",
         "so \"QUALIDADE/***@ORCL\" cannot be opened"},
        {"so \"QUALIDADE/s3cr3t\" cannot be opened", "so \"QUALIDADE/***\" cannot be opened"},
        {"connect 'QUALIDADE/s3cr3t' failed", "connect 'QUALIDADE/***' failed"},
        {"at QUALIDADE/\"p@ss word\"@ORCL: ORA-12154", "at QUALIDADE/***@ORCL: ORA-12154"},
        {"ORA-01017: invalid username/password; logon denied",
         "ORA-01017: invalid username/password; logon denied"},
        {"the database file /tmp/a/VORLA_PEC.db is damaged",
         "the database file /tmp/a/VORLA_PEC.db is damaged"},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(session::redactSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown))
            << c.text;
    }
}

TEST(Redaction, ServerNamesShowTheirControlCharactersEscaped)
{
    // The literal is split after \x07 because "d" and "b" are hex digits and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(session::displayServerName(QStringLiteral("\x1b[2J\x1b]0;x\x07"
                                                        "db\r\n")),
              QStringLiteral("\\e[2J\\e]0;x\\x07db\\r\\n"));
    EXPECT_EQ(session::displayServerName(QStringLiteral("a\\b\tc")), QStringLiteral("a\\\\b\\tc"))
        << "once escapes appear, a backslash of the name is doubled";
    EXPECT_EQ(session::displayServerName(QStringLiteral("C:\\x")), QStringLiteral("C:\\x"))
        << "a name without control characters is shown as it is";
    EXPECT_EQ(session::displayServerName(QString::fromUtf8("ab\u202Ecd\u0085")),
              QStringLiteral("ab\\u202Ecd\\x85"));
    // Masking and escaping both apply to one name: the password is hidden and the trailing ESC
    // still shows.
    EXPECT_EQ(session::displayServerName(QStringLiteral("u/pw@tns\x1b")),
              QStringLiteral("u/***@tns\\e"));
}

} // namespace

namespace
{

TEST(SqlText, EverySpellingOfABind)
{
    // Unlike bindNames, this keeps spellings that differ in case, so "Chave" and "CHAVE" both
    // appear; only the exact repeat is dropped.
    EXPECT_EQ(session::bindSpellings(QStringLiteral("A = :Chave OR B = :CHAVE OR C = :Chave")),
              (QStringList{"Chave", "CHAVE"}));
}

TEST(ShortDate, DayMonthYearWithTheLocaleSeparator)
{
    // The tests run under pt_BR, whose date separator is "/".
    EXPECT_EQ(session::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    // Day and month differ, so a swapped order would show, and both need a leading zero.
    EXPECT_EQ(session::toShortDate(QDate(2024, 5, 4)), QStringLiteral("04/05/2024"));
    EXPECT_EQ(session::localeTimeSeparator(), QStringLiteral(":"));
}

} // namespace
