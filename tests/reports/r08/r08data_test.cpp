/*
 * Runs r08::R08Data against test databases and checks that its queries agree with one another and
 * with results worked out by hand. The filters go to openRelatorio, whose current row then decides
 * which chamber openCamara lists, while openResumo builds the summary from the same filters.
 * CarregaLegendas turns the open summary into rows of CLAUSULA_IN under keys 5, 6 and 7, and
 * openLegendas is called after it. Keys 1, 3 and 4 work the other way: the tests fill them to
 * narrow the queries by chamber, destination and lot.
 */
#include "reports/r08/r08data.h"

#include "demodb.h"
#include "erpfixture.h"
#include "session/clausulain.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"
#include "smallplant.h"
#include "support/qtprint.h"

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

namespace
{

using r08::R08Data;
using r08::R08Filtros;

// Uses the generated plant day, whose contents are not written out here, so its tests compare one
// query with another instead of with fixed numbers.
class R08DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Connect(
            session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
        data = std::make_unique<R08Data>(library.DBXConnection());
        filtros.idLinhaProducao = testdemo::plantDay().result.demoLineId;
        filtros.dataAbate = testdemo::plantDay().result.demoDate;
    }
    void TearDown() override { data.reset(); }
    // Rows of a one-off query, as "a|b" lines.
    QStringList lines(const QString& sql)
    {
        // Runs on the connection that data uses, so it sees the key rows as the data sets see
        // them. A NULL cell becomes an empty text, and a query without rows gives an empty list.
        session::SqlStatement q(*library.DBXConnection(), sql);
        q.exec();
        QStringList out;
        while (q.query().next()) {
            QStringList cells;
            for (int c = 0; c < q.query().record().count(); ++c) {
                cells << q.query().value(c).toString();
            }
            out << cells.join('|');
        }
        return out;
    }

    // The order of these members matters: library refers to the module inside scope, so scope must
    // be built before it and outlive data, which works on that module's connection.
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<R08Data> data;
    R08Filtros filtros;
};

// Counts the half carcasses in two ways, through the chamber lists and through the summary's
// totals, and expects the same number.
TEST_F(R08DataTest, ChamberListsAddUpToTheSummary)
{
    data->openRelatorio(filtros);
    ASSERT_FALSE(data->cds_Relatorio.isEmpty());
    QSet<int> chambers;
    int halves = 0;
    double lastNumber = -1;
    for (data->cds_Relatorio.first(); !data->cds_Relatorio.eof(); data->cds_Relatorio.next()) {
        const double number = data->cds_Relatorio.field("NUMERO_CAMARA").toDouble();
        EXPECT_LE(lastNumber, number) << "main rows come in chamber number order";
        lastNumber = number;
        const int id = data->cds_Relatorio.field("ID_CAMARA").toInt();
        // A chamber can have two main rows. Without this skip its list would be added twice and
        // the sum would exceed the summary's.
        if (chambers.contains(id)) {
            continue;
        }
        chambers.insert(id);
        // The call names no chamber: it is the one of the row on which cds_Relatorio stands, so
        // the cursor has to be in place first.
        data->openCamara(filtros);
        // An empty list has no row from which TOTAL_CAMARA could be read; where there are rows,
        // the first one already carries the count of the whole list.
        if (!data->cds_classificado.isEmpty()) {
            EXPECT_EQ(data->cds_classificado.field("TOTAL_CAMARA").toInt(),
                      data->cds_classificado.rowCount());
        }
        halves += data->cds_classificado.rowCount();
    }
    data->openResumo(filtros);
    int summary = 0;
    QString lastChamber;
    for (data->cds_Resumo.first(); !data->cds_Resumo.eof(); data->cds_Resumo.next()) {
        summary += data->cds_Resumo.field("TOTAL_CAMARA").toInt();
        EXPECT_EQ(data->cds_Resumo.field("TOTAL_CAMARA").toInt(),
                  data->cds_Resumo.field("CLASSIFICADOS").toInt() +
                      data->cds_Resumo.field("DESCLASSIFICADOS").toInt());
        const QString chamber = data->cds_Resumo.field("CAMARA").toString();
        // The names begin with the chamber number, and as text "10 - ..." comes before "2 - ..."
        // because '1' sorts before '2'. The main rows above follow the number instead.
        EXPECT_LE(lastChamber, chamber) << "summary chambers sort as text: 10 before 2";
        lastChamber = chamber;
    }
    // Keeps the comparison below from passing on two empty results, as 0 equals 0.
    EXPECT_GT(halves, 0);
    EXPECT_EQ(summary, halves) << "every half of every chamber list is in the summary once";
}

