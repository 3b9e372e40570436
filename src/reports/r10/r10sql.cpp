/*
 * Builds the SQL of report R10 from shared fragments, so that statements meant to see the same
 * halves use the same joins and filters. The main rows and the legend keys share the readings of a
 * whole day; the list, lots and totals of one opening share a narrower query that wraps the
 * caller's columns and joins. The filter lists are read from the key-list table, so those keys
 * must be written before the statements run. Fragments refer to tables by alias, and a statement
 * that takes one in must provide that alias. The constants are initialized in the order they
 * stand, so each must stay below the ones it uses.
 */
#include "reports/r10/r10sql.h"

#include "reports/kit/reportlists.h"
#include "reports/r10/r10keys.h"
#include "session/linhaproducao.h"

namespace r10
{

namespace
{

// Ends in a line break so that the SELECT starts on its own line; the production line statement
// takes it trimmed.
const QString kTag = QStringLiteral("/*PRG#8431*/\n");

// "Conforme" (0) keeps the exported animals, "Não Conforme" (1) the others, "Todas" (2) all;
// an animal not yet classified passes only with 2.
const QString kFiltroSituacao =
    QStringLiteral("(((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR\n"
                   "        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR\n"
                   "        (:SITUACAO = 2))");

// With the flag at 0 the second branch lets every row through and the key is ignored. With 1 the
// list decides, so an empty key lets no row pass. The alias DA is whichever destination the
// statement joined: the pH one in most places, the final one in the totals.
const QString kFiltroProcedencia =
    QStringLiteral("(((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM "
                   "VORLA.CLAUSULA_IN WHERE CHAVE = %1))) OR\n"
                   "        (:FILTRARPROCEDENCIA = 0))")
        .arg(sql(Key::Destinations));

// Compares the chamber's code, not its ID_CAMARA, because key 2 holds codes. Only the day's
// readings use it: the statements for one opening get their chamber from the main row, which has
// already passed this filter.
const QString kFiltroCamara =
    QStringLiteral("(((:FILTRARCAMARA = 1) AND (C.CODIGO_CAMARA IN (SELECT NUMERO FROM "
                   "VORLA.CLAUSULA_IN WHERE CHAVE = %1))) OR\n"
                   "        (:FILTRARCAMARA = 0))")
        .arg(sql(Key::Chambers));

// The lot filter on the lot table under the given alias.
QString filtroLote(const QString& lot)
{
    // The alias varies because the day's readings call the lot table LO, L being the production
    // line there, while the readings of one opening call it L.
    return QStringLiteral("(((:FILTRARLOTE = 1) AND (%1.SEQUENCIA IN (SELECT NUMERO FROM "
                          "VORLA.CLAUSULA_IN WHERE CHAVE = %2))) OR\n"
                          "        (:FILTRARLOTE = 0))")
        .arg(lot, sql(Key::Lots));
}

// The destination a half was checked against at the pH point: the animal's own, else its
// lot's.
QString destinoPh(const QString& lot)
{
    // If PROCEDENCIA_PH is 9 and the lot's destination is 4, the join takes 9; if PROCEDENCIA_PH
    // is null, it takes 4. As an inner join, it drops a half for which neither id finds a
    // destination.
    return QStringLiteral("DA.ID_DESTINO_ABATE = NVL(R.PROCEDENCIA_PH, %1.ID_DESTINO_ABATE)")
        .arg(lot);
}

// Side A for band 1, B for any other band.
QString letraBanda(const QString& reading)
{
    // A null band also falls to the default, B.
    return QStringLiteral("DECODE(%1.BANDA,1,'A','B')").arg(reading);
}

// The side the server routines look at: the half's own where the company disqualifies by
// side, else the whole carcass ('AB'), also when the company has no parameters row.
QString rotuloBanda(const QString& reading)
{
    // With the parameter at 1, a reading of band 2 gives 'B'. With 0 or null it gives 'AB', so
    // both halves of a carcass ask for the same label. The alias P must come from a LEFT JOIN: an
    // inner one would drop the halves of a company without a parameters row instead of reaching
    // the default.
    return QStringLiteral("DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , %1 , 'AB')")
        .arg(letraBanda(reading));
}

QString anomaliasPh(const QString& reading)
{
    // Needs the aliases R and P besides the reading's own. The list of an opening and the rows
    // behind key 6 both take this text, cut at 40 characters, so a half is counted in the summary
    // under the same codes its line in the list shows.
    return QStringLiteral("SUBSTR(VORLA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL("
                          "R.ID_REGISTRO_ABATE, 'PH', 0, 0, %1), 1, 40)")
        .arg(rotuloBanda(reading));
}

// Readings of the line and date's chamber openings in active cooling chambers, with every
// filter: what the main rows and the legend keys both read.
const QString kLeiturasDoDia =
    QStringLiteral(
        "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
        "  JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI\n"
        "    ON H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA\n"
        "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE\n"
        "  JOIN VORLA_PEC.LOTE_ABATE LO ON LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
        "  JOIN VORLA_PEC.DESTINO_ABATE DA ON %1\n"
        "  JOIN VORLA_PCP.LINHA_PRODUCAO L ON H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO\n"
        "  JOIN VORLA_FIS.EMPRESA EMP ON L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
        "  JOIN VORLA_MAT.CAMARA C ON H.ID_CAMARA = C.ID_CAMARA\n"
        "  LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
        "  LEFT JOIN VORLA_VEN.ENTIDADE E ON H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE\n"
        " WHERE H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
        "   AND H.DATA_ABATE = :DATA_ABATE\n"
        "   AND C.ATIVO = 1\n"
        "   AND C.TIPO_CAMARA = 'C'\n"
        "   AND %2\n"
        "   AND %3\n"
        "   AND %4\n"
        "   AND %5\n")
        .arg(destinoPh(QStringLiteral("LO")), kFiltroSituacao, kFiltroCamara, kFiltroProcedencia,
             filtroLote(QStringLiteral("LO")));

// The readings of one chamber opening that pass the situation, destination and lot filters,
// reached from the reading I through its animal R and lot L; the caller adds columns and joins.
QString leiturasDaAbertura(const QString& columns, const QString& joins)
{
    // The opening's id comes first because kDaCamara joins on it as
    // X.ID_HISTORICO_ABERTURA_CAMARA. The columns text must end without a comma and with a line
    // break, as FROM follows directly. The joins text must bring in the alias DA, which the
    // destination filter tests, and may refer to I, R and L, which stand before it. The day is
    // joined with LEFT JOIN, so an animal without one stays in.
    return QStringLiteral("SELECT I.ID_HISTORICO_ABERTURA_CAMARA,\n%1"
                          "  FROM VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I\n"
                          "  JOIN VORLA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = "
                          "I.ID_REGISTRO_ABATE\n"
                          "  JOIN VORLA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
                          "%2"
                          "  LEFT JOIN VORLA_PEC.DIA D ON R.ID_DIA = D.ID_DIA\n"
                          " WHERE I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA\n"
                          "   AND %3\n"
                          "   AND %4\n"
                          "   AND %5\n")
        .arg(columns, joins, kFiltroSituacao, kFiltroProcedencia, filtroLote(QStringLiteral("L")));
}

// The pH destination of a reading's animal R of lot L.
const QString kJoinDestinoPh =
    QStringLiteral("  JOIN VORLA_PEC.DESTINO_ABATE DA ON %1\n").arg(destinoPh(QStringLiteral("L")));

// Pairs the rows X of one opening with that opening H of the chamber :ID_CAMARA.
const QString kDaCamara =
    QStringLiteral("  JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
                   "    ON H.ID_HISTORICO_ABERTURA_CAMARA =\n"
                   "       NVL(X.ID_HISTORICO_ABERTURA_CAMARA, H.ID_HISTORICO_ABERTURA_CAMARA)\n");

// The readings of one opening (leiturasDaAbertura) with the opening and chamber they belong
// to, when that is the chamber :ID_CAMARA.
QString naCamara(const QString& leituras)
{
    // The inner query keeps only rows whose opening equals the bound id, so X's id is not null
    // here and NVL returns it: each row meets its own opening alone. If that opening belongs to
    // chamber 12 and :ID_CAMARA is 12, all its rows pass; with another chamber bound, none do.
    return QStringLiteral("  FROM (\n") + leituras + QStringLiteral("       ) X\n") + kDaCamara +
           QStringLiteral("  JOIN VORLA_MAT.CAMARA C ON H.ID_CAMARA = C.ID_CAMARA\n"
                          " WHERE H.ID_CAMARA = :ID_CAMARA");
}

// "'>= ' min ' E <= ' max" with the bounds there are; null without bounds.
QString faixaPh(const QString& minimo, const QString& limite)
{
    // The branch for both bounds must come first, since CASE stops at the first match and the next
    // branch would show the minimum alone. Bounds 5.4 and 5.8 give '>= 5.40 E <= 5.80', and a lone
    // maximum of 5.8 gives '<= 5.80', with the session's decimal sign. The names are columns of
    // the alias A.
    return QStringLiteral(
               "CASE WHEN A.%1 IS NOT NULL AND A.%2 IS NOT NULL\n"
               "            THEN '>= '||to_char(A.%1, 'FM999G999G999D90')||' E <= '||"
               "to_char(A.%2, 'FM999G999G999D90')\n"
               "            WHEN A.%1 IS NOT NULL THEN '>= '||to_char(A.%1, 'FM999G999G999D90')\n"
               "            WHEN A.%2 IS NOT NULL THEN '<= '||to_char(A.%2, 'FM999G999G999D90')\n"
               "       END")
        .arg(minimo, limite);
}

} // namespace

const QString kSqlLinhaProducao = session::linhaProducaoSql(kTag.trimmed());

// The shared FROM yields one row per reading, and DISTINCT folds them into one per opening. The
// window count is taken before that folding, so it still counts readings: 120 in a chamber give 60
// in TOTAL_CABECAS_CAMARA, over all the chamber's openings in the result. The line's own SIF is
// used only if the line also has a LOCAL_PRODUCAO; otherwise the company's is used, with the
// line's place or else city and state. TOTAL_HORAS turns a decimal comma into a colon, 12,30 into
// 12:30. The id ends the sort so that openings with equal name and time keep a fixed order.
const QString kSqlRelatorio =
    kTag +
    QStringLiteral(
        "SELECT * FROM (\n"
        "SELECT DISTINCT H.*,\n"
        "       'Serviço de Inspeção Federal - ' ||\n"
        "       CASE WHEN L.SIF IS NOT NULL AND L.LOCAL_PRODUCAO IS NOT NULL\n"
        "            THEN L.SIF||' - '||L.LOCAL_PRODUCAO\n"
        "            ELSE (EMP.SIF||' - '|| NVL(L.LOCAL_PRODUCAO,(EMP.CIDADE || '-' || EMP.UF)))\n"
        "       END SIF,\n"
        "       L.DESCRICAO DESCRICAO_LINHA,\n"
        "       C.CODIGO_CAMARA,\n"
        "       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,\n"
        "       E.CODIGO_ENTIDADE,\n"
        "       E.NOME NOME_ENTIDADE,\n"
        "       TRIM(USER) USUARIO,\n"
        "       REPLACE( TO_CHAR(VORLA.HORAS(VORLA.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, "
        "H.DATA_FECHAMENTO_CAMARA)) , 'FM999900D00') , ',', ':' ) TOTAL_HORAS,\n"
        "       DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACA,\n"
        "       DECODE(:SITUACAO,0,'Conforme',1,'Não Conforme','Todas') SITUACAO_FILTRO,\n"
        "       P.OBSERVACAO_CHECAGEM_PH,\n"
        "       (COUNT(*) OVER(PARTITION BY C.ID_CAMARA ORDER BY C.ID_CAMARA))/2 "
        "TOTAL_CABECAS_CAMARA\n") +
    kLeiturasDoDia +
    QStringLiteral(")\n"
                   " ORDER BY DESCRICAO_CAMARA, DATA_ABERTURA_CAMARA, "
                   "ID_HISTORICO_ABERTURA_CAMARA");

// Lists the halves by lot, animal and side. STATUS is the reason for disqualification where
// GRAXARIA is 1, else the text the server builds for the animal and the side label. BANDA is the
// half's own letter, while STATUS and ANOMALIAS are asked with the label that may be 'AB'.
// NUMERO_DIA falls back to NUMERO_BRINCO when the animal has no day. The alias T means the
// animal's type inside and the whole subquery outside. The type is an inner join, so a half whose
// animal has none is not listed.
const QString kSqlRelatorioItem =
    kTag +
    QStringLiteral("SELECT DISTINCT T.* FROM (\n"
                   "SELECT H.ID_CAMARA,\n"
                   "       C.CODIGO_CAMARA,\n"
                   "       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,\n"
                   "       X.*\n") +
    naCamara(leiturasDaAbertura(
        QStringLiteral("       L.SEQUENCIA LOTE,\n"
                       "       R.SEQUENCIA_ABATE SEQUENCIAL,\n"
                       "       %1 BANDA,\n"
                       "       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,\n"
                       "       I.VALOR_PH,\n"
                       "       I.RESULTADO_CLASSIFICACAO STATUS1,\n"
                       "       SUBSTR(DECODE(T.GRAXARIA, 1, T.MOTIVO_DESCLASSIFICACAO,\n"
                       "              "
                       "VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, %2)), "
                       "1, 100) STATUS,\n"
                       "       R.SEQUENCIA_ABATE ||'-'||%1 SEQUENCIA_ABATE,\n"
                       "       DA.CLASSIFICACAO_RASTREABILIDADE,\n"
                       "       DA.SIGLA PROCEDENCIA,\n"
                       "       %3 ANOMALIAS\n")
            .arg(letraBanda(QStringLiteral("I")), rotuloBanda(QStringLiteral("I")),
                 anomaliasPh(QStringLiteral("I"))),
        kJoinDestinoPh + QStringLiteral("  JOIN VORLA_PEC.TIPIFICACAO_GADO T ON R.ID_TIPIFICACAO = "
                                        "T.ID_TIPIFICACAO_GADO\n"
                                        "  LEFT JOIN VORLA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = "
                                        "R.CODIGO_EMPRESA\n"))) +
    QStringLiteral(") T\n"
                   " ORDER BY T.LOTE, T.SEQUENCIAL, T.BANDA");

// Uses the pH destination join and the filters of the half-carcass list. DISTINCT reduces the
// readings to one row per lot: 40 halves of lot 3 give a single 3.
const QString kSqlLotes =
    kTag +
    QStringLiteral("SELECT DISTINCT T.LOTE FROM (\n"
                   "SELECT X.LOTE\n") +
    naCamara(leiturasDaAbertura(QStringLiteral("       L.SEQUENCIA LOTE\n"), kJoinDestinoPh)) +
    QStringLiteral(") T\n"
                   " ORDER BY T.LOTE");

// meia_carcaca is not shown, but it keeps the halves apart under DISTINCT: without it, two halves
// with the same day, pH, result, status and band would merge and be counted once. Lot 3, animal 12
// and band 1 make ' 03- 0012-1', the blanks being the place to_char leaves for a sign. The halves
// are then counted per result and status, and SUM over the whole set repeats the opening's total
// on every row: groups of 50 and 6 both carry 56. With the destination filter on, key 3 is tested
// against the final destination here.
const QString kSqlTotal =
    kTag +
    QStringLiteral("SELECT status2 status,\n"
                   "       DECODE(status1, 'EX', 'Número de Carcaças Aprovadas:',\n"
                   "              'Número de Carcaças Reprovadas:') situacao,\n"
                   "       quantidade,\n"
                   "       SUM(quantidade) over() qtde_total\n"
                   "  FROM (SELECT t.status1, t.status2, count(t.banda) quantidade\n"
                   "          FROM (SELECT DISTINCT x.*\n"
                   "                  FROM (\n") +
    leiturasDaAbertura(
        QStringLiteral(
            "       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||"
            "i.banda meia_carcaca,\n"
            "       d.numero_dia,\n"
            "       i.valor_ph,\n"
            "       i.resultado_classificacao status1,\n"
            "       SUBSTR(DECODE(t.graxaria, 1, t.motivo_desclassificacao,\n"
            "              VORLA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(r.id_registro_abate)), "
            "1, 100) status2,\n"
            "       i.banda\n"),
        // The totals count each half by its final destination, not by the pH one.
        QStringLiteral("  JOIN VORLA_PEC.TIPIFICACAO_GADO T ON r.id_tipificacao = "
                       "t.id_tipificacao_gado\n"
                       "  JOIN VORLA_PEC.DESTINO_ABATE DA\n"
                       "    ON da.id_destino_abate = nvl(r.procedencia_final, "
                       "l.id_destino_abate)\n")) +
    QStringLiteral("                       ) X\n") + kDaCamara +
    QStringLiteral("                 WHERE h.id_camara = :id_camara) t\n"
                   "         GROUP BY t.status1, t.status2)");

// One row per reading, with no DISTINCT: equal rows from different halves must all arrive, because
// each one adds to the count of its reasons. The reading's alias is HI, as kLeiturasDoDia names
// it.
const QString kSqlAnomalias = kTag +
                              QStringLiteral("SELECT %1 ANOMALIAS,\n"
                                             "       DA.SIGLA\n")
                                  .arg(anomaliasPh(QStringLiteral("HI"))) +
                              kLeiturasDoDia;

// The items of an opening repeat their destination, and GROUP BY folds them into one row each. PH
// is the plain range when the opening's MATURACAO is 0 and the matured range otherwise. Key 5
// holds the destinations of the whole run, so the join on the opening's own items is what narrows
// the legend to this opening. With key 5 empty the legend has no rows, so the key must be filled
// first.
const QString kSqlLegenda =
    kTag +
    QStringLiteral(
        "SELECT CLASSIFICACAO_RASTREABILIDADE, DESCRICAO,\n"
        "       DECODE(MATURACAO,0,PH,PH_MATURADO) PH,\n"
        "       MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, LIMITE_PH_MATURADO,\n"
        "       ID_CAMARA, DESCRICAO_PH, MATURACAO\n"
        "  FROM (SELECT A.CLASSIFICACAO_RASTREABILIDADE,\n"
        "               A.SIGLA||' - '||A.DESCRICAO DESCRICAO,\n"
        "               %1 PH,\n"
        "               %2 PH_MATURADO,\n"
        "               A.MINIMO_PH, A.LIMITE_PH, A.MINIMO_PH_MATURADO, "
        "A.LIMITE_PH_MATURADO,\n"
        "               C.ID_CAMARA,\n"
        "               DECODE(H.MATURACAO,0,'pH Aceito','pH Aceito Maturacao') "
        "DESCRICAO_PH,\n"
        "               H.MATURACAO\n"
        "          FROM VORLA_PEC.DESTINO_ABATE A\n"
        "          JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HA\n"
        "            ON A.ID_DESTINO_ABATE = HA.ID_DESTINO_ABATE\n"
        "          JOIN VORLA_PEC.HISTORICO_ABERTURA_CAMARA H\n"
        "            ON H.ID_HISTORICO_ABERTURA_CAMARA = HA.ID_HISTORICO_ABERTURA_CAMARA\n"
        "          JOIN VORLA_MAT.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA\n"
        "         WHERE A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL\n"
        "           AND H.ID_CAMARA = :ID_CAMARA\n"
        "           AND H.ID_HISTORICO_ABERTURA_CAMARA = "
        ":ID_HISTORICO_ABERTURA_CAMARA\n"
        "           AND A.SIGLA IN (SELECT CARACTER FROM VORLA.CLAUSULA_IN WHERE "
        "CHAVE = %3))\n"
        " GROUP BY CLASSIFICACAO_RASTREABILIDADE, DESCRICAO, PH, PH_MATURADO,\n"
        "          MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, LIMITE_PH_MATURADO,\n"
        "          ID_CAMARA, DESCRICAO_PH, MATURACAO\n"
        " ORDER BY CLASSIFICACAO_RASTREABILIDADE")
        .arg(faixaPh(QStringLiteral("MINIMO_PH"), QStringLiteral("LIMITE_PH")),
             faixaPh(QStringLiteral("MINIMO_PH_MATURADO"), QStringLiteral("LIMITE_PH_MATURADO")),
             sql(Key::LegendDestinations));

// Every row under key 6 carries the quantity 1, so the sum is a count: three halves listing the
// same code give QTDE 3. The code is matched as text, and one that has no row in
// MOTIVO_DESCLASSIFICACAO does not appear in the summary.
const QString kSqlLegendaAnomalias =
    QStringLiteral("SELECT MD.CODIGO, MD.DESCRICAO , SUM(CL.NUMERO) QTDE\n"
                   "  FROM VORLA_PEC.MOTIVO_DESCLASSIFICACAO MD, VORLA.CLAUSULA_IN CL\n"
                   " WHERE TO_CHAR(CL.CARACTER) = MD.CODIGO\n"
                   "   AND CL.CHAVE = %1\n"
                   " GROUP BY MD.CODIGO, MD.DESCRICAO\n"
                   " ORDER BY MD.CODIGO")
        .arg(sql(Key::LegendReasons));

// One statement serves both legend keys, since the key itself is bound: the text goes into
// CARACTER, where the legends look it up, and the quantity into NUMERO, which the summary adds up.
const QString kSqlInsereClausulaQuantidade =
    QStringLiteral("INSERT INTO VORLA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\n"
                   "VALUES ( :CHAVE , :HABILITACAO, :QTDE )");

const QString kSqlPesquisaDestino = kit::sqlPesquisaDestino(number(Key::Destinations));
const QString kSqlPesquisaLote = kit::sqlPesquisaLote(number(Key::Lots));
// Chambers have a key of their own for the search, 1, apart from key 2 that filters the report.
// Destinations and lots use one key for both purposes.
const QString kSqlPesquisaCamara = kit::sqlPesquisaCamara(number(Key::ChambersInSearch));

// Each key stands before the statement built with that same key; a pair that differed would have
// the search read another list than the one written for it.
const kit::ReportListSearches::Setup kPesquisas{
    number(Key::Destinations), kSqlPesquisaDestino,           number(Key::Lots),
    kSqlPesquisaLote,          number(Key::ChambersInSearch), kSqlPesquisaCamara};

} // namespace r10
