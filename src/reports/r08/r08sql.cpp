/*
 * Builds the Oracle statements of report R08 as string constants, put together from shared
 * fragments for filters, joins and computed columns. A half-carcass statement is the UNION ALL of
 * four branches, one per side and conformity, while the main query has one branch per side; an
 * outer SELECT then counts, groups or sorts the rows. The fragments name fixed table aliases such
 * as R, L, LP, DA and PR, so a branch has to join those tables under the same aliases. The
 * constants are initialised in the order they stand, so a fragment has to come above the
 * statements that use it.
 */
#include "reports/r08/r08sql.h"

#include "reports/kit/reportlists.h"
#include "reports/r08/r08keys.h"
#include "session/linhaproducao.h"

#include <QStringList>

namespace r08
{

namespace
{

// The side label a half carries: 'A' or 'B' for companies that disqualify by side, 'AB' (the
// whole carcass) for side A of the others; side B exists only for the first kind.
const QString kLabelA =
    QStringLiteral("DECODE(NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0),1, 'A', 'AB')");
// Needs no DECODE, because sharedConditions keeps side B rows only where
// UTILIZA_DESCLASSIFICACAO_BANDA is 1.
const QString kLabelB = QStringLiteral("'B'");

const QString kFiltroProcedencia =
    QStringLiteral(
        "(((:filtrarProcedencia = 1) AND (da.sigla in (select caracter from vorla.clausula_in "
        "where chave = %1))) OR (:filtrarProcedencia = 0))")
        .arg(sql(Key::Destinations));
// Switched by its flag in the same way as kFiltroProcedencia. The lot belongs to the animal, so
// both of its halves pass or fail together.
const QString kFiltroLote =
    QStringLiteral(
        "(((:FILTRARLOTE = 1) AND (L.SEQUENCIA IN (SELECT NUMERO FROM VORLA.CLAUSULA_IN WHERE "
        "CHAVE = %1))) OR (:FILTRARLOTE = 0))")
        .arg(sql(Key::Lots));
// The subquery gives the listed codes or, when the key holds none, the codes of all chambers, so
// an empty selection does not empty the report. ATIVO and TIPO_CAMARA are tested in either case.
// Inside the subqueries C is the key list and hides the outer C, which has to be the CAMARA table.
const QString kListaCamaras =
    QStringLiteral("C.CODIGO_CAMARA IN (SELECT NUMERO FROM VORLA.CLAUSULA_IN C WHERE C.CHAVE = %1\n"
                   "                     UNION\n"
                   "                     SELECT C2.CODIGO_CAMARA FROM VORLA_MAT.CAMARA C2\n"
                   "                      WHERE NOT EXISTS(SELECT 1 FROM VORLA.CLAUSULA_IN C WHERE "
                   "C.CHAVE = %1))\n"
                   "   AND C.ATIVO = 1\n"
                   "   AND C.TIPO_CAMARA = 'C'")
        .arg(sql(Key::Chambers));

// A half is not conforming when an 'NR'/'NE' anomaly of its side was recorded at a control
// point before the chamber (order below 7; a point missing from the view counts as 0).
QString anomalyTest(const QString& label)
{
    // The text is a bracketed subquery meant to follow EXISTS or NOT EXISTS. It reads R from the
    // enclosing query, and PR as well when the label is kLabelA, so both must be joined there.
    // Where the company does not disqualify by side, the label is 'AB' and only anomalies recorded
    // with banda 'AB' count; otherwise side A looks for 'A' and side B for 'B'.
    return QStringLiteral(
               "(select 1 from VORLA_PEC.HISTORICO_ANOMALIA hh\n"
               "          left join VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE vp on vp.PONTO_CONTROLE = "
               "hh.ponto_controle\n"
               "         where hh.id_registro_abate = R.ID_REGISTRO_ABATE\n"
               "           and hh.resultado_classificacao in ('NR','NE')\n"
               "           and hh.banda = %1\n"
               "           and nvl(vp.ORDEM,0) < 7)")
        .arg(label);
}

enum class Side { A, B };
// How a branch tells conforming halves from the others: Anomalies uses anomalyTest, Classification
// compares RESULTADO_CLASSIFICACAO with 'EX'. The choice also changes the destination and the
// columns that classificadoBranch gives.
enum class Split { Anomalies, Classification };

// One part of a four-way union; conforming decides both which halves are selected and which label
// or counter they feed.
struct Branch {
    Side side;
    bool conforming;
};

// With the anomaly split, the two branches of a side put NOT EXISTS and EXISTS before the same
// test, so a half falls in exactly one of them and is not counted twice.
const Branch kBranches[] = {{Side::A, true}, {Side::A, false}, {Side::B, true}, {Side::B, false}};

// Gives an SQL expression, not a finished value: kLabelA is worked out for each row from PR, so a
// query that uses it needs kParametros.
QString label(Side side)
{
    return side == Side::A ? kLabelA : kLabelB;
}

// Joins of one half: its typification, storage address and destination.
QString halfJoins(Side side, const QString& destination)
{
    // These are inner joins: a half with no matching typification, address or destination row
    // drops out. Side B uses its own address if it has one and otherwise side A's, so with a null
    // ID_ENDERECO_ALMOXARIFADO_B and side A at address 12, both halves are placed at 12.
    const bool a = side == Side::A;
    return QStringLiteral("  JOIN VORLA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = %1\n"
                          "  JOIN VORLA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO "
                          "= %2\n"
                          "  JOIN VORLA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = %3\n")
        .arg(a ? QStringLiteral("R.ID_TIPIFICACAO") : QStringLiteral("R.ID_TIPIFICACAO_B"),
             a ? QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO")
               : QStringLiteral("NVL(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO)"),
             destination);
}

QString chamberDestination(Side side)
{
    // Takes the first value that is not null: the half's chamber destination, its final
    // classification's, then the lot's. With PROCEDENCIA_CAMARA null, PROCEDENCIA_CLASSFINAL 7 and
    // a lot destination of 3, the result is 7.
    return side == Side::A ? QStringLiteral("NVL(R.PROCEDENCIA_CAMARA, "
                                            "NVL(R.PROCEDENCIA_CLASSFINAL, L.ID_DESTINO_ABATE))")
                           : QStringLiteral("NVL(R.PROCEDENCIA_CAMARA_B, "
                                            "NVL(R.PROCEDENCIA_CLASSFINAL_B, L.ID_DESTINO_ABATE))");
}

QString statusColumn(Side side)
{
    // T is the typification halfJoins chose for this side. Where its GRAXARIA is 1, its
    // disqualification reason stands in for the destination text that the package routine builds.
    return QStringLiteral("SUBSTR(DECODE(T.GRAXARIA, 1, T.MOTIVO_DESCLASSIFICACAO, "
                          "VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO_CAMARA("
                          "R.ID_REGISTRO_ABATE, %1)), 1, 100) STATUS")
        .arg(label(side));
}

QString anomaliesColumn(Side side, const QString& routine, const QString& flags)
{
    // routine and flags are pasted in as SQL text, so flags has to carry its own comma between
    // arguments, as "0, 0" does. Oracle treats a SUBSTR start of 0 as 1, so the first 40
    // characters are kept.
    return QStringLiteral("SUBSTR(VORLA_PEC.PKG_HISTORICO_ANOMALIA.%1(R.ID_REGISTRO_ABATE, "
                          "'CAM', %2, %3), 0, 40) ANOMALIAS")
        .arg(routine, flags, label(side));
}

// The line, date and filter conditions every half-carcass branch shares.
QString sharedConditions(Side side)
{
    // The text opens the WHERE clause, so callers put their joins before it and add further
    // conditions after it, starting with AND.
    QString sql = QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
                                 "   AND R.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
                                 "   AND R.DATA_ABATE = :DATA_ABATE\n"
                                 "   AND %1\n"
                                 "   AND %2\n")
                      .arg(kFiltroProcedencia, kFiltroLote);
    if (side == Side::B) {
        // Without disqualification by side, the side A row already stands for the whole carcass as
        // 'AB', and a side B row would count the animal twice. A company with no PARAMETROS row
        // reads as 0 and gets no side B rows either.
        sql += QStringLiteral("   AND NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0) = 1\n");
    }
    return sql;
}

// Inner joins lead from the animal to its production line, so an animal whose lot or order is
// missing is left out.
const QString kAnimalChain = QStringLiteral(
    "  FROM VORLA_PEC.REGISTRO_ABATE R\n"
    "  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
    "  JOIN VORLA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "  JOIN VORLA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO\n");

// A left join, so that a company without a PARAMETROS row keeps its halves. It refers to OC and
// therefore has to follow kAnimalChain.
const QString kParametros = QStringLiteral(
    "  LEFT JOIN VORLA_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n");

QString classificadoBranch(const Branch& b, Split split)
{
    const bool byClass = split == Split::Classification;
    // The classification split passes over the chamber's own destination, so DA, and the
    // destination filter with it, rests on the final classification or the lot.
    const QString destination =
        byClass ? (b.side == Side::A
                       ? QStringLiteral("NVL(R.PROCEDENCIA_CLASSFINAL, L.ID_DESTINO_ABATE)")
                       : QStringLiteral("NVL(R.PROCEDENCIA_CLASSFINAL_B, "
                                        "L.ID_DESTINO_ABATE)"))
                : chamberDestination(b.side);
    // Q_Lotes reads only the lot of each half: its branches leave out the status and
    // anomaly texts, whose routines would otherwise run for every half of the chamber.
    const QString texts =
        byClass ? QString()
                : QStringLiteral("       %1,\n       %2,\n")
                      .arg(statusColumn(b.side),
                           anomaliesColumn(b.side, QStringLiteral("CONCATENA_ANOMALIAS_PONTO_CTRL"),
                                           QStringLiteral("0, 0")));
    // One arg call inserts all three values, so a percent marker inside inserted SQL would not be
    // expanded again. texts brings its own commas and line ends, which keeps the column list valid
    // when it is empty. NUMERO_DIA falls back to R.NUMERO_BRINCO for an animal without a DIA row.
    QString sql =
        QStringLiteral("SELECT %1 BANDA,\n"
                       "       '%2' TIPO,\n"
                       "       R.SEQUENCIA_ABATE,\n"
                       "       L.SEQUENCIA SEQ_LOTE,\n"
                       "       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,\n"
                       "       D.DESCLASSIFICADO,\n"
                       "       DA.SIGLA CLASSIFICACAO,\n"
                       "%3"
                       "       DECODE(R.RESULTADO_CLASSIFICACAO, 'NR', 'NR', M.DESCRICAO) MOTIVO,\n"
                       "       TRIM(USER) USUARIO,\n"
                       "       DA.ID_DESTINO_ABATE,\n"
                       "       T.GRAXARIA\n")
            .arg(label(b.side),
                 b.conforming ? QStringLiteral("Carcaças Conforme")
                              : QStringLiteral("Carcaças não Conforme"),
                 texts);
    // DIA and MOTIVO_DESCLASSIFICACAO are left joined so that a half without a document or a
    // reason stays in the list. The chamber condition can only come after sharedConditions, which
    // opens the WHERE clause.
    sql += kAnimalChain + halfJoins(b.side, destination) +
           QStringLiteral("  LEFT JOIN VORLA_PEC.DIA D ON D.ID_DIA = R.ID_DIA\n"
                          "  LEFT JOIN VORLA_PEC.MOTIVO_DESCLASSIFICACAO M ON "
                          "R.MOTIVO_DESCLASSIFICACAO = M.SIGLA\n") +
           kParametros + sharedConditions(b.side) +
           QStringLiteral("   AND E.ID_CAMARA = :ID_CAMARA\n");
    if (byClass) {
        sql += b.conforming ? QStringLiteral("   AND r.resultado_classificacao  = 'EX'\n")
                            : QStringLiteral("   AND r.resultado_classificacao <> 'EX'\n");
    } else {
        // The label ties the test to the branch's side, so where sides are disqualified separately
        // an anomaly of side A leaves side B conforming.
        sql += QStringLiteral("   AND %1 %2\n")
                   .arg(b.conforming ? QStringLiteral("NOT EXISTS") : QStringLiteral("EXISTS"),
                        anomalyTest(label(b.side)));
    }
    return sql;
}

// Every half counts: UNION ALL, since a plain UNION would merge equal rows of different halves.
QString unionOf(const std::function<QString(const Branch&)>& branch)
{
    // The separator adds no line break before UNION ALL, so each branch has to end with one. The
    // branches also need the same columns in the same order, since a union matches them by
    // position.
    QStringList parts;
    for (const Branch& b : kBranches) {
        parts << branch(b);
    }
    return parts.join(QStringLiteral("UNION ALL\n"));
}

QString resumoBranch(const Branch& b)
{
    // The non-conforming branches do not join DIA: an inner join would drop halves of animals
    // without an identification document from the summary's counts.
    const QString one = b.side == Side::A && b.conforming
                            ? QStringLiteral("DECODE(NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0),1, "
                                             "1, 1)")
                            : QStringLiteral("1");
    // A half adds 1 to one counter and 0 to the other, which kSqlResumo then sums: three
    // conforming halves and one non-conforming half in the same group give 3, 1 and a total of 4.
    // The DECODE yields 1 for either value of the setting.
    QString sql = QStringLiteral("SELECT %1 banda,\n"
                                 "       C.NUMERO_CAMARA ||' - '||C.descricao camara,\n"
                                 "       DA.SIGLA classificacao_rastreabilidade,\n"
                                 "       %2 classificados,\n"
                                 "       %3 desclassificados,\n"
                                 "       %4,\n"
                                 "       %5\n")
                      .arg(label(b.side), b.conforming ? one : QStringLiteral("0"),
                           b.conforming ? QStringLiteral("0") : one, statusColumn(b.side),
                           anomaliesColumn(b.side, QStringLiteral("CONCATENA_ANOMALIAS_PONTO_CTRL"),
                                           QStringLiteral("0, 0")));
    sql += kAnimalChain + halfJoins(b.side, chamberDestination(b.side)) +
           QStringLiteral("  JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA\n");
    if (b.conforming) {
        sql += QStringLiteral("  LEFT JOIN VORLA_PEC.DIA D ON D.ID_DIA = R.ID_DIA\n");
    }
    // kListaCamaras refers to C, the CAMARA table joined above; it takes the place of the single
    // :ID_CAMARA that classificadoBranch asks for.
    sql += kParametros + sharedConditions(b.side) + QStringLiteral("   AND ") + kListaCamaras +
           QStringLiteral("\n   AND %1 %2\n")
               .arg(b.conforming ? QStringLiteral("NOT EXISTS") : QStringLiteral("EXISTS"),
                    anomalyTest(label(b.side)));
    return sql;
}

// Q_Relatorio counts every half of every animal: one row per side, no anomaly test.
QString relatorioBranch(Side side)
{
    const bool a = side == Side::A;
    // C stands last before LEFT JOIN because that join binds tighter than the commas, and its ON
    // clause could not name C from further up the list. A chamber without an opening for the date
    // keeps its rows and takes SYSDATE as DATA; one with several openings gives its rows once for
    // each.
    return QStringLiteral(
               "SELECT 'Serviço de Inspeção Federal - ' ||\n"
               "       CASE WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL\n"
               "            THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO\n"
               "            ELSE (EMP.SIF || ' - ' || NVL(LP.LOCAL_PRODUCAO, (EMP.CIDADE || '-' "
               "|| EMP.UF))) END SIF,\n"
               "       TO_CHAR(LP.ID_LINHA_PRODUCAO) || ' - ' || LP.DESCRICAO DESCRICAO_LINHA,\n"
               "       VORLA_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:ID_LINHA_PRODUCAO, "
               ":DATA_ABATE) TOTAL_ABATIDO,\n"
               "       l.DATA DATA_ABATE,\n"
               "       LP.ID_LINHA_PRODUCAO,\n"
               "       H.DATA_FECHAMENTO_CAMARA,\n"
               "       NVL(H.DATA_FECHAMENTO_CAMARA,SYSDATE) DATA,\n"
               "       C.ID_CAMARA,\n"
               "       C.NUMERO_CAMARA,\n"
               "       C.NUMERO_CAMARA||' - '||C.DESCRICAO CAMARA,\n"
               "       DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACAO,\n"
               "       TRIM(USER) USUARIO,\n"
               "       NVL(SUBSTR((SELECT TO_CHAR(WM_CONCAT(NUMERO)) FROM VORLA.CLAUSULA_IN C "
               "WHERE C.CHAVE = %6), 1, 160), '<Todas>') DescricaofiltroCamara\n"
               "  FROM VORLA_FIS.EMPRESA EMP,\n"
               "       VORLA_PCP.LINHA_PRODUCAO LP,\n"
               "       VORLA_PEC.ORDEM_COMPRA_GADO OC,\n"
               "       VORLA_PEC.LOTE_ABATE L,\n"
               "       VORLA_PEC.DESTINO_ABATE DA,\n"
               "       VORLA_PEC.REGISTRO_ABATE R,\n"
               "       VORLA_MAT.ENDERECO_ALMOXARIFADO E,\n"
               "       VORLA_MAT.CAMARA C\n"
               "       LEFT JOIN (SELECT HH.* FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA HH\n"
               "                   WHERE HH.DATA_ABATE = :DATA_ABATE) H ON C.ID_CAMARA = "
               "H.ID_CAMARA\n"
               " WHERE EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
               "   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
               "   AND OC.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO\n"
               "   AND OC.CODIGO_EMPRESA = LP.CODIGO_EMPRESA\n"
               "   AND L.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
               "   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
               "   AND R.DATA_ABATE = :DATA_ABATE\n"
               "   AND DA.ID_DESTINO_ABATE = %1\n"
               "   AND E.ID_ENDERECO_ALMOXARIFADO = %2\n"
               "   AND E.ID_CAMARA = C.ID_CAMARA\n"
               "   AND %3\n"
               "   AND %4\n"
               "   AND %5\n")
        .arg(chamberDestination(side),
             a ? QStringLiteral("R.ID_ENDERECO_ALMOXARIFADO")
               : QStringLiteral("NVL(R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_ENDERECO_ALMOXARIFADO)"),
             kFiltroProcedencia, kFiltroLote, kListaCamaras, sql(Key::Chambers));
}

} // namespace

const QString kSqlLinhaProducao = session::linhaProducaoSql(QStringLiteral("/*PRG#8425*/"));

// The branches carry nothing that identifies an animal, so equal rows are exactly what count(*)
// counts: 60 animals with both halves in one chamber, under one opening and one lot date, give
// 120, where a plain UNION would leave 1. A new column has to go into relatorioBranch, this SELECT
// and the GROUP BY alike.
const QString kSqlRelatorio =
    QStringLiteral("/*PRG# 8425*/\n"
                   "SELECT sif, descricao_linha, total_abatido, data_abate, id_linha_producao,\n"
                   "       data_fechamento_camara, data, id_camara, numero_camara, camara,\n"
                   "       desc_maturacao, usuario, DescricaofiltroCamara, count(*)  total_camara\n"
                   "  FROM (\n") +
    relatorioBranch(Side::A) + QStringLiteral("UNION ALL\n") + relatorioBranch(Side::B) +
    QStringLiteral(") T\n"
                   " GROUP BY sif, descricao_linha, total_abatido, data_abate, id_linha_producao,\n"
                   "       data_fechamento_camara, data, id_camara, numero_camara, camara,\n"
                   "       desc_maturacao, usuario, DescricaofiltroCamara\n"
                   // A chamber's rows stay together where numbers repeat across companies.
                   " ORDER BY NUMERO_CAMARA,ID_CAMARA,DATA");

// The empty over() spans the whole result, so each row carries the full count: a chamber with 3
// halves shows 3 on all three rows.
const QString kSqlClassificado =
    QStringLiteral("/*PRG# 8425*/\nSELECT T.*, count(1) over() TOTAL_CAMARA FROM (\n") +
    unionOf([](const Branch& b) { return classificadoBranch(b, Split::Anomalies); }) +
    QStringLiteral(") T\n ORDER BY T.SEQ_LOTE, T.SEQUENCIA_ABATE, T.BANDA");

const QString kSqlLotes =
    QStringLiteral("SELECT distinct seq_lote lote FROM (\n") +
    unionOf([](const Branch& b) { return classificadoBranch(b, Split::Classification); }) +
    QStringLiteral(") T\n ORDER BY T.SEQ_LOTE");

// status and anomalias are grouping columns too, so one chamber and classification can take
// several rows.
const QString kSqlResumo =
    QStringLiteral("/*PRG# 8425*/\n"
                   "SELECT camara, classificacao_rastreabilidade, status, anomalias,\n"
                   "       sum(classificados) classificados,\n"
                   "       sum(desclassificados) desclassificados,\n"
                   "       sum(classificados) + sum(desclassificados) total_camara\n"
                   "  FROM (\n") +
    unionOf(resumoBranch) +
    QStringLiteral(") T\n"
                   " GROUP BY camara,classificacao_rastreabilidade, status, anomalias\n"
                   " ORDER BY camara,classificacao_rastreabilidade");

// Reads the codes stored under the legend key, so that key has to be filled before this is opened;
// ppSummaryBand5BeforePrint calls CarregaLegendas ahead of openLegendas.
const QString kSqlLegenda =
    QStringLiteral("SELECT DISTINCT TMP.* FROM (\n"
                   "SELECT A.SIGLA CLASSIFICACAO_RASTREABILIDADE,\n"
                   "       A.SIGLA || ' - ' || A.DESCRICAO DESCRICAO,\n"
                   "       '<= ' || A.LIMITE_PH PH,\n"
                   "       A.LIMITE_PH\n"
                   "  FROM VORLA_PEC.DESTINO_ABATE A\n"
                   " WHERE A.SIGLA IN (SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE  CHAVE = %1)\n"
                   "   AND A.TIPO_DESTINO = 'P'\n"
                   " ORDER BY A.PRIORIDADE) TMP")
        .arg(sql(Key::LegendDestinations));

const QString kSqlLegendaAnomalias =
    QStringLiteral("SELECT M.CODIGO, M.CODIGO||' - '||M.DESCRICAO DESCRICAO\n"
                   "  FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO M\n"
                   " WHERE M.CODIGO IN (SELECT NUMERO FROM VORLA.CLAUSULA_IN WHERE CHAVE = %1)\n"
                   " ORDER BY M.CODIGO")
        .arg(sql(Key::LegendReasons));

// The 'GRAX' entry comes from DUAL rather than from DESTINO_ABATE, and only when that code is in
// the list. Both places marked %1 receive the same key.
const QString kSqlConformePara =
    QStringLiteral(
        "SELECT  TMP.* FROM (\n"
        "SELECT DISTINCT A.SIGLA CLASSIFICACAO_RASTREABILIDADE,\n"
        "       A.SIGLA || ' - ' || A.DESCRICAO DESCRICAO\n"
        "  FROM VORLA_PEC.DESTINO_ABATE A\n"
        " WHERE A.SIGLA IN (SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = %1)\n"
        "UNION\n"
        "SELECT 'GRAX' CLASSIFICACAO_RASTREABILIDADE, 'GRAX' || ' - ' || 'GRAXARIA' DESCRICAO\n"
        "  FROM DUAL\n"
        " WHERE 'GRAX' IN (SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE CHAVE = %1)) TMP")
        .arg(sql(Key::LegendStatuses));

const QString kSqlPesquisaDestino = kit::sqlPesquisaDestino(number(Key::Destinations));
const QString kSqlPesquisaLote = kit::sqlPesquisaLote(number(Key::Lots));
const QString kSqlPesquisaCamara = kit::sqlPesquisaCamara(number(Key::Chambers));

// Each key stands beside the search built with that same key; a mixed pair would leave out values
// listed under another list's key.
const kit::ReportListSearches::Setup kPesquisas{number(Key::Destinations), kSqlPesquisaDestino,
                                                number(Key::Lots),         kSqlPesquisaLote,
                                                number(Key::Chambers),     kSqlPesquisaCamara};

} // namespace r08