// The main query's rows are not unique by ID_CAMARA, so code that walks them must not take a row
// for a chamber. The day is expected to hold at least one chamber with exactly two rows.
TEST_F(R08DataTest, ChamberOpenedTwiceGivesTwoMainRows)
{
    data->openRelatorio(filtros);
    QHash<int, int> rowsPerChamber;
    for (data->cds_Relatorio.first(); !data->cds_Relatorio.eof(); data->cds_Relatorio.next()) {
        ++rowsPerChamber[data->cds_Relatorio.field("ID_CAMARA").toInt()];
    }
    EXPECT_TRUE(
        std::any_of(rowsPerChamber.begin(), rowsPerChamber.end(), [](int n) { return n == 2; }));
}

// Follows the codes along their whole way: gathered here from the summary, written by
// CarregaLegendas under keys 5, 6 and 7, and read back through the legend's data set.
TEST_F(R08DataTest, LegendKeysHoldExactlyTheCodesOfTheSummary)
{
    data->openResumo(filtros);
    QSet<QString> destinations, reasons, statuses;
    for (data->cds_Resumo.first(); !data->cds_Resumo.eof(); data->cds_Resumo.next()) {
        destinations << data->cds_Resumo.field("CLASSIFICACAO_RASTREABILIDADE").toString();
        // One summary row can hold several reasons, parted by commas. Empty parts are skipped, so
        // a row without anomalies adds nothing to the set.
        for (const QString& r :
             data->cds_Resumo.field("ANOMALIAS").toString().split(',', Qt::SkipEmptyParts)) {
            reasons << r;
        }
        for (const QString& s :
             data->cds_Resumo.field("STATUS").toString().split(',', Qt::SkipEmptyParts)) {
            statuses << s;
        }
    }
    data->CarregaLegendas();
    // CarregaLegendas walks the summary and leaves its cursor past the last row; whoever reads the
    // summary next has to call first() again.
    EXPECT_TRUE(data->cds_Resumo.eof());
    // Destinations and statuses are stored as text in CARACTER, reasons as numbers in NUMERO, so
    // the column must go with the key. Comparing sets leaves order and repeated rows out of
    // account.
    auto keySet = [&](int key, const char* column) {
        QSet<QString> set;
        for (const QString& v : lines(QString("SELECT %1 FROM VORLA.CLAUSULA_IN WHERE CHAVE = %2")
                                          .arg(column)
                                          .arg(key))) {
            set << v;
        }
        return set;
    };
    EXPECT_EQ(keySet(5, "CARACTER"), destinations);
    EXPECT_EQ(keySet(6, "NUMERO"), reasons);
    EXPECT_EQ(keySet(7, "CARACTER"), statuses);
    EXPECT_FALSE(statuses.isEmpty());

    data->openLegendas();
    // Every listed reason with a master row is in the anomaly legend, ordered by code.
    const QStringList known = lines("SELECT CODIGO FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO");
    QStringList expected;
    for (const QString& r : reasons) {
        if (known.contains(r)) {
            expected << r;
        }
    }
    // The reasons come out of a QSet in no set order, and the legend is ordered by number: 2
    // before 12, where a text sort would put 12 first.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList legend;
    for (data->cds_LegendaAnomalias.first(); !data->cds_LegendaAnomalias.eof();
         data->cds_LegendaAnomalias.next()) {
        legend << data->cds_LegendaAnomalias.field("CODIGO").toString();
    }
    EXPECT_EQ(legend, expected);
    EXPECT_EQ(data->cds_ConformePara.isEmpty(), false);
}

