// Column typing and naming, on a plain SQLite database with Oracle-declared columns.
#include "session/error.h"
#include "session/resulttable.h"
#include "session/sqlstatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using session::FieldType;

namespace
{

// One declared column type and the expected answer. Where decided is false the declaration settles
// nothing, and type is not compared.
struct DeclCase {
    const char* declared;
    bool decided;
    FieldType type;
};

TEST(ColumnTyping, FromDeclaration)
{
    // Without a scale, or with scale 0, the digit count picks the type, and the rows sit on the
    // edges: 2 digits still give Int8, 4 Int16, 8 Int32 and 18 Int64. NUMBER(4) ends at 9999,
    // which fits 16 bits, while NUMBER(5) reaches 99999, which does not. 19 digits can exceed 64
    // bits and become Double.
    const DeclCase cases[] = {
        {"NUMBER(10,2)", true, FieldType::Double},
        {"NUMBER(38,1)", true, FieldType::Double},
        {"NUMBER(1)", true, FieldType::Int8},
        {"NUMBER(2,0)", true, FieldType::Int8},
        {"NUMBER(3)", true, FieldType::Int16},
        {"number(4)", true, FieldType::Int16},
        {"NUMBER(5)", true, FieldType::Int32},
        {"NUMBER(8)", true, FieldType::Int32},
        {"NUMBER(9)", true, FieldType::Int64},
        {"NUMBER(18)", true, FieldType::Int64},
        {"NUMBER(19)", true, FieldType::Double},
        {"NUMBER", false, FieldType::String},
        {"VARCHAR2(20)", true, FieldType::String},
        {"CHAR(1)", true, FieldType::String},
        {"DATE", true, FieldType::DateTime},
        {"TIMESTAMP(6)", true, FieldType::DateTime},
        {"BLOB", true, FieldType::Bytes},
        {"FLOAT", true, FieldType::Double},
        {"", false, FieldType::String},
        {"SOMETHING", false, FieldType::String},
    };
    for (const DeclCase& c : cases) {
        FieldType t = FieldType::String;
        EXPECT_EQ(session::typeFromDeclaration(QString::fromLatin1(c.declared), &t), c.decided)
            << c.declared;
        if (c.decided) {
            EXPECT_EQ(t, c.type) << c.declared;
        }
    }
}

TEST(ColumnTyping, FromValues)
{
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    // Nulls have no say unless there is nothing else, and then the result is String, as for no
    // rows. The whole list decides: 2.0 beside 1 stays Int64, a single 2.5 turns the column into
    // Double, and one text without a time part turns date-times into String.
    struct Case {
        const char* name;
        QList<QVariant> values;
        FieldType type;
    } cases[] = {
        {"integers", {1LL, 2LL, null}, FieldType::Int64},
        {"integral reals stay integers", {1LL, 2.0}, FieldType::Int64},
        {"one fraction makes a double", {1LL, 2.5, 3LL}, FieldType::Double},
        {"date-time texts", {QStringLiteral("2024-05-04 10:00:00"), null}, FieldType::DateTime},
        {"one text of another form",
         {QStringLiteral("2024-05-04 10:00:00"), QStringLiteral("2024-05-04")},
         FieldType::String},
        {"date-time text with T is text",
         {QStringLiteral("2024-05-04T10:00:00")},
         FieldType::String},
        {"text and numbers", {QStringLiteral("A"), 1LL}, FieldType::String},
        {"all null", {null, null}, FieldType::String},
        {"no rows", {}, FieldType::String},
        {"bytes", {QByteArray("\x01\x02")}, FieldType::Bytes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(session::typeFromValues(c.values), c.type) << c.name;
    }
}

// Builds table T in a temporary SQLite file, with column types spelled as in Oracle. SQLite keeps
// those declarations as text, which lets the typing code read them back. Each test gets a new file
// and registers the same connection name again, so TearDown has to release it.
class ResultTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            // This handle and the query end with the block, but the connection stays open under
            // its name, where fetch() and the tests look it up.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath("t.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE T (CODIGO NUMBER(4), PESO NUMBER(10,3), "
                               "NOME VARCHAR2(20), ABATE DATE, FOTO BLOB, campo_ordem NUMBER)"));
            ASSERT_TRUE(q.exec("INSERT INTO T VALUES (1, 10.5, 'A', '2024-05-04 06:30:00', "
                               "X'0102', 3)"));
            ASSERT_TRUE(q.exec("INSERT INTO T VALUES (2, 11, NULL, NULL, NULL, 4.5)"));
        }
    }
    // Runs after the statements of the test body are gone, as Qt warns when a connection still in
    // use is removed, and before dir deletes the file.
    void TearDown() override { QSqlDatabase::removeDatabase(name); }

    // The statement must be executed before ResultTable::fetch reads its rows.
    session::ResultTable fetch(const QString& sql)
    {
        session::SqlStatement s(QSqlDatabase::database(name), sql);
        s.exec();
        return session::ResultTable::fetch(s);
    }

    QTemporaryDir dir;
    const QString name = QStringLiteral("resulttable-test");
};

