#include "reports/r08/r08data.h"

#include "demodb.h"
#include "session/clausulain.h"
#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"
#include "session/sqlstatement.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using r08::R08Data;
using r08::R08Filtros;

class R08DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library.Connect(session::SettingsText::parse(testdemo::settings(testdemo::plantDay().folder)));
        data = std::make_unique<R08Data>(library.DBXConnection());
        filtros.idLinhaProducao = testdemo::plantDay().result.demoLineId;
        filtros.dataAbate = testdemo::plantDay().result.demoDate;
    }
    void TearDown() override
    {
        data.reset();
    }
    // Rows of a one-off query, as "a|b" lines.
    QStringList lines(const QString& sql)
    {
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

    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
    std::unique_ptr<R08Data> data;
    R08Filtros filtros;
};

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
        if (chambers.contains(id)) {
            continue;
        }
        chambers.insert(id);
        data->openCamara(filtros);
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
        EXPECT_LE(lastChamber, chamber) << "summary chambers sort as text: 10 before 2";
        lastChamber = chamber;
    }
    EXPECT_GT(halves, 0);
    EXPECT_EQ(summary, halves) << "every half of every chamber list is in the summary once";
}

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

TEST_F(R08DataTest, LegendKeysHoldExactlyTheCodesOfTheSummary)
{
    data->openResumo(filtros);
    QSet<QString> destinations, reasons, statuses;
    for (data->cds_Resumo.first(); !data->cds_Resumo.eof(); data->cds_Resumo.next()) {
        destinations << data->cds_Resumo.field("CLASSIFICACAO_RASTREABILIDADE").toString();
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
    EXPECT_TRUE(data->cds_Resumo.eof());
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

TEST_F(R08DataTest, LegendKeysLeaveOutOnlyAnomalyItemsThatAreNoCode)
{
    // Summary lines as the query could cut them: a code split by the cut, a letter.
    data->cds_Resumo.setSql("SELECT 'UE' CLASSIFICACAO_RASTREABILIDADE, '12,1x, 15' ANOMALIAS, "
                            "'A,B C' \"status\" FROM DUAL");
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
            ADD_FAILURE() << "key " << key << ": the insert's error was swallowed";
        } catch (const session::DatabaseError& e) {
            EXPECT_STREQ(e.what(), "ORA-01653: unable to extend") << "key " << key;
        }
        ASSERT_TRUE(trigger.exec("DROP TRIGGER legend_full"));
    }
}

TEST_F(R08DataTest, DestinationFilterNarrowsEveryQuery)
{
    data->openResumo(filtros);
    const QString code = data->cds_Resumo.field("CLASSIFICACAO_RASTREABILIDADE").toString();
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

} // namespace