// Of '12,1x, 15' the items 12 and 15 are kept, the latter despite its leading blank, and 1x is
// dropped. The statuses 'A,B C' give three rows, so the blank does not hold B and C together.
TEST_F(R08DataTest, LegendKeysLeaveOutOnlyAnomalyItemsThatAreNoCode)
{
    // Summary lines as the query could cut them: a code split by the cut, a letter.
    data->cds_Resumo.setSql("SELECT 'UE' CLASSIFICACAO_RASTREABILIDADE, '12,1x, 15' ANOMALIAS, "
                            "'A,B C' \"status\" FROM DUAL");
    // CarregaLegendas takes no filters and works on whatever cds_Resumo holds, so a hand-written
    // row can stand in for the real summary.
    data->cds_Resumo.open();
    data->CarregaLegendas();
    EXPECT_EQ(lines("SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = 5"), QStringList{"UE"});
    EXPECT_EQ(lines("SELECT NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = 6 ORDER BY NUMERO"),
              (QStringList{"12", "15"}));
    EXPECT_EQ(lines("SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = 7 ORDER BY CARACTER"),
              (QStringList{"A", "B", "C"}));
}

TEST_F(R08DataTest, CarregaLegendasDoesNotSwallowADatabaseErrorFromTheInsert)
{
    // The database refuses one legend key's inserts, as a full tablespace would; an item that
    // is no code is the only thing the routine may skip.
    for (int key : {6, 7}) {
        // The trigger is temporary and so belongs to this connection, the one on which the inserts
        // run. Its WHEN clause refuses a single key: in the second pass key 6 is filled normally
        // and the error has to come from key 7.
        QSqlQuery trigger(library.DBXConnection()->database());
        ASSERT_TRUE(trigger.exec(QString("CREATE TEMP TRIGGER legend_full BEFORE INSERT ON "
                                         "CLAUSULA_IN WHEN NEW.CHAVE = %1 BEGIN SELECT "
                                         "RAISE(ABORT, 'ORA-01653: unable to extend'); END")
                                     .arg(key)))
            << trigger.lastError().text().toStdString();
        data->cds_Resumo.setSql("SELECT 'UE' CLASSIFICACAO_RASTREABILIDADE, '12' ANOMALIAS, "
                                "'A' \"status\" FROM DUAL");
        data->cds_Resumo.open();
        try {
            data->CarregaLegendas();
            // Reached only when CarregaLegendas returns without throwing. The handler below then
            // also checks that the database's message arrives unchanged.
            ADD_FAILURE() << "key " << key << ": the insert's error was swallowed";
        } catch (const session::DatabaseError& e) {
            EXPECT_STREQ(e.what(), "ORA-01653: unable to extend") << "key " << key;
        }
        // The trigger must go before the next pass, which creates one of the same name; left in
        // place, it would also make key 6 fail again before key 7 is tried.
        ASSERT_TRUE(trigger.exec("DROP TRIGGER legend_full"));
    }
}

// With filtrarProcedencia at 1 the destinations listed under key 3 decide which rows remain.
TEST_F(R08DataTest, DestinationFilterNarrowsEveryQuery)
{
    data->openResumo(filtros);
    // The code is taken from the unfiltered summary's first row, so the filter asks for a
    // destination that does occur on this day.
    const QString code = data->cds_Resumo.field("CLASSIFICACAO_RASTREABILIDADE").toString();
    // The key is cleared before it is filled, so no other destination is let through by a row that
    // was there before.
    session::LimpaClausulaIn(*library.DBXConnection(), 3);
    session::InsereClausulaIn(*library.DBXConnection(), 3, code);
    filtros.filtrarProcedencia = 1;
    data->openResumo(filtros);
    for (data->cds_Resumo.first(); !data->cds_Resumo.eof(); data->cds_Resumo.next()) {
        EXPECT_EQ(data->cds_Resumo.field("CLASSIFICACAO_RASTREABILIDADE").toString(), code);
    }
    filtros.filtrarProcedencia = 2; // any other value yields no row
    data->openRelatorio(filtros);
    EXPECT_TRUE(data->cds_Relatorio.isEmpty());
}

