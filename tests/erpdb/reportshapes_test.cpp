// The shapes of the report statements, run through the bridge on a small plant, row for row
// as Oracle returns them.
#include "erpfixture.h"
#include "smallplant.h"

#include <QDate>
#include <gtest/gtest.h>

using testsupport::ErpFixture;
using testsupport::query;
using testsupport::queryLines;

namespace
{

// Every test starts from a fresh copy of the small plant, so the legend test can insert its key
// list without touching the other tests.
class ReportShapes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.load(testsupport::smallPlant());
        db = fixture.open("shapes");
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("shapes");
    }
    ErpFixture fixture;
    QSqlDatabase db;
};

// One branch of the half-carcass union: side A or B, conforming (NOT EXISTS) or not.
QString halfCarcassBranch(bool sideB, bool conforming)
{
    // The label is an SQL expression, not a value: it is pasted into the select list, into the
    // routine calls and into the anomaly condition. Side A reads 'A' when the company's setting is
    // 1 and 'AB' otherwise; NVL covers a company without a PARAMETROS row, which the LEFT JOIN
    // leaves NULL.
    const QString label =
        sideB ? "'B'" : "DECODE(NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0),1, 'A', 'AB')";
    // The text starts with a line break, which keeps the SELECT apart from a UNION ALL put
    // directly before it. GRAXARIA = 1 shows the downgrade reason in STATUS in place of the
    // destinations. The subquery looks for an NR or NE anomaly on the same side at a control point
    // of order below 7.
    QString sql = R"(
SELECT %LABEL% BANDA, '%TIPO%' TIPO, R.SEQUENCIA_ABATE, L.SEQUENCIA SEQ_LOTE,
       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,
       SUBSTR(DECODE(T.GRAXARIA, 1, T.MOTIVO_DESCLASSIFICACAO,
              VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA(R.ID_REGISTRO_ABATE, %LABEL%)), 1, 100) STATUS,
       SUBSTR(VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'CAM', 0, 0, %LABEL%), 0, 40) ANOMALIAS
  FROM VORLA_PEC.REGISTRO_ABATE R
  JOIN VORLA_PEC.TIPIFICACAO_GADO T ON %TIP% = T.ID_TIPIFICACAO_GADO
  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE
  JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN VORLA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
  JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = %ADDR%
  LEFT JOIN VORLA_PEC.DIA D ON D.ID_DIA = R.ID_DIA
  LEFT JOIN VORLA_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = OC.CODIGO_EMPRESA
 WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND R.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
   AND R.DATA_ABATE = :DATA_ABATE AND E.ID_CAMARA = :ID_CAMARA %BANDSETTING%
   AND %EXISTS% (SELECT 1 FROM VORLA_PEC.HISTORICO_ANOMALIA hh
                  LEFT JOIN VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE vp ON vp.PONTO_CONTROLE = hh.ponto_controle
                 WHERE hh.id_registro_abate = R.ID_REGISTRO_ABATE
                   AND hh.resultado_classificacao in ('NR','NE')
                   AND hh.banda = %LABEL% AND nvl(vp.ORDEM,0) < 7))";
    // Side B uses its own address and falls back to the animal's when it has none. Its branches
    // return rows only when the setting is 1; otherwise the side A branches, labelled 'AB', stand
    // for the whole animal and nothing is counted twice.
    return sql.replace("%LABEL%", label)
        .replace("%TIPO%", conforming ? "Carcaças Conforme" : "Carcaças não Conforme")
        .replace("%TIP%", sideB ? "R.ID_TIPIFICACAO_B" : "R.ID_TIPIFICACAO")
        .replace("%ADDR%", sideB ? "NVL(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO)"
                                 : "R.ID_ENDERECO_ALMOXARIFADO")
        .replace("%BANDSETTING%", sideB ? "AND NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0) = 1" : "")
        .replace("%EXISTS%", conforming ? "NOT EXISTS" : "EXISTS");
}

TEST_F(ReportShapes, FourBranchUnionWithWindowCount)
{
    // The union sits in a subquery so that COUNT over the empty window spans all four branches:
    // each row carries the total of the chamber, not that of its own branch.
    const QString sql =
        "/*PRG# 8425*/ SELECT T.*, count(1) over() TOTAL_CAMARA FROM (" +
        halfCarcassBranch(false, true) + "\nUNION ALL" + halfCarcassBranch(false, false) +
        "\nUNION ALL" + halfCarcassBranch(true, true) + "\nUNION ALL" +
        halfCarcassBranch(true, false) + ") T ORDER BY T.SEQ_LOTE, T.SEQUENCIA_ABATE, T.BANDA";
    // The mixed case of the keys is deliberate input for query(), which raises them to upper case.
    // Animals 1 and 2 give two sides each and animal 3 only side B, so 2 + 2 + 1 makes the 5 in
    // the last column. Animal 2 has no DIA row, so its ear tag B2 stands in for the number.
    const QVariantMap binds{
        {"id_linha_producao", 10.0}, {"Data_Abate", QDate(2026, 12, 15)}, {"ID_CAMARA", 1.0}};
    // Animal 3's side B hangs in chamber 10 through its own address; its anomaly was recorded
    // at a control point that left the view, which counts as order 0.
    EXPECT_EQ(queryLines(db, sql, binds),
              QStringList({"A|Carcaças não Conforme|1|1|1050001|UE,CH|12,15,12|5",
                           "B|Carcaças não Conforme|1|1|1050001|CH|12|5",
                           "A|Carcaças Conforme|2|1|B2|MI|<null>|5",
                           "B|Carcaças Conforme|2|1|B2|GRAX|<null>|5",
                           "B|Carcaças não Conforme|3|1|1050003|<null>|<null>|5"}));
}

