// The statement lines of the search dialogs, without a database.
#include "lookup/searchstatement.h"

#include <gtest/gtest.h>

using namespace lookup;

namespace
{

// Each case pins the exact text, including the blank at the end that lets more SQL follow the
// predicate. The value is written as a quoted literal even when it looks like a number: "=" with 5
// gives = '5'.
TEST(Predicado, EachOperatorWithTheValueAsALiteral)
{
    struct Case {
        const char* name;
        QString op;
        QString value;
        QString expected;
    };
    // Trimming touches the outer characters and keeps the blank inside "a b". A quote in the value
    // is doubled, so d'Oeste becomes '%d''Oeste%' and the literal still ends where the predicate
    // ends it. With an empty operator the blank between operator and value remains, which is why
    // that expected text starts with one.
    const Case cases[] = {
        {"starts with", "Iniciado", "ab", "LIKE 'ab%' "},
        {"ends with", "Finalizado", "ab", "LIKE '%ab' "},
        {"contains", "Contendo", "ab", "LIKE '%ab%' "},
        {"contains nothing", "Contendo", "", "LIKE '%%' "},
        {"equals", "=", "5", "= '5' "},
        {"less or equal", "<=", "5", "<= '5' "},
        {"different", "<>", "x", "<> 'x' "},
        {"blanks and control characters trimmed", "=", " \t a b \n", "= 'a b' "},
        {"single quote doubled", "Contendo", "d'Oeste", "LIKE '%d''Oeste%' "},
        {"closing the literal stays inside it", "=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
        {"comment and terminator stay inside", "Iniciado", "x'; DROP TABLE t; --",
         "LIKE 'x''; DROP TABLE t; --%' "},
        {"percent and underscore keep their LIKE meaning", "Iniciado", "_H%", "LIKE '_H%%' "},
        {"no operator", "", "x", " 'x' "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Predicado(c.op, c.value), c.expected) << c.name;
    }
}

TEST(SearchStatement, CaseConversionCoversAccentedLetters)
{
    // These letters lie outside ASCII, so a conversion that handled just a to z would leave ã and
    // ç as they were and fail.
    EXPECT_EQ(convertCase(QStringLiteral("união çé"), CaseOption::Upper),
              QStringLiteral("UNIÃO ÇÉ"));
    EXPECT_EQ(convertCase(QStringLiteral("RÚSSIA"), CaseOption::Lower), QStringLiteral("rússia"));
    EXPECT_EQ(convertCase(QStringLiteral("Irã"), CaseOption::Identical), QStringLiteral("Irã"));
}

QStringList base()
{
    // Five lines with the markers at indexes 3 and 4. A condition goes right below the WHERE
    // marker, so the tests look for it at index 4, where it pushes the ORDER BY marker down by
    // one.
    return {"SELECT * FROM (", "SELECT A FROM T", ")", kWhereMarker, kOrderMarker};
}

TEST(SearchStatement, AWhereLineReplacesThePreviousOneAndKeepsTheOrder)
{
    QStringList lines = base();
    // The ORDER BY line is put in first, so each condition has to be inserted in the middle of the
    // list rather than appended.
    putOrderLine(lines, "A");
    putWhereLine(lines, "A", "Contendo", "x", CaseOption::Upper);
    putWhereLine(lines, "Descrição", "=", "y", CaseOption::Lower);
    EXPECT_EQ(lines,
              QStringList({"SELECT * FROM (", "SELECT A FROM T", ")", kWhereMarker,
                           "WHERE Lower(\"Descrição\") = 'y' ", kOrderMarker, "ORDER BY \"A\""}));
    // Identical leaves the column without Upper or Lower. The size stays at 7 (five base lines,
    // one condition, one order line) because the old condition is replaced.
    putWhereLine(lines, "A", "Iniciado", "Z", CaseOption::Identical);
    EXPECT_EQ(lines.at(4), QStringLiteral("WHERE \"A\" LIKE 'Z%' "));
    EXPECT_EQ(lines.size(), 7);
}

TEST(SearchStatement, AnOrderLineReplacesEverythingFromItsMarkerOn)
{
    QStringList lines = base();
    putWhereLine(lines, "A", "Contendo", "x", CaseOption::Identical);
    // Appended by hand below the ORDER BY marker, so the next putOrderLine must drop it together
    // with any earlier order line, while the condition above the marker stays.
    lines.append(" AND ATIVO = 1 ");
    putOrderLine(lines, "B");
    putOrderLine(lines, "A");
    EXPECT_EQ(lines, QStringList({"SELECT * FROM (", "SELECT A FROM T", ")", kWhereMarker,
                                  "WHERE \"A\" LIKE '%x%' ", kOrderMarker, "ORDER BY \"A\""}));
}

TEST(SearchStatement, DoubleQuotesInAFieldNameAreDoubled)
{
    QStringList lines = base();
    // The quote inside the name is doubled, so the whole text, dashes included, stays one quoted
    // identifier and doesn't end early.
    putWhereLine(lines, "A\" FROM DUAL --", "=", "1", CaseOption::Upper);
    putOrderLine(lines, "B\"");
    EXPECT_EQ(lines.at(4), QStringLiteral("WHERE Upper(\"A\"\" FROM DUAL --\") = '1' "));
    // B" turns into four characters between and including its delimiters plus one: the opening
    // quote, B, the doubled quote and the closing quote.
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"B\"\"\""));
}

TEST(SearchStatement, AValueHoldingAMarkerKeepsTheStatementsMeaning)
{
    QStringList lines = base();
    // The first value carries comment text in the style of the markers, and the calls after it
    // have to find their places in a list that holds it.
    putWhereLine(lines, "A", "Contendo", "/* Clausula ORDER BY */", CaseOption::Identical);
    putWhereLine(lines, "A", "Contendo", "b", CaseOption::Identical);
    putOrderLine(lines, "A");
    // The text inside the literal may be found as a marker, but only ever comment lines or the
    // literal's own line are replaced: one WHERE condition and one ORDER BY remain.
    const auto startingWith = [&lines](const QString& start) {
        // Lines are gathered by how they start, not by index, and duplicates are kept, so a
        // leftover second condition would make the comparison fail.
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(start)) {
                found.append(line);
            }
        }
        return found;
    };
    EXPECT_EQ(startingWith("WHERE "), QStringList({"WHERE \"A\" LIKE '%b%' "}));
    EXPECT_EQ(startingWith("ORDER BY "), QStringList({"ORDER BY \"A\""}));
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"A\""));
}

} // namespace