// R08's data sets on the small plant with rows of a second day, 16/12/2026, that show one rule
// each; the expectations are worked out by hand from the rows.
class R08FixtureData : public ::testing::Test
{
protected:
    // The order of loading matters: first the plant, then the typification and control points that
    // the helpers' rows refer to, then the test's own rows, and only then the connection. P6 gets
    // order 6 and P7 order 7, which is what the before-the-chamber rule compares. The production
    // line is left for the test to set.
    void start(const QStringList& rows)
    {
        fixture.load(testsupport::smallPlant());
        fixture.load(
            QStringList{"INSERT INTO VORLA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, GRAXARIA) "
                        "VALUES (100, 0)",
                        "INSERT INTO VORLA_PEC.PONTO_CONTROLE (PONTO_CONTROLE, DESCRICAO, ORDEM, "
                        "ATIVO) VALUES ('P6', 'Toalete', 6, 1), ('P7', 'Resfriamento', 7, 1)"} +
            rows);
        library.Connect(session::SettingsText::parse(fixture.settings()));
        data = std::make_unique<R08Data>(library.DBXConnection());
        filtros.dataAbate = QDate(2026, 12, 16);
    }
    void TearDown() override { data.reset(); }

    // A lot of the day and its purchase order on a line.
    static QStringList lot(int id, int sequence, int line, int company)
    {
        // The id serves for the purchase order, its number and the lot alike, so two lots in one
        // test need different ids. The sequence is what the chamber's lot list shows as LOTE.
        return {QString("INSERT INTO VORLA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, "
                        "CODIGO_EMPRESA, ID_LINHA_PRODUCAO, NUMERO_ORDEM, DATA_ORDEM) VALUES (%1, "
                        "%2, %3, %1, '2026-12-10 00:00:00')")
                    .arg(id)
                    .arg(company)
                    .arg(line),
                QString("INSERT INTO VORLA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, "
                        "SEQUENCIA, DATA, ID_DESTINO_ABATE) VALUES (%1, %1, %2, "
                        "'2026-12-16 00:00:00', 1)")
                    .arg(id)
                    .arg(sequence)};
    }
    // An animal of the day, classified 'EX', both halves typified; addressB "NULL": with side A.
    static QString animal(int id, int lotId, int company, int sequence, int addressA,
                          const QString& addressB = "NULL")
    {
        // addressB is text so that the SQL word NULL can be put in without quotes; a number given
        // there is the address of side B.
        return QString("INSERT INTO VORLA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, "
                       "CODIGO_EMPRESA, DATA_ABATE, SEQUENCIA_ABATE, NUMERO_BRINCO, "
                       "RESULTADO_CLASSIFICACAO, ID_TIPIFICACAO, ID_TIPIFICACAO_B, "
                       "ID_ENDERECO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO_B) VALUES (%1, %2, %3, "
                       "'2026-12-16 00:00:00', %4, 'B%1', 'EX', 100, 100, %5, %6)")
            .arg(id)
            .arg(lotId)
            .arg(company)
            .arg(sequence)
            .arg(addressA)
            .arg(addressB);
    }
    static QString anomaly(int id, int animalId, const char* point, const char* result,
                           const char* side)
    {
        // The reason is 12 in every such row, since the tests vary only the point, the result and
        // the side.
        return QString("INSERT INTO VORLA_PEC.HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, "
                       "ID_REGISTRO_ABATE, PONTO_CONTROLE, RESULTADO_CLASSIFICACAO, BANDA, "
                       "CODIGO_MOTIVO) VALUES (%1, %2, '%3', '%4', '%5', 12)")
            .arg(id)
            .arg(animalId)
            .arg(point, result, side);
    }

