/*
 * Runs the ERP's stored routines on the embedded test database and compares what they return as
 * text. Each test gets its own database folder, filled before the connection opens on it. Most
 * checks go through one(), which puts an expression into a SELECT on DUAL, while blocks that
 * change session state go to queryLines directly. The last test looks beneath Qt at the SQLite
 * handle, to see which prepared statements stay with the connection between calls and that closing
 * releases them.
 */
#include "erpfixture.h"
#include "smallplant.h"

#include "erpdb/embeddeddb.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

#include <ctime>

using testsupport::ErpFixture;
using testsupport::queryLines;

namespace
{

// GoogleTest builds a new object for each test, so a company set or a statement kept by one test
// does not reach the next.
class ErpRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.load(testsupport::smallPlant());
        db = fixture.open("routines");
    }
    void TearDown() override
    {
        // The member must let go of the connection before removeDatabase; while a QSqlDatabase
        // still refers to it, Qt warns that the connection is in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("routines");
    }
    // Returns the first line of the answer. A NULL comes back as "<null>", whereas a query without
    // rows would give an empty string, so the two stay distinct in a failure message.
    QString one(const QString& expression)
    {
        return queryLines(db, "SELECT " + expression + " FROM DUAL").value(0);
    }

    // Declared before db and so destroyed after it: the folder outlives the connection on its
    // files.
    ErpFixture fixture;
    QSqlDatabase db;
};

