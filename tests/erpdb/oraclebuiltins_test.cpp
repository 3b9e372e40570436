/*
 * Checks Oracle's behaviour at two levels. The first tests call the number and date functions
 * directly with fixed settings and need no database. The others run SELECTs through the
 * translation on an embedded connection over three rows of one table, mostly where plain SQLite
 * would answer differently: NULL handling, division, sort order, letter case and conversions.
 */
#include "erpfixture.h"

#include "erpdb/embeddeddb.h"
#include "erpdb/oraclebuiltins.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using testsupport::ErpFixture;
using testsupport::queryLines;

namespace
{

// Decimal character first, then the group character, then the default date format.
const erpdb::NlsSettings kPlant{u',', u'.', "DD/MM/YYYY"};

TEST(OracleBuiltins, NumberTextAsOracleWritesIt)
{
    // Oracle writes no zero before the decimal character, so 0.5 is ",5" and -0.5 is "-,5". The
    // sum 0.1 + 0.2 is slightly more than 0.3 as a double; the text must not show those stray last
    // digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {{5.8, "5,8"},      {0.5, ",5"}, {-0.5, "-,5"},
                 {2.5, "2,5"},      {12, "12"},  {6.40, "6,4"},
                 {0.1 + 0.2, ",3"}, {-3, "-3"},  {1234567.25, "1234567,25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(erpdb::oracleNumberText(c.value, kPlant).toStdString(), c.text) << c.value;
    }
}

TEST(OracleBuiltins, NumberFormatModels)
{
    // Without FM the result has a fixed width with one place for the sign: 5 in "00" gives " 05",
    // and 123 does not fit two digits, so all three places become '#'. With FM the padding goes,
    // but a 0 still forces a digit: 5.5 in "FM999900D00" is "05,50". In "FM999D99" nothing forces
    // decimals, so 5 keeps only the bare separator, "5,". Surplus decimals are rounded: 123.456
    // gives "123,46".
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {5, "00", " 05"}, // a leading blank for the sign
        {-5, "00", "-05"},
        {123, "00", "###"}, // does not fit
        {12, "0000", " 0012"},
        {5.5, "FM999900D00", "05,50"}, // hours text before ',' becomes ':'
        {123.456, "FM999900D00", "123,46"},
        {0.25, "FM999900D00", "00,25"},
        {6.2, "FM999G999G999D90", "6,20"},
        {6.25, "FM999G999G999D90", "6,25"},
        {1234.5, "FM999G999G999D90", "1.234,50"},
        {5, "FM999D99", "5,"},
        {7, "99", "  7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(erpdb::oracleFormatNumber(c.value, c.format, kPlant).toStdString(), c.text)
            << c.value << " " << c.format;
    }
}

TEST(OracleBuiltins, DateFormats)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(erpdb::oracleFormatDate(t, "DD/MM/YYYY HH24:MI:SS"), "07/03/2026 14:05:09");
    EXPECT_EQ(erpdb::oracleFormatDate(t, "DD-MON-RR"), "07-MAR-26");
    // A QDateTime built with a null time starts at midnight, which is what a date parsed without a
    // time part means.
    EXPECT_EQ(erpdb::oracleParseDate("07/03/2026", "DD/MM/YYYY"), QDateTime(QDate(2026, 3, 7), {}));
    // This text fits the format but names no real day; it must be refused and not roll over into
    // March.
    EXPECT_THROW(erpdb::oracleParseDate("31/02/2026", "DD/MM/YYYY"), erpdb::DatabaseError);
    EXPECT_THROW(erpdb::oracleParseDate("7 de março", "DD/MM/YYYY"), erpdb::DatabaseError);
}

class OracleSemantics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // PRIORIDADE is 2, NULL and 1 and LIMITE_PH is 5.8, NULL and 0.5, which serves the sort
        // and number tests. The lower-case 'mi' and 'ação' serve the letter-case tests.
        fixture.load({"INSERT INTO VORLA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, "
                      "ATIVO, TIPO_DESTINO, PRIORIDADE, LIMITE_PH) VALUES "
                      "(1, 'UE', 'União Européia', 1, 'P', 2, 5.8), "
                      "(2, 'CH', 'Chile', 1, 'P', NULL, NULL), "
                      "(3, 'mi', 'ação', 0, 'P', 1, 0.5)"});
        db = fixture.open("semantics");
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("semantics");
    }
    QString one(const QString& sql, const QVariantMap& binds = {})
    {
        return queryLines(db, sql, binds).value(0);
    }

    ErpFixture fixture;
    QSqlDatabase db;
};