    void setKey(int key, const QVariantList& values)
    {
        // Clearing first makes the key hold exactly these values. With an empty list it ends up
        // without rows, which the chamber tests use as "no filter".
        session::LimpaClausulaIn(*library.DBXConnection(), key);
        for (const QVariant& v : values) {
            session::InsereClausulaIn(*library.DBXConnection(), key, qint32(v.toInt()));
        }
    }
    // Walks the set from its first row and leaves the cursor past the last, whatever row was
    // current before.
    static QStringList rows(session::DataSet& ds, const QStringList& fields)
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) {
            QStringList cells;
            for (const QString& f : fields) {
                cells << ds.field(f).toString();
            }
            out << cells.join('|');
        }
        return out;
    }
    // Per main row: "NUMERO_CAMARA|TOTAL_CAMARA", then that chamber's half-carcass rows and
    // lots, each list once per chamber.
    struct Chambers {
        QStringList main;
        QMap<QString, QStringList> halves, lots;
    };
    Chambers chambers(const QStringList& halfFields)
    {
        Chambers c;
        data->openRelatorio(filtros);
        // The main row is set by number before openCamara, which depends on it. A chamber that
        // came up twice would be listed twice in main, but its halves and lots would simply be
        // stored again under the same number.
        for (int row = 0; row < data->cds_Relatorio.rowCount(); ++row) {
            data->cds_Relatorio.setCurrentRow(row);
            const QString numero = data->cds_Relatorio.field("NUMERO_CAMARA").toString();
            c.main << numero + '|' + data->cds_Relatorio.field("TOTAL_CAMARA").toString();
            data->openCamara(filtros);
            c.halves[numero] = rows(data->cds_classificado, halfFields);
            c.lots[numero] = rows(data->cds_lotes, {"LOTE"});
        }
        return c;
    }
    // The summary's halves per chamber: "CAMARA|total|non-conforming|conforming".
    QStringList summary()
    {
        data->openResumo(filtros);
        // A new chamber starts with three zeros. The map is sorted by its text key, so "10 -
        // Câmara Dez" comes out before "2 - Câmara Dois".
        QMap<QString, std::array<int, 3>> sums;
        for (data->cds_Resumo.first(); !data->cds_Resumo.eof(); data->cds_Resumo.next()) {
            auto& s = sums[data->cds_Resumo.field("CAMARA").toString()];
            s[0] += data->cds_Resumo.field("TOTAL_CAMARA").toInt();
            s[1] += data->cds_Resumo.field("DESCLASSIFICADOS").toInt();
            s[2] += data->cds_Resumo.field("CLASSIFICADOS").toInt();
        }
        QStringList out;
        for (auto it = sums.begin(); it != sums.end(); ++it) {
            out << QString("%1|%2|%3|%4")
                       .arg(it.key())
                       .arg(it.value()[0])
                       .arg(it.value()[1])
                       .arg(it.value()[2]);
        }
        return out;
    }

    // Declared before scope, so the fixture outlives the module that is connected to its database.
    testsupport::ErpFixture fixture;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<R08Data> data;
    R08Filtros filtros;
};

// A half is non-conforming when an anomaly of its own side has a result other than EX and was
// found at a point ordered before the chamber's 7. A point missing from the control points counts
// as order 0 and therefore as before.
TEST_F(R08FixtureData, AHalfIsNonConformingOnlyForAnAnomalyOfItsSideBeforeTheChamber)
{
    // One animal per case, all in chamber 10 (address 11) of line 10.
    struct Case {
        const char* point;
        const char* result;
        const char* side;
        const char* expectA;
        const char* expectB;
    };
    const Case cases[] = {
        {"P6", "NR", "A", "não Conforme", "Conforme"},  // order 6: before the chamber
        {"P7", "NR", "A", "Conforme", "Conforme"},      // order 7: the chamber itself
        {"XYZ", "NE", "A", "não Conforme", "Conforme"}, // retired point: order 0
        {"P6", "EX", "A", "Conforme", "Conforme"},      // found and cleared
        {"P6", "NE", "B", "Conforme", "não Conforme"},  // the other side only
        {"P7", "NE", "B", "Conforme", "Conforme"},
    };
    QStringList rowsToLoad = lot(1001, 2, 10, 1);
    QStringList expected;
    int nonConforming = 0;
    // Animal k gets id 11 + k and sequence k + 1, and its anomaly the same id. The expected rows
    // are built in the order of the list, by sequence and then side A before B.
    for (int k = 0; k < int(std::size(cases)); ++k) {
        const Case& c = cases[k];
        rowsToLoad << animal(11 + k, 1001, 1, k + 1, 11)
                   << anomaly(11 + k, 11 + k, c.point, c.result, c.side);
        expected << QString("%1|A|Carcaças %2").arg(k + 1).arg(c.expectA)
                 << QString("%1|B|Carcaças %2").arg(k + 1).arg(c.expectB);
        // Adds 0, 1 or 2 for the animal. Over the six cases it comes to 3, so the summary line
        // must read 12 halves, 3 non-conforming and 9 conforming.
        nonConforming +=
            QString(c.expectA).startsWith("não") + QString(c.expectB).startsWith("não");
    }
    start(rowsToLoad);
    filtros.idLinhaProducao = 10;
    const Chambers c = chambers({"SEQUENCIA_ABATE", "BANDA", "TIPO"});
    EXPECT_EQ(c.main, QStringList{"10|12"});
    EXPECT_EQ(c.halves["10"], expected);
    EXPECT_EQ(summary(),
              QStringList{
                  QString("10 - Câmara Dez|12|%1|%2").arg(nonConforming).arg(12 - nonConforming)});
}

