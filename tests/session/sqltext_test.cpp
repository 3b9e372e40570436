#include "session/redaction.h"
#include "session/shortdate.h"
#include "session/sqltext.h"

#include <gtest/gtest.h>

namespace
{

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
    EXPECT_EQ(session::quotedIdentifiers(QStringLiteral("SELECT a \"Descrição\", 'x\"y' FROM t")),
              QSet<QString>{QStringLiteral("Descrição")});
}

TEST(Redaction, SecretsAndRoleStatementNeverShow)
{
    const QStringList secrets{QStringLiteral("s3cr3t"), QStringLiteral("ROLEPW")};
    EXPECT_EQ(
        session::redactSecrets("ORA-01979 in SET ROLE VORLA_USER IDENTIFIED BY XYZ;", secrets),
        QStringLiteral("ORA-01979 in SET ROLE VORLA_USER IDENTIFIED BY ***;"));
    EXPECT_EQ(session::redactSecrets("user x/s3cr3t@db ROLEPW", secrets),
              QStringLiteral("user x/***@db ***"));
    EXPECT_EQ(session::redactSecrets("nothing secret", {QString()}),
              QStringLiteral("nothing secret"));
}

} // namespace

namespace
{

TEST(SqlText, EverySpellingOfABind)
{
    EXPECT_EQ(session::bindSpellings(QStringLiteral("A = :Chave OR B = :CHAVE OR C = :Chave")),
              (QStringList{"Chave", "CHAVE"}));
}

TEST(ShortDate, DayMonthYearWithTheLocaleSeparator)
{
    // The tests run under pt_BR, whose date separator is "/".
    EXPECT_EQ(session::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(session::toShortDate(QDate(2024, 5, 4)), QStringLiteral("04/05/2024"));
    EXPECT_EQ(session::localeTimeSeparator(), QStringLiteral(":"));
}

} // namespace
