#include "reports/r08/r08data.h"

#include "reports/kit/cursorguard.h"
#include "reports/r08/r08keys.h"
#include "reports/r08/r08sql.h"
#include "session/clausulain.h"
#include "session/delimitedtext.h"
#include "session/error.h"
#include "session/sqlstatement.h"

#include <QMap>

namespace r08
{

R08Data::R08Data(session::DbConnection* connection)
    : cds_LinhaProducao(connection, kSqlLinhaProducao), cds_Relatorio(connection, kSqlRelatorio),
      cds_classificado(connection, kSqlClassificado), cds_lotes(connection, kSqlLotes),
      cds_Resumo(connection, kSqlResumo), cds_Legenda(connection, kSqlLegenda),
      cds_LegendaAnomalias(connection, kSqlLegendaAnomalias),
      cds_ConformePara(connection, kSqlConformePara), connection_(connection)
{
}

void R08Data::openRelatorio(const R08Filtros& f)
{
    reopen(cds_Relatorio, {{QStringLiteral("ID_LINHA_PRODUCAO"), f.idLinhaProducao},
                           {QStringLiteral("DATA_ABATE"), f.dataAbate},
                           {QStringLiteral("filtrarProcedencia"), double(f.filtrarProcedencia)},
                           {QStringLiteral("FILTRARLOTE"), double(f.filtrarLote)}});
}

QList<QPair<QString, QVariant>> R08Data::camaraParams(const R08Filtros& f) const
{
    // The detail queries take the lot's date from the main row, not the form's date.
    return {
        {QStringLiteral("ID_CAMARA"), cds_Relatorio.field(QStringLiteral("ID_CAMARA")).toDouble()},
        {QStringLiteral("ID_LINHA_PRODUCAO"),
         cds_Relatorio.field(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble()},
        {QStringLiteral("DATA_ABATE"),
         cds_Relatorio.field(QStringLiteral("DATA_ABATE")).toDateTime().date()},
        {QStringLiteral("filtrarProcedencia"), double(f.filtrarProcedencia)},
        {QStringLiteral("FILTRARLOTE"), double(f.filtrarLote)}};
}

void R08Data::openCamara(const R08Filtros& f)
{
    reopen(cds_lotes, camaraParams(f));
    openClassificado(f);
}

void R08Data::openClassificado(const R08Filtros& f)
{
    reopen(cds_classificado, camaraParams(f));
}

QString R08Data::listaKey(const R08Filtros& f) const
{
    QStringList values;
    for (const auto& [name, value] : camaraParams(f)) {
        values << name + u'=' + value.toString();
    }
    return values.join(u'|');
}

R08Data::Camara R08Data::openCamaraInteira(const R08Filtros& f)
{
    // The chamber's distinct lists, in the order of their first main row.
    const int first = cds_Relatorio.currentRow();
    if (first < 0) {
        return {};
    }
    // The chamber's first row stays current, also when a query on the way fails: the band
    // handlers that follow read it.
    const kit::CursorGuard back(cds_Relatorio);
    const int idCamara = cds_Relatorio.fieldIndex(QStringLiteral("ID_CAMARA"));
    QStringList keys;
    QList<int> rows;
    for (int row = first;
         row < cds_Relatorio.rowCount() &&
         cds_Relatorio.value(row, idCamara) == cds_Relatorio.value(first, idCamara);
         ++row) {
        cds_Relatorio.setCurrentRow(row);
        const QString key = listaKey(f);
        if (!keys.contains(key)) {
            keys << key;
            rows << row;
        }
    }
    // The first list is opened last, so that the data sets hold it when the first row prints.
    Camara camara;
    QMap<qlonglong, QVariant> lotes;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        cds_Relatorio.setCurrentRow(*row);
        openCamara(f);
        camara.meiasCarcacas += cds_classificado.rowCount();
        const int lote = cds_lotes.fieldIndex(QStringLiteral("LOTE"));
        for (int r = 0; r < cds_lotes.rowCount(); ++r) {
            const QVariant& v = cds_lotes.value(r, lote);
            lotes.insert(v.toLongLong(), v);
        }
    }
    camara.lotes = lotes.values();
    return camara;
}

void R08Data::openResumo(const R08Filtros& f)
{
    reopen(cds_Resumo, {{QStringLiteral("ID_LINHA_PRODUCAO"), f.idLinhaProducao},
                        {QStringLiteral("DATA_ABATE"), f.dataAbate},
                        {QStringLiteral("filtrarProcedencia"), double(f.filtrarProcedencia)},
                        {QStringLiteral("FILTRARLOTE"), double(f.filtrarLote)}});
}

void R08Data::CarregaLegendas()
{
    session::DbConnection& c = *connection_;
    session::LimpaClausulaIn(c, number(Key::LegendDestinations));
    session::LimpaClausulaIn(c, number(Key::LegendReasons));
    session::LimpaClausulaIn(c, number(Key::LegendStatuses));
    for (cds_Resumo.first(); !cds_Resumo.eof(); cds_Resumo.next()) {
        session::InsereClausulaIn(
            c, number(Key::LegendDestinations),
            cds_Resumo.field(QStringLiteral("CLASSIFICACAO_RASTREABILIDADE")).toString());
        // The anomaly and status texts were cut to 40 and 100 characters by the query; their
        // items go to the legends as they stand, and an item that is no code finds no row.
        const QVariant anomalias = cds_Resumo.field(QStringLiteral("ANOMALIAS"));
        if (!anomalias.isNull()) {
            for (const QString& item : session::splitDelimitedText(anomalias.toString())) {
                qint32 code = 0;
                try {
                    code = qint32(session::StrToInt(item));
                } catch (const session::ConversionError&) {
                    continue; // an item that is not a code is left out of the legend
                }
                session::InsereClausulaIn(c, number(Key::LegendReasons), code);
            }
        }
        const QVariant status = cds_Resumo.field(QStringLiteral("status"));
        if (!status.isNull()) {
            // Every item is a code as text; a database error storing it stops the report.
            for (const QString& item : session::splitDelimitedText(status.toString())) {
                session::InsereClausulaIn(c, number(Key::LegendStatuses), item);
            }
        }
    }
}

void R08Data::openLegendas()
{
    reopen(cds_Legenda, {});
    reopen(cds_LegendaAnomalias, {});
    reopen(cds_ConformePara, {});
}

} // namespace r08