// Key 1 narrows by chamber as soon as it has rows, and holds codes such as 110, not the number 10.
// Key 4 counts only with filtrarLote at 1: lot 3 with the flag leaves 2 of the 4 halves in chamber
// 10, without it all 4. An unknown code, 999, leaves nothing.
TEST_F(R08FixtureData, LotFilterAndChamberListNarrowTheirQueries)
{
    // Lot 2: animal 1 in chamber 10; lot 3: animal 2 in chamber 10, animal 3 in chamber 2.
    start(lot(1001, 2, 10, 1) + lot(1002, 3, 10, 1) +
          QStringList{animal(21, 1001, 1, 1, 11), animal(22, 1002, 1, 2, 11),
                      animal(23, 1002, 1, 3, 21)});
    filtros.idLinhaProducao = 10;
    struct Case {
        QVariantList chambers; // key 1: chamber codes
        QVariantList lots;     // key 4
        int filtrarLote;
        QStringList main;      // NUMERO_CAMARA|TOTAL_CAMARA
        QStringList chamber10; // its halves: SEQUENCIA_ABATE|BANDA
        QStringList lots10;
        QStringList summary;
    };
    const QStringList all10 = {"1|A", "1|B", "2|A", "2|B"};
    // clang-format off
    const Case cases[] = {
        {{}, {}, 0, {"2|2", "10|4"}, all10, {"2", "3"},
         {"10 - Câmara Dez|4|0|4", "2 - Câmara Dois|2|0|2"}},
        {{}, {3}, 1, {"2|2", "10|2"}, {"2|A", "2|B"}, {"3"},
         {"10 - Câmara Dez|2|0|2", "2 - Câmara Dois|2|0|2"}},
        {{}, {3}, 0, {"2|2", "10|4"}, all10, {"2", "3"},
         {"10 - Câmara Dez|4|0|4", "2 - Câmara Dois|2|0|2"}},
        {{102}, {}, 0, {"2|2"}, {}, {}, {"2 - Câmara Dois|2|0|2"}},
        {{110, 102}, {2}, 1, {"10|2"}, {"1|A", "1|B"}, {"2"}, {"10 - Câmara Dez|2|0|2"}},
        {{999}, {}, 0, {}, {}, {}, {}},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(QString("chambers %1, lots %2, flag %3")
                         .arg(QVariant(k.chambers).toStringList().join(','),
                              QVariant(k.lots).toStringList().join(','))
                         .arg(k.filtrarLote)
                         .toStdString());
        // Both keys are written for each case, also when their list is empty, because the rows of
        // the case before are still in the table.
        setKey(1, k.chambers);
        setKey(4, k.lots);
        filtros.filtrarLote = k.filtrarLote;
        const Chambers c = chambers({"SEQUENCIA_ABATE", "BANDA"});
        EXPECT_EQ(c.main, k.main);
        // value() gives an empty list for a chamber that the filter removed, which is what those
        // cases expect.
        EXPECT_EQ(c.halves.value("10"), k.chamber10);
        EXPECT_EQ(c.lots.value("10"), k.lots10);
        EXPECT_EQ(summary(), k.summary);
    }
}