TEST_F(OracleSemantics, ConcatenationSkipsNullAndWritesNumbersWithTheSessionsComma)
{
    // In SQLite a NULL operand makes the whole concatenation NULL; Oracle treats it as empty text.
    // Only when all parts are NULL is the result NULL.
    EXPECT_EQ(one("SELECT 'a' || NULL || 'b' FROM DUAL"), "ab");
    EXPECT_EQ(one("SELECT '<= ' || LIMITE_PH FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA = 'UE'"),
              "<= 5,8");
    EXPECT_EQ(one("SELECT '<= ' || LIMITE_PH FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA = 'mi'"),
              "<= ,5");
    EXPECT_EQ(one("SELECT NULL || NULL FROM DUAL"), "<null>");
}

TEST_F(OracleSemantics, DivisionIsReal)
{
    // Three rows divided by two: SQLite's integer division would give 1.
    EXPECT_EQ(one("SELECT COUNT(*)/2 FROM VORLA_PEC.DESTINO_ABATE"), "1.5");
}

TEST_F(OracleSemantics, NullsSortLastAscendingAndFirstDescending)
{
    // SQLite counts NULL as smaller than any value, which would put CH first ascending and last
    // descending, the reverse of what is expected here.
    EXPECT_EQ(queryLines(db, "SELECT SIGLA FROM VORLA_PEC.DESTINO_ABATE ORDER BY PRIORIDADE"),
              QStringList({"mi", "UE", "CH"}));
    EXPECT_EQ(queryLines(db, "SELECT SIGLA FROM VORLA_PEC.DESTINO_ABATE ORDER BY PRIORIDADE DESC"),
              QStringList({"CH", "UE", "mi"}));
}

TEST_F(OracleSemantics, LikeIsCaseSensitiveAndUpperConvertsEveryLetter)
{
    // SQLite's own LIKE ignores the case of ASCII letters and would find 'mi', giving 1.
    EXPECT_EQ(one("SELECT COUNT(*) FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA LIKE 'M%'"), "0");
    // SQLite's built-in UPPER changes ASCII letters only and would leave 'ç' and 'ã' as they are.
    EXPECT_EQ(one("SELECT UPPER(DESCRICAO) FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA = 'mi'"),
              "AÇÃO");
    EXPECT_EQ(one("SELECT LOWER('UNIÃO') FROM DUAL"), "união");
}

TEST_F(OracleSemantics, EmptyTextIsNull)
{
    EXPECT_EQ(one("SELECT NVL('', 'vazio') FROM DUAL"), "vazio");
    // Position 5 lies behind the end of 'abc', so SUBSTR yields empty text, which has to count as
    // NULL for NVL to step in.
    EXPECT_EQ(one("SELECT NVL(SUBSTR('abc', 5), 'vazio') FROM DUAL"), "vazio");
    EXPECT_EQ(one("SELECT NVL(TRIM('   '), 'vazio') FROM DUAL"), "vazio");
}

TEST_F(OracleSemantics, ToCharUsesTheSessionsNumericCharacters)
{
    EXPECT_EQ(one("SELECT to_char(1234.5, 'FM999G999G999D90') FROM DUAL"), "1.234,50");
    // The blank before each number is the place of its sign: " 07", then "-", then " 0012".
    EXPECT_EQ(one("SELECT to_char(7,'00') || '-' || to_char(12,'0000') FROM DUAL"), " 07- 0012");
    EXPECT_EQ(one("SELECT TO_CHAR(123, '00') FROM DUAL"), "###");
    EXPECT_EQ(one("SELECT TO_CHAR('texto') FROM DUAL"), "texto");
    EXPECT_EQ(one("SELECT TO_CHAR(LIMITE_PH) FROM VORLA_PEC.DESTINO_ABATE WHERE SIGLA = 'UE'"),
              "5,8");
    // Without a format the date is written in the session's date format.
    EXPECT_EQ(one("SELECT TO_CHAR(TO_DATE('07/03/2026', 'DD/MM/YYYY')) FROM DUAL"), "07/03/2026");
}

