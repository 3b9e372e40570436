// DataSet on the embedded demo database: parameters, cursor, reopening.
#include "demodb.h"

#include "session/dataset.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/settingstext.h"

#include <gtest/gtest.h>

namespace
{

class DataSetTest : public ::testing::Test
{
protected:
    // Connects to the shared demo folder, so the tests here must only read; one that changes data
    // needs its own folder from testdemo::copyTo.
    void SetUp() override
    {
        module.Connect(session::SettingsText::parse(testdemo::settings(testdemo::folder())));
    }
    session::TGlobal_Library module;
};

TEST_F(DataSetTest, ParametersFieldsCursorAndReopen)
{
    session::DataSet q(module.DBXConnection(),
                       QStringLiteral("SELECT CODIGO_EMPRESA, NOME FROM VORLA_FIS.EMPRESA "
                                      "WHERE CODIGO_EMPRESA >= :Desde ORDER BY CODIGO_EMPRESA"));
    // The name is reported as the SQL spells it, without the colon, while setParam finds it in any
    // case.
    EXPECT_EQ(q.paramNames(), QStringList{"Desde"});
    q.setParam(QStringLiteral("DESDE"), 2);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("codigo_empresa")).toInt(), 2);
    EXPECT_EQ(q.fieldInfo(0).type, session::FieldType::Int16); // NUMBER(4)
    const int rows = q.rowCount();
    int seen = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++seen;
    }
    EXPECT_EQ(seen, rows);
    // After the walk the cursor stands past the last row. A known field then reads as null, but an
    // unknown name still throws.
    EXPECT_EQ(q.currentRow(), -1);
    EXPECT_TRUE(q.field(QStringLiteral("NOME")).isNull()); // past the end: null of its type
    EXPECT_THROW(q.field(QStringLiteral("NADA")), session::Error);
    EXPECT_THROW(q.setParam(QStringLiteral("OUTRO"), 1), session::Error);

    q.close();
    // The new value counts from the next open. Lowering the bound from 2 to 1 adds company 1,
    // hence rows + 1, and ORDER BY puts it first.
    q.setParam(QStringLiteral("desde"), 1);
    q.open();
    EXPECT_EQ(q.rowCount(), rows + 1);
    EXPECT_EQ(q.field(QStringLiteral("CODIGO_EMPRESA")).toInt(), 1);
}

TEST_F(DataSetTest, DatesBindInTheDatabaseFormAndComeBackTyped)
{
    // The parameter stands twice in the statement and is set once. The WHERE lets the row through
    // only if the bound value equals what TO_DATE gives for 10:00:00, so a wrong bound form shows
    // up as zero rows.
    session::DataSet q(module.DBXConnection(),
                       QStringLiteral("SELECT :Dia AS DIA, TO_DATE('06/05/2024', 'DD/MM/YYYY') AS "
                                      "OUTRO FROM DUAL WHERE :Dia = TO_DATE('06/05/2024 "
                                      "10:00:00', 'DD/MM/YYYY HH24:MI:SS')"));
    q.setParam(QStringLiteral("dia"), QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("dia")).toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    EXPECT_EQ(q.fieldInfo(1).type, session::FieldType::DateTime);
}

TEST_F(DataSetTest, ErrorsOfTheDatabaseReachTheCaller)
{
    session::DataSet q(module.DBXConnection(), QStringLiteral("SELECT NADA FROM DUAL"));
    EXPECT_ANY_THROW(q.open());
    EXPECT_FALSE(q.isOpen());
    // A null connection is accepted by the constructor and reported by open().
    session::DataSet unbound(nullptr, QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_THROW(unbound.open(), session::Error);
}

TEST_F(DataSetTest, ConnectionFreedUnderTheDataSet)
{
    // Allocated on the heap so that the connection can die while the DataSet lives on; open() must
    // notice this and throw instead of using the old pointer.
    auto* other = new session::TGlobal_Library;
    session::DataSet q(other->DBXConnection(), QStringLiteral("SELECT 1 AS X FROM DUAL"));
    delete other;
    EXPECT_THROW(q.open(), session::Error);
}

} // namespace