// Without separate sides an animal is one row with side AB, listed where its side A hangs. The
// main query still counts sides, so the two totals differ on purpose.
TEST_F(R08FixtureData, ACompanyWithBandSettingZeroListsWholeCarcassesOnly)
{
    // Company 2 (band setting 0): animal 1 with an anomaly before the chamber, animal 2 with
    // side B in chamber 3, reached only through that address.
    start(lot(2001, 1, 20, 2) +
          QStringList{"INSERT INTO VORLA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, "
                      "DESCRICAO, ATIVA, TIPO_PROCESSO) VALUES (20, 2, 'Abate Filial', 1, 'M')",
                      "INSERT INTO VORLA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, "
                      "DESCRICAO, ATIVO, TIPO_CAMARA) VALUES (3, 201, 1, 'Câmara Um', 1, 'C'), "
                      "(4, 203, 3, 'Câmara Três', 1, 'C')",
                      "INSERT INTO VORLA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, "
                      "CODIGO_ALMOXARIFADO, ID_CAMARA, ENDERECO, ATIVO) VALUES (31, 2, 3, 'T01', "
                      "1), (41, 2, 4, 'T01', 1)",
                      animal(31, 2001, 2, 1, 31), animal(32, 2001, 2, 2, 31, "41"),
                      anomaly(31, 31, "P6", "NR", "AB")});
    filtros.idLinhaProducao = 20;
    const Chambers c = chambers({"SEQUENCIA_ABATE", "BANDA", "TIPO"});
    // The main query counts both sides of every animal.
    EXPECT_EQ(c.main, (QStringList{"1|3", "3|1"}));
    // Chamber 1 counts 3 sides above, two of animal 1 and side A of animal 2, yet lists two
    // carcasses. The anomaly recorded for AB makes the first one non-conforming.
    EXPECT_EQ(c.halves["1"], (QStringList{"1|AB|Carcaças não Conforme", "2|AB|Carcaças Conforme"}));
    EXPECT_EQ(c.lots["1"], QStringList{"1"});
    // Chamber 3 has a main row because of one side B, but no carcass and no lot of its own, and it
    // is missing from the summary too.
    EXPECT_EQ(c.halves["3"], QStringList{});
    EXPECT_EQ(c.lots["3"], QStringList{});
    EXPECT_EQ(summary(), QStringList{"1 - Câmara Um|2|1|1"});
}

// The list of chosen chambers is a text column of the main query: "<Todas>" without a filter,
// otherwise the codes joined by commas and cut off at 160 characters.
TEST_F(R08FixtureData, ChamberListTextIsCutAt160Characters)
{
    start({});
    filtros.idLinhaProducao = 10;
    // start() set the 16th, for which no animal is loaded here; the plant's own rows of the 15th
    // supply the main rows.
    filtros.dataAbate = QDate(2026, 12, 15);
    // Chamber 10's code and forty codes of four digits: far more than 160 characters joined.
    QVariantList codes{110};
    QSet<QString> listed{"110"};
    // "110" and forty times a comma with four digits make 203 characters, so the text is sure to
    // reach the limit. Code 110 is among them to keep a real chamber in the result.
    for (int k = 0; k < 40; ++k) {
        codes << 1000 + k;
        listed << QString::number(1000 + k);
    }
    struct Case {
        QVariantList key;
        int length;
    };
    for (const Case& k : {Case{{}, -1}, Case{{110}, 3}, Case{codes, 160}}) {
        setKey(1, k.key);
        data->openRelatorio(filtros);
        ASSERT_FALSE(data->cds_Relatorio.isEmpty());
        const QString text = data->cds_Relatorio.field("DESCRICAOFILTROCAMARA").toString();
        // A length of -1 marks the case without a filter, where the text is a fixed word and has
        // no codes to take apart.
        if (k.length < 0) {
            EXPECT_EQ(text, "<Todas>");
            continue;
        }
        ASSERT_EQ(text.size(), k.length) << text.toStdString();
        // The codes come in no set order: whole ones are distinct listed codes, and the cut
        // one begins a code not among them.
        QStringList items = text.split(',');
        // At full length the last item may be only part of a code. With 110 among the first 32
        // items, these take 159 characters with their commas, and a lone "1" of the next code
        // follows; otherwise the text ends at a comma and the cut item is empty.
        const QString cut = k.length == 160 ? items.takeLast() : QString();
        QSet<QString> whole(items.begin(), items.end());
        // The set drops repeated codes, so equal sizes mean that none was listed twice.
        EXPECT_EQ(whole.size(), items.size());
        EXPECT_TRUE(whole.subtract(listed).isEmpty());
        if (!cut.isEmpty()) {
            // The remainder must be a true beginning of a listed code that is not already there as
            // a whole item; a complete code in last place would not do.
            EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QString& code) {
                return code.startsWith(cut) && code != cut && !items.contains(code);
            })) << cut.toStdString();
        }
    }
}

} // namespace