TEST_F(ReportShapes, MainPhQueryWithAnalyticCount)
{
    // PARTITION BY and ORDER BY name the same column, so all rows of a partition are peers and the
    // count is the full partition, not a running one. It is taken before DISTINCT folds the
    // readings of an opening into one row: three readings in chamber 10 give 3/2 = 1.5, two in
    // chamber 2 give 1. An opening without a closing time has NULL hours.
    const QString sql = R"(/*PRG#8431*/ SELECT * FROM (
SELECT DISTINCT H.ID_HISTORICO_ABERTURA_CAMARA, C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,
       E.NOME NOME_ENTIDADE,
       REPLACE( TO_CHAR(VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, H.DATA_FECHAMENTO_CAMARA)) , 'FM999900D00') , ',', ':' ) TOTAL_HORAS,
       DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACA,
       (COUNT(*) OVER(PARTITION BY C.DESCRICAO ORDER BY C.DESCRICAO))/2 TOTAL_CABECAS_CAMARA
  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H
  JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI ON H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA
  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE
  JOIN VORLA_PEC.LOTE_ABATE LO ON LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
  JOIN VORLA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(R.PROCEDENCIA_PH, LO.ID_DESTINO_ABATE)
  JOIN VORLA_PCP.LINHA_PRODUCAO L ON H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
  JOIN VORLA_FIS.EMPRESA EMP ON L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
  JOIN VORLA_MAT.CAMARA C ON H.ID_CAMARA = C.ID_CAMARA
  LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
  LEFT JOIN VORLA_VEN.ENTIDADE E ON H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE
 WHERE H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND H.DATA_ABATE = :DATA_ABATE
   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'
   AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR
        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))
) ORDER BY DESCRICAO_CAMARA)";
    // One bind serves all three uses of :SITUACAO. A NULL RESULTADO_CLASSIFICACAO satisfies
    // neither = 'EX' nor <> 'EX', so such a reading appears only with the value 2 used here.
    QVariantMap binds{
        {"ID_LINHA_PRODUCAO", 10.0}, {"DATA_ABATE", QDate(2026, 12, 15)}, {"Situacao", 2}};
    // Chamber 10 sorts before chamber 2 (text order); three readings make one and a half head.
    EXPECT_EQ(queryLines(db, sql, binds),
              QStringList({"7|10 - Câmara Dez|Maria Souza|02:30|MATURAÇÃO|1.5",
                           "8|2 - Câmara Dois|<null>|<null>|SEM MATURAÇÃO|1"}));
    // "Conforme" leaves out the unclassified animal, and with it the second opening.
    binds["Situacao"] = 0;
    // The filter works before the analytic count: a single 'EX' reading is left in chamber 10, and
    // 1/2 must come out as 0.5, not 0.
    EXPECT_EQ(queryLines(db, sql, binds),
              QStringList({"7|10 - Câmara Dez|Maria Souza|02:30|MATURAÇÃO|0.5"}));
}

TEST_F(ReportShapes, LegendJoinOnTheKeyList)
{
    // The list holds a duplicate, a code that has no master row and an empty one, next to the
    // plain case '15'.
    for (const QVariant& code :
         {QVariant("12"), QVariant("12"), QVariant("15"), QVariant("40"), QVariant("")}) {
        // CHAVE ties the rows of one list together, and the SELECT below picks them by the same 6.
        // The empty code goes in as NULL, as Oracle would store it, and so equals no CODIGO in the
        // join. With QTDE 1 per row the sum counts the entries: 2 for '12', 1 for '15'.
        query(db,
              "INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\n"
              "VALUES ( :CHAVE , :HABILITACAO, :QTDE )",
              {{"CHAVE", 6},
               {"HABILITACAO", code.toString().isEmpty() ? QVariant() : code},
               {"QTDE", 1.0}});
    }
    // A code listed twice counts twice; a code without a master row, or empty, is not listed.
    EXPECT_EQ(queryLines(db, "SELECT MD.CODIGO, MD.DESCRICAO , SUM(CL.NUMERO) QTDE\n"
                             "  FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO MD, VORLA.CLAUSULA_IN CL\n"
                             " WHERE TO_CHAR(CL.CARACTER) = MD.CODIGO AND CL.CHAVE = 6\n"
                             " GROUP BY MD.CODIGO, MD.DESCRICAO ORDER BY MD.CODIGO"),
              QStringList({"12|Contaminação|2", "15|Hematoma|1"}));
}

} // namespace
