/*
 * Pins which column line session::clausulaColumnLine picks for each alternative of the
 * ClausulaValor variant, and which alternatives it refuses with an empty line. One table holds a
 * sample value per alternative, and a single loop compares the results.
 */
#include "session/clausulain.h"

#include <gtest/gtest.h>

namespace v = session::valor;
using session::ClausulaValor;

namespace
{

struct KindCase {
    const char* kind;
    ClausulaValor value;
    QString line; // empty: refused
};

// Every alternative of the variant, so a new one cannot be added without a row here.
TEST(ClausulaValor, EveryKindChoosesItsColumnOrIsRefused)
{
    // The comparison is exact, so the blank after the parenthesis in NUMERO and CARACTER, and its
    // absence in DATA, are part of the expected text.
    const QString numero = QStringLiteral("NUMERO ) ");
    const QString data = QStringLiteral("DATA )");
    const QString caracter = QStringLiteral("CARACTER ) ");
    const KindCase cases[] = {
        {"16-bit signed", qint16(-7), numero},
        {"32-bit signed", qint32(123456), numero},
        {"32-bit float", 1.5f, numero},
        {"64-bit float", 2.25, numero},
        {"currency", v::Currency{12345}, numero},
        {"8-bit unsigned", quint8(200), numero},
        {"date-time", QDateTime(QDate(2024, 5, 4), QTime(10, 0)), data},
        {"8-bit string", QByteArray("ABC"), caracter},
        {"UTF-16 string", QStringLiteral("ação"), caracter},
        {"empty", v::Empty{}, {}},
        {"null", v::Null{}, {}},
        {"Boolean", true, {}},
        {"8-bit signed", qint8(5), {}},
        {"16-bit unsigned", quint16(5), {}},
        {"32-bit unsigned", quint32(5), {}},
        {"64-bit signed", qint64(5), {}},
        {"64-bit unsigned", quint64(5), {}},
        {"OLE string", v::OleString{QStringLiteral("x")}, {}},
        {"array", v::Array{{1, 2}}, {}},
        {"reference", v::Reference{nullptr}, {}},
    };
    // Only the counts are compared, so keep exactly one row per alternative; two rows of one kind
    // would hide a missing one.
    EXPECT_EQ(std::size(cases), std::variant_size_v<ClausulaValor>);
    for (const KindCase& c : cases) {
        EXPECT_EQ(session::clausulaColumnLine(c.value), c.line) << c.kind;
    }
}

} // namespace
