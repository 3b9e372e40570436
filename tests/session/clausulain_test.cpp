// The key-list routines against the embedded demo database.
#include "demodb.h"

#include "session/clausulain.h"
#include "session/dataset.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace v = session::valor;
using session::ClausulaValor;

namespace
{

// Writes values under numeric keys with the session routines and reads them back with plain SQL as
// compact texts, so that each test compares whole rows. The clearing and inserting routines take
// no connection: they work on the session that the fixture's scope provides, the same one rows()
// reads through. Tests share the demo folder but connect anew each time, and a key is cleared
// before use where leftovers would matter.
class ClausulaInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    }

    // The rows of key chave as "NUMERO|CARACTER|DATA" texts.
    QStringList rows(int chave)
    {
        // The order comes from the values, not from insertion, so expected lists must be sorted:
        // 12, 3 and -4 come back as -4, 3, 12.
        session::DataSet q(module.DBXConnection(),
                           QStringLiteral("SELECT NUMERO, CARACTER, DATA FROM VORLA.CLAUSULA_IN "
                                          "WHERE CHAVE = :Chave ORDER BY NUMERO, CARACTER"));
        // The SQL spells the parameter :Chave, so this lookup has to ignore case.
        q.setParam(QStringLiteral("CHAVE"), chave);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            const QVariant d = q.field(QStringLiteral("DATA"));
            // A null column becomes an empty part, so the number 9 alone reads "9||". Null and
            // empty text therefore look alike here.
            out << q.field(QStringLiteral("NUMERO")).toString() + u'|' +
                       q.field(QStringLiteral("CARACTER")).toString() + u'|' +
                       (d.isNull()
                            ? QString()
                            : d.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        }
        return out;
    }

    // Must stay declared before module, which is a reference obtained from it; members are
    // initialised in declaration order.
    session::SessionScope scope;
    session::TGlobal_Library& module = scope.module();
};

TEST_F(ClausulaInTest, EachAcceptedKindFillsItsColumn)
{
    // One value per accepted kind, with the row it must give: exactly one column is filled.
    // Currency holds ten-thousandths, so 12345 is stored as 1.2345.
    const struct {
        const char* kind;
        ClausulaValor value;
        QString row;
    } cases[] = {
        {"16-bit signed", qint16(-7), "-7||"},
        {"32-bit signed", qint32(123456), "123456||"},
        {"32-bit float", 1.5f, "1.5||"},
        {"64-bit float", 2.25, "2.25||"},
        {"currency", v::Currency{12345}, "1.2345||"},
        {"8-bit unsigned", quint8(200), "200||"},
        {"date-time", QDateTime(QDate(2024, 5, 4), QTime(6, 30)), "||2024-05-04T06:30:00"},
        {"8-bit string", QByteArray("ABC"), "|ABC|"},
        {"UTF-16 string", QStringLiteral("Não"), "|Não|"},
    };
    for (const auto& c : cases) {
        // Without this the rows of the previous case would still be under key 3.
        session::LimpaClausulaIn(3);
        session::InsereClausulaIn(3, c.value);
        EXPECT_EQ(rows(3), QStringList{c.row}) << c.kind;
    }
}

