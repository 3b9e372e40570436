// What R08 must print on the plant day, read straight from the demo tables with plain SQL (never
// the report's own), shared by the tests that check its pages and its exported rows.
#pragma once

#include "demodb.h"
#include "erpdb/embeddeddb.h"
#include "erpfixture.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

namespace r08expected
{

// Rows of sql on the plant day's database, with :LINHA and :DATA bound to its demo line and
// date, as "a|b" lines.
inline QStringList plantDayRows(const QString& sql)
{
    const demodata::DemoResult& demo = testdemo::plantDay().result;
    QStringList rows;
    {
        QSqlDatabase c = erpdb::openEmbedded("r08expected", testdemo::plantDay().folder,
                                             "QUALIDADE", "qualidade");
        testsupport::query(c, "SET ROLE VORLA_USER IDENTIFIED BY VORLAUSER2024");
        testsupport::query(c, "BEGIN VORLA.SET_NLS_PARAMETERS; END;");
        rows = testsupport::queryLines(
            c, sql, {{"LINHA", double(demo.demoLineId)}, {"DATA", demo.demoDate}});
    }
    QSqlDatabase::removeDatabase("r08expected");
    return rows;
}

// Halves per chamber heading ("1 - Câmara de Resfriamento 01"): side A of every animal with a
// typification, side B of every animal of a company that disqualifies by side.
inline QMap<QString, int> halvesPerChamber()
{
    const char* const sql = R"(
SELECT C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, COUNT(*) FROM (
  SELECT R.ID_ENDERECO_ALMOXARIFADO ADDR, R.ID_LOTE_ABATE, R.CODIGO_EMPRESA
    FROM VORLA_PEC.REGISTRO_ABATE R
    JOIN VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO
   WHERE R.DATA_ABATE = :DATA
  UNION ALL
  SELECT NVL(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO), R.ID_LOTE_ABATE,
         R.CODIGO_EMPRESA
    FROM VORLA_PEC.REGISTRO_ABATE R
    JOIN VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO_B
    JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
   WHERE R.DATA_ABATE = :DATA AND P.UTILIZA_DESCLASSIFICACAO_BANDA = 1) X
  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = X.ID_LOTE_ABATE
  JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
  JOIN VORLA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
  JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = X.ADDR
  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA
 WHERE LP.ID_LINHA_PRODUCAO = :LINHA AND X.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
   AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'
 GROUP BY C.NUMERO_CAMARA || ' - ' || C.DESCRICAO)";
    QMap<QString, int> halves;
    for (const QString& r : plantDayRows(sql)) {
        halves[r.section('|', 0, 0)] = r.section('|', 1, 1).toInt();
    }
    return halves;
}

} // namespace r08expected