TEST_F(ResultTableTest, DeclaredTypesAndValues)
{
    const auto t = fetch("SELECT CODIGO, PESO, NOME, ABATE, FOTO, campo_ordem FROM T ORDER BY 1");
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.column(0).type, FieldType::Int16);
    EXPECT_EQ(t.column(1).type, FieldType::Double);
    EXPECT_EQ(t.column(2).type, FieldType::String);
    EXPECT_EQ(t.column(3).type, FieldType::DateTime);
    EXPECT_EQ(t.column(4).type, FieldType::Bytes);
    EXPECT_EQ(t.column(5).type, FieldType::Double); // plain NUMBER: 4.5 has a fraction
    // An Int16 column still hands out its values as plain int variants.
    EXPECT_EQ(t.value(0, 0).typeId(), QMetaType::Int);
    EXPECT_EQ(t.value(1, 1).toDouble(), 11.0);
    // This weight was inserted as 11, without a fraction; the scale in NUMBER(10,3) makes it a
    // double all the same.
    EXPECT_EQ(t.value(1, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(t.value(0, 3).toDateTime(), QDateTime(QDate(2024, 5, 4), QTime(6, 30)));
    EXPECT_TRUE(t.value(1, 3).isNull());
    // A null keeps the type of its column, so callers can rely on typeId() even without a value.
    EXPECT_EQ(t.value(1, 3).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(t.value(0, 4).toByteArray(), QByteArray("\x01\x02"));
}

TEST_F(ResultTableTest, UnquotedNamesUpperCaseQuotedKeepTheirCase)
{
    const auto t = fetch("SELECT campo_ordem, NOME AS \"Descrição\", codigo cod FROM T");
    EXPECT_EQ(t.column(0).name, QStringLiteral("CAMPO_ORDEM"));
    EXPECT_EQ(t.column(1).name, QStringLiteral("Descrição"));
    EXPECT_EQ(t.column(2).name, QStringLiteral("COD"));
    EXPECT_EQ(t.columnIndex("Campo_Ordem"), 0);
    EXPECT_EQ(t.columnIndex("descrição"), 1);
    EXPECT_EQ(t.columnIndex("nada"), -1);
}

TEST_F(ResultTableTest, ExpressionsAreTypedFromTheirValues)
{
    // Expressions have no declared type in SQLite, so the values decide. For the row with CODIGO 1
    // they are 1.5, 1 and a text in date-time form.
    const auto t = fetch("SELECT CODIGO * 1.5 AS A, CODIGO + 0 AS B, ABATE || '' AS C FROM T "
                         "WHERE CODIGO = 1");
    EXPECT_EQ(t.column(0).type, FieldType::Double);
    EXPECT_EQ(t.column(1).type, FieldType::Int64);
    EXPECT_EQ(t.column(2).type, FieldType::DateTime);
}

TEST_F(ResultTableTest, DeclaredDateWithForeignTextIsAnError)
{
    // Both rows get the text. In a column without a declaration it would only make the type
    // String, but a declared DATE must parse.
    QSqlQuery(QSqlDatabase::database(name)).exec("UPDATE T SET ABATE = 'amanhã'");
    EXPECT_THROW(fetch("SELECT ABATE FROM T"), session::Error);
}

TEST_F(ResultTableTest, BindsByNameWithoutRegardToCaseAndEmptyTextAsNull)
{
    session::SqlStatement ins(QSqlDatabase::database(name),
                              "INSERT INTO T (CODIGO, NOME) VALUES (:Codigo, :NOME)");
    ins.bind("CODIGO", 9);
    // The empty text has to arrive as NULL, as in Oracle; otherwise the IS NULL condition below
    // would not find the row.
    ins.bind(":nome", QString(""));
    ins.exec();
    const auto t = fetch("SELECT NOME FROM T WHERE CODIGO = 9 AND NOME IS NULL");
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_THROW(ins.bind("OUTRO", 1), session::Error);
}

} // namespace

namespace
{

TEST_F(ResultTableTest, NameWrittenInTwoCasesBindsEverywhere)
{
    // SQLite itself takes :Cod and :COD for two parameters, so one bind has to fill both. With 1
    // the condition reads CODIGO = 1 OR CODIGO = 2 and counts both rows; a second parameter left
    // null would give 1.
    session::SqlStatement s(QSqlDatabase::database(name),
                            "SELECT COUNT(*) AS N FROM T WHERE CODIGO = :Cod OR CODIGO = :COD + 1");
    s.bind("cod", 1);
    s.exec();
    const auto t = session::ResultTable::fetch(s);
    EXPECT_EQ(t.value(0, 0).toInt(), 2);
}

} // namespace