TEST_F(ClausulaInTest, RefusedKindsRaiseBeforeWritingAnything)
{
    session::LimpaClausulaIn(4);
    session::InsereClausulaIn(4, qint32(1)); // rows already written stay
    const ClausulaValor refused[] = {v::Empty{},
                                     v::Null{},
                                     true,
                                     qint8(5),
                                     quint16(5),
                                     quint32(5),
                                     qint64(5),
                                     quint64(5),
                                     v::OleString{QStringLiteral("x")},
                                     v::Array{{1}},
                                     v::Reference{nullptr}};
    for (const ClausulaValor& value : refused) {
        try {
            session::InsereClausulaIn(4, value);
            // Records the failure without leaving the loop, so the remaining kinds are still
            // tried; the index tells which one got through.
            ADD_FAILURE() << "kind " << value.index() << " was accepted";
        } catch (const session::Error& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // Only the row written beforehand is left, so no refused value added a row or removed that
    // one.
    EXPECT_EQ(rows(4), QStringList{"1||"});
}

TEST_F(ClausulaInTest, ClearingIsPerKeyAndDuplicatesStay)
{
    session::LimpaClausulaIn(5); // a key without rows
    EXPECT_TRUE(rows(5).isEmpty());
    session::InsereClausulaIn(5, QStringLiteral("A"));
    session::InsereClausulaIn(5, QStringLiteral("A"));
    session::InsereClausulaIn(6, qint32(9));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rows(5), (QStringList{"|A|", "|A|"}));
    session::LimpaClausulaIn(5);
    EXPECT_TRUE(rows(5).isEmpty());
    EXPECT_EQ(rows(6), QStringList{"9||"});
}

TEST_F(ClausulaInTest, EmptyTextIsStoredAsNull)
{
    session::LimpaClausulaIn(7);
    // This text is empty but not a null QString; the row must still be written, with CARACTER
    // null.
    session::InsereClausulaIn(7, QString(""));
    // Asks the database for the null directly, because rows() would show "||" for an empty text
    // too.
    session::DataSet q(module.DBXConnection(),
                       QStringLiteral("SELECT COUNT(*) AS N FROM VORLA.CLAUSULA_IN "
                                      "WHERE CHAVE = 7 AND CARACTER IS NULL"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("N")).toInt(), 1);
}

TEST_F(ClausulaInTest, FillingAKeyFromListLines)
{
    const struct {
        const char* name;
        QStringList lines;
        session::KeyListValues values;
        QStringList rows;
        int count;
        // The lines joined by ", " exactly as typed, so the blanks before 3 remain in "12,   3,
        // -4". With no usable line it is the text passed for that case.
        QString header;
        QString error; // empty: no error
    } cases[] = {
        {"no lines", {}, session::KeyListValues::Text, {}, 0, "<Todas>", {}},
        {"blank lines only", {"", "  ", "\t"}, session::KeyListValues::Text, {}, 0, "<Todas>", {}},
        {"texts kept as typed, blanks skipped",
         {" UE", "", "CO "},
         session::KeyListValues::Text,
         {"| UE|", "|CO |"},
         2,
         " UE, CO ",
         {}},
        {"whole numbers, leading blanks accepted",
         {"12", "  3", "-4"},
         session::KeyListValues::WholeNumbers,
         {"-4||", "3||", "12||"},
         3,
         "12,   3, -4",
         {}},
        {"a line that is no whole number stops, earlier values stay",
         {"5", "6 ", "7"},
         session::KeyListValues::WholeNumbers,
         {"5||"},
         0,
         {},
         "'6 ' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        // This row must be gone afterwards even when no line holds a value, as the first two cases
        // expect no rows at all.
        session::InsereClausulaIn(4, qint32(99)); // the key is rewritten, not added to
        QString error;
        session::KeyListFill fill;
        try {
            fill = session::fillKeyList(*module.DBXConnection(), 4, c.lines, c.values,
                                        QStringLiteral("<Todas>"));
        } catch (const session::Error& e) {
            error = QString::fromStdString(e.what());
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(rows(4), c.rows) << c.name;
        // After an exception fill was never assigned, so its count and header say nothing about
        // the call. The rows are checked either way: "5" stays although "6 " stopped the filling.
        if (c.error.isEmpty()) {
            EXPECT_EQ(fill.count, c.count) << c.name;
            EXPECT_EQ(fill.header, c.header) << c.name;
        }
    }
}

TEST_F(ClausulaInTest, KeyListIsPrivateToEachSession)
{
    session::LimpaClausulaIn(1);
    session::InsereClausulaIn(1, qint32(42));
    // A second session on the same database folder, connected while the first still holds its row.
    // The count below has no key condition, so a row leaking under another key would show too.
    session::TGlobal_Library other;
    other.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    session::DataSet q(other.DBXConnection(),
                       QStringLiteral("SELECT COUNT(*) AS N FROM VORLA.CLAUSULA_IN"));
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("N")).toInt(), 0);
}

} // namespace
