/*
 * Feeds report R10: each open method reopens one or two data sets with values bound from the
 * form's filters or from the current row of cds_Relatorio. So openRelatorio comes first, and the
 * item, total, lot and pH legend methods follow while cds_Relatorio stands on the opening wanted.
 * CarregaLegendas reads the whole run and writes keys 5 and 6 of the key-list table; openLegenda
 * and openLegendaAnomalias read them back, so they show that run's values only after it.
 */
#include "reports/r10/r10data.h"

#include "reports/r10/r10keys.h"
#include "reports/r10/r10sql.h"
#include "session/clausulain.h"
#include "session/delimitedtext.h"
#include "session/error.h"
#include "session/reopen.h"
#include "session/sqlstatement.h"

namespace r10
{

namespace
{

// Takes both ids from main's current row, so main must be open and stand on a row. No chamber flag
// is bound, because the opening already fixes the chamber.
session::Params aberturaParams(const session::DataSet& main, const R10Filtros& f)
{
    return {{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"),
             main.field(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble()},
            {QStringLiteral("ID_CAMARA"), main.field(QStringLiteral("ID_CAMARA")).toDouble()},
            {QStringLiteral("SITUACAO"), int(f.situacao)},
            {QStringLiteral("FILTRARPROCEDENCIA"), f.filtrarProcedencia},
            {QStringLiteral("FILTRARLOTE"), f.filtrarLote}};
}

// The same values serve cds_Relatorio and Q_Anomalias, whose statements share their joins and
// filters, so the legend keys cover just the halves behind the main rows.
session::Params runParams(const R10Filtros& f)
{
    return {{QStringLiteral("ID_LINHA_PRODUCAO"), f.idLinhaProducao},
            {QStringLiteral("DATA_ABATE"), f.dataAbate},
            {QStringLiteral("SITUACAO"), int(f.situacao)},
            {QStringLiteral("FILTRARPROCEDENCIA"), f.filtrarProcedencia},
            {QStringLiteral("FILTRARLOTE"), f.filtrarLote},
            {QStringLiteral("FILTRARCAMARA"), f.filtrarCamara}};
}

} // namespace

R10Data::R10Data(session::DbConnection* connection)
    : cds_LinhaProducao(connection, kSqlLinhaProducao), cds_Relatorio(connection, kSqlRelatorio),
      cds_RelatorioItem(connection, kSqlRelatorioItem), CDS_Total(connection, kSqlTotal),
      CDS_Legenda(connection, kSqlLegenda), cds_lotes(connection, kSqlLotes),
      cdsLegendaAnomalias(connection, kSqlLegendaAnomalias), Q_Anomalias(connection, kSqlAnomalias),
      connection_(connection)
{
}

void R10Data::openLinhaProducao()
{
    session::reopen(cds_LinhaProducao, {});
}

void R10Data::openRelatorio(const R10Filtros& filtros)
{
    session::reopen(cds_Relatorio, runParams(filtros));
}

void R10Data::openRelatorioItem(const R10Filtros& filtros)
{
    // One set of values for both data sets, so that list and totals are asked for the same opening
    // and filters.
    const session::Params params = aberturaParams(cds_Relatorio, filtros);
    session::reopen(cds_RelatorioItem, params);
    session::reopen(CDS_Total, params);
}

void R10Data::openLotes(const R10Filtros& filtros)
{
    session::reopen(cds_lotes, aberturaParams(cds_Relatorio, filtros));
}

void R10Data::openLegenda()
{
    session::reopen(
        CDS_Legenda,
        {{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"),
          cds_Relatorio.field(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble()},
         {QStringLiteral("ID_CAMARA"),
          cds_Relatorio.field(QStringLiteral("ID_CAMARA")).toDouble()}});
}

void R10Data::openLegendaAnomalias()
{
    session::reopen(cdsLegendaAnomalias, {});
}

void R10Data::CarregaLegendas(const R10Filtros& filtros)
{
    // Both keys are emptied first: rows left from an earlier run would be added into the sums of
    // the summary and would let old destinations into the pH legend.
    session::LimpaClausulaIn(*connection_, number(Key::LegendDestinations));
    session::LimpaClausulaIn(*connection_, number(Key::LegendReasons));
    session::reopen(Q_Anomalias, runParams(filtros));
    // Thousands of rows on a busy day: the insert is prepared once for all of them.
    session::SqlStatement insert = prepareInsereClausulaQuantidade();
    for (Q_Anomalias.first(); !Q_Anomalias.eof(); Q_Anomalias.next()) {
        insereLegendas(insert, Q_Anomalias.field(QStringLiteral("SIGLA")).toString(),
                       Q_Anomalias.field(QStringLiteral("ANOMALIAS")));
    }
    // The rows stay in memory only while the keys are written.
    Q_Anomalias.close();
}

void R10Data::insereLegendas(const QString& sigla, const QVariant& anomalias)
{
    session::SqlStatement insert = prepareInsereClausulaQuantidade();
    insereLegendas(insert, sigla, anomalias);
}

void R10Data::insereLegendas(session::SqlStatement& insert, const QString& sigla,
                             const QVariant& anomalias)
{
    // A destination repeated by many halves needs no check, since the pH legend only tests whether
    // it is in the key; under key 6 each repeat counts. A half with two listed reasons writes
    // three rows, one here and two below.
    InsereClausulaQuantidade(insert, number(Key::LegendDestinations), sigla, 1);
    if (anomalias.isNull()) {
        return;
    }
    for (const QString& item : session::splitDelimitedText(anomalias.toString())) {
        try {
            InsereClausulaQuantidade(insert, number(Key::LegendReasons), item, 1);
        } catch (const session::DatabaseError& e) {
            // A reason the table refuses is left out of the summary and the run goes on; a
            // database that fails stops it, as at every other statement.
            if (!e.refusedRow()) {
                throw;
            }
        }
    }
}

void R10Data::InsereClausulaQuantidade(int chave, const QString& texto, double quantidade)
{
    session::SqlStatement insert = prepareInsereClausulaQuantidade();
    InsereClausulaQuantidade(insert, chave, texto, quantidade);
}

void R10Data::InsereClausulaQuantidade(session::SqlStatement& insert, int chave,
                                       const QString& texto, double quantidade)
{
    // The placeholders are those of kSqlInsereClausulaQuantidade: HABILITACAO fills the column
    // CARACTER and QTDE fills NUMERO. All three are bound again for each row, so nothing of the
    // row before remains.
    insert.bind(QStringLiteral("CHAVE"), chave);
    insert.bind(QStringLiteral("HABILITACAO"), texto);
    insert.bind(QStringLiteral("QTDE"), quantidade);
    insert.exec();
}

session::SqlStatement R10Data::prepareInsereClausulaQuantidade()
{
    return session::SqlStatement(*connection_, kSqlInsereClausulaQuantidade);
}

} // namespace r10