TEST_F(OracleSemantics, DecodeMatchesNullAndEqualNumbersAndEvaluatesOnlyItsBranch)
{
    // A comparison with = would not match NULL to NULL; DECODE does.
    EXPECT_EQ(one("SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL"), "nulo");
    EXPECT_EQ(one("SELECT DECODE(1, 1.0, 'igual', 'outro') FROM DUAL"), "igual");
    // The other branch would fail with ORA-01722 if it were evaluated.
    EXPECT_EQ(one("SELECT DECODE(1, 1, 'ok', TO_NUMBER('x')) FROM DUAL"), "ok");
}

TEST_F(OracleSemantics, NvlConvertsItsSecondArgumentToTheFirstsType)
{
    // The type of the first argument counts even though its value is NULL. TO_CHAR makes it text,
    // so 5.5 becomes "5,5"; TO_NUMBER makes it a number, so '7' becomes 7 and the sum is 8, while
    // 'sete' cannot be converted and raises an error.
    EXPECT_EQ(one("SELECT NVL(TO_CHAR(NULL), 5.5) FROM DUAL"), "5,5");
    EXPECT_EQ(one("SELECT NVL(TO_NUMBER(NULL), '7') + 1 FROM DUAL"), "8");
    EXPECT_THROW(one("SELECT NVL(TO_NUMBER(NULL), 'sete') FROM DUAL"), erpdb::DatabaseError);
}

TEST_F(OracleSemantics, SubstrReadsPositionZeroAsOne)
{
    // SQLite's own substr would count position 0 as a place before the text and return only "ab".
    EXPECT_EQ(one("SELECT SUBSTR('abcdef', 0, 3) FROM DUAL"), "abc");
    EXPECT_EQ(one("SELECT SUBSTR('abcdef', 1, 3) FROM DUAL"), "abc");
    EXPECT_EQ(one("SELECT SUBSTR('abcdef', -2) FROM DUAL"), "ef");
}

// Lengths no 64-bit number holds: the conversion must not overflow.
TEST_F(OracleSemantics, SubstrWithAHugeLengthTakesTheRest)
{
    EXPECT_EQ(one("SELECT SUBSTR('abcdef', 2, 1e300) FROM DUAL"), "bcdef");
    // A negative length gives empty text, hence NULL, and NVL supplies 'nada'.
    EXPECT_EQ(one("SELECT NVL(SUBSTR('abcdef', 2, -1e300), 'nada') FROM DUAL"), "nada");
}

TEST_F(OracleSemantics, WmConcatJoinsWithCommas)
{
    // The inner ORDER BY fixes the order in which the values reach the aggregate, and so the order
    // in the list.
    EXPECT_EQ(one("SELECT TO_CHAR(WM_CONCAT(ID_DESTINO_ABATE)) FROM "
                  "(SELECT ID_DESTINO_ABATE FROM VORLA_PEC.DESTINO_ABATE ORDER BY 1)"),
              "1,2,3");
}

TEST_F(OracleSemantics, SysdateIsTheServerClockAndUserIsUpperCase)
{
    // The offset is in seconds, so the server clock runs two hours ahead. Two seconds of tolerance
    // cover the time between the two readings and the fraction the text format drops.
    qputenv("RASTRO_SERVER_CLOCK_OFFSET", "7200");
    const QDateTime before = QDateTime::currentDateTime().addSecs(7200);
    const QDateTime sysdate =
        erpdb::fromDbText(one("SELECT TO_CHAR(SYSDATE, 'YYYY-MM-DD HH24:MI:SS') FROM DUAL"));
    qunsetenv("RASTRO_SERVER_CLOCK_OFFSET");
    EXPECT_LE(std::abs(before.secsTo(sysdate)), 2);
    EXPECT_EQ(one("SELECT TRIM(USER) FROM DUAL"), "TESTE");
}

TEST_F(OracleSemantics, DoubleQuotedStringsAreIdentifiers)
{
    // By default SQLite takes a double-quoted name it cannot resolve as a string and would return
    // abc; Oracle reports an unknown column.
    EXPECT_THROW(one("SELECT \"abc\" FROM DUAL"), erpdb::DatabaseError);
}

} // namespace