TEST_F(ErpRoutines, ResultsOverTheDemoTables)
{
    // HORAS gives hours with the minutes as its two decimals, so 2 h 30 min is 2.30 and not 2.5;
    // REPLACE then turns the decimal comma into a colon, "02:30". From 22:15 on the 14th to 09:00
    // on the 16th is 1:45 + 24:00 + 9:00 = "34:45". In the anomaly lists a third argument of 1
    // leaves out the repeated 12.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"VORLA.PKG_VORLA.GET_EMPRESA", "1"},
        {"VORLA.PERMISSAO_EMPRESA(1)", "1"},
        {"VORLA.PERMISSAO_EMPRESA(2)", "0"},  // denied
        {"VORLA.PERMISSAO_EMPRESA(99)", "0"}, // unknown
        {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(1, 'A')", "UE,CH"},
        {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(1, 'B')", "CH"},
        {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(3, 'A')", "<null>"},
        {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(1)", "CH"}, // both sides conform
        {"VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(1, 'A')", "UE,CH"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(1, 'CAM', 0, 0, 'A')",
         "12,15,12"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(1, 'CAM', 1, 0, 'A')",
         "12,15"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(1, 'CAM', 0, 0, 'B')",
         "12"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(2, 'CAM', 0, 0, 'A')",
         "<null>"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCAT_ANOMALIAS_MAIOR_Q_PONTO(1, 'CAM', 0, 0, 'A')",
         "30"},
        {"VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCAT_ANOMALIAS_MAIOR_Q_PONTO(1, 'CAM', 0, 1, 'A')",
         "12,15,30,12"},
        {"VORLA_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(10, "
         "TO_DATE('15/12/2026', 'DD/MM/YYYY'))",
         "2"}, // the animal without DIA is not traced
        {"VORLA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(1000)", "João da Silva"},
        {"VORLA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(1000)", "Fazenda Boa Vista"},
        {"VORLA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(9)", "<null>"},
        {"REPLACE(TO_CHAR(VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA("
         "TO_DATE('15/12/2026 06:00:00', 'DD/MM/YYYY HH24:MI:SS'), "
         "TO_DATE('15/12/2026 08:30:00', 'DD/MM/YYYY HH24:MI:SS'))), 'FM999900D00'), ',', ':')",
         "02:30"},
        {"REPLACE(TO_CHAR(VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA("
         "TO_DATE('14/12/2026 22:15:00', 'DD/MM/YYYY HH24:MI:SS'), "
         "TO_DATE('16/12/2026 09:00:00', 'DD/MM/YYYY HH24:MI:SS'))), 'FM999900D00'), ',', ':')",
         "34:45"},
        {"VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA(TO_DATE('15/12/2026', 'DD/MM/YYYY'), NULL))",
         "<null>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(one(c.call).toStdString(), c.result) << c.call;
    }
}

// The workstation's zone for one test; the previous one comes back at the end.
class LocalZone
{
public:
    // The old value is read before the body overwrites it. had_ is kept apart because qgetenv
    // returns an empty array both for an unset and for an empty variable.
    explicit LocalZone(const char* zone)
        : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library takes up a changed TZ for certain only after tzset, hence the call here
        // and again after restoring.
        tzset();
    }
    ~LocalZone()
    {
        if (had_) {
            qputenv("TZ", old_);
        } else {
            // A variable that was not set is removed again, since an empty TZ is not the same
            // setting as none.
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

TEST_F(ErpRoutines, DiferencaDataHoraIgnoresTheWorkstationsSummerTime)
{
    // A named object, so the zone holds to the end of the test; an unnamed temporary would restore
    // the old one at the end of this statement.
    const LocalZone berlin("Europe/Berlin");
    // Without zone data both offsets would be equal and the cases below would pass without proving
    // anything.
    ASSERT_NE(QDateTime(QDate(2026, 10, 24), QTime(12, 0)).offsetFromUtc(),
              QDateTime(QDate(2026, 10, 26), QTime(12, 0)).offsetFromUtc())
        << "the test needs a zone whose clocks change on 25/10/2026";
    // The expected hours are plain differences of the clock readings. From 24/10 22:00 to 26/10
    // 00:30 is 2:00 + 24:00 + 0:30 = 26:30, though 27:30 really pass in Berlin; over the March
    // change the reading gives 10:00 where only 9:00 pass.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* hours;
    } cases[] = {
        {"across the October change", "24/10/2026 22:00:00", "26/10/2026 00:30:00", "26:30"},
        {"across the March change", "28/03/2026 22:00:00", "29/03/2026 08:00:00", "10:00"},
        {"no change in between", "14/12/2026 22:15:00", "16/12/2026 09:00:00", "34:45"},
    };
    for (const auto& c : cases) {
        const QString call =
            QString("REPLACE(TO_CHAR(VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA("
                    "TO_DATE('%1', 'DD/MM/YYYY HH24:MI:SS'), TO_DATE('%2', 'DD/MM/YYYY "
                    "HH24:MI:SS'))), 'FM999900D00'), ',', ':')")
                .arg(c.from, c.to);
        EXPECT_EQ(one(call).toStdString(), c.hours) << c.name;
    }
}

TEST_F(ErpRoutines, SetEmpresaTakesAnyNumberAndRefusesText)
{
    // The number is bound as a double and read back as "2" by a separate statement, so the
    // connection keeps it. Company 2 is one that PERMISSAO_EMPRESA denies in the first test:
    // setting it does not depend on that permission.
    queryLines(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;", {{"empresa", 2.0}});
    EXPECT_EQ(one("VORLA.PKG_VORLA.GET_EMPRESA"), "2");
    EXPECT_THROW(
        queryLines(db, "BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;", {{"empresa", "dois"}}),
        erpdb::DatabaseError);
}

// The statements the connection holds prepared between two statements of the user.
std::set<sqlite3_stmt*> preparedStatements(const QSqlDatabase& db)
{
    // The driver's handle is a QVariant holding a sqlite3*, and constData points at that stored
    // pointer, hence the extra dereference. The cast is unchecked: db must be open and use the
    // SQLite driver.
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    std::set<sqlite3_stmt*> statements;
    // A null statement asks SQLite for the first one of the connection, and null comes back after
    // the last. The set only borrows the pointers; they stay the connection's.
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s;
         s = sqlite3_next_stmt(handle, s)) {
        statements.insert(s);
    }
    return statements;
}

TEST_F(ErpRoutines, StatementsArePreparedOncePerConnectionAndFinalizedAtClose)
{
    // The baseline: statements already held after the session was set up must not count as the
    // routines' own.
    const std::set<sqlite3_stmt*> before = preparedStatements(db);
    EXPECT_EQ(one("VORLA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(1000)"), "João da Silva");
    EXPECT_EQ(one("VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(1, 'A')"), "UE,CH");
    const std::set<sqlite3_stmt*> kept = preparedStatements(db);
    // Two routines ran, so two more statements. The SELECTs around them are not among these, as
    // they end with their query.
    EXPECT_EQ(kept.size(), before.size() + 2) << "one statement per routine, kept after the call";

    // Other arguments, other statements of the user, a routine nested in its own argument: the
    // same statements run again.
    EXPECT_EQ(one("VORLA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(9)"), "<null>");
    EXPECT_EQ(one("VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(3, 'A')"), "<null>");
    // The inner call yields NULL, NVL turns it into 'B', and the outer call for side B gives "CH".
    EXPECT_EQ(one("VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(1, "
                  "NVL(VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(3, 'A'), 'B'))"),
              "CH");
    // Equal sets, not just equal sizes: no statement was added and none was replaced.
    EXPECT_EQ(preparedStatements(db), kept);

    QSqlDatabase other = fixture.open("routines-other");
    EXPECT_EQ(queryLines(other, "SELECT VORLA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(1000) "
                                "FROM DUAL"),
              QStringList{"João da Silva"});
    EXPECT_EQ(preparedStatements(db), kept) << "each connection keeps its own";
    other.close();
    // close() returns nothing, so a refusal by SQLite can only be seen in lastError.
    EXPECT_FALSE(other.lastError().isValid()) << other.lastError().text().toStdString();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("routines-other");

    // SQLite refuses to close a connection that still holds a prepared statement.
    db.close();
    EXPECT_FALSE(db.lastError().isValid()) << db.lastError().text().toStdString();
}

} // namespace
