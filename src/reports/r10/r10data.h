// The data behind report R10: its data sets, how each is reopened, and the legend keys.
#pragma once

#include "reports/kit/formstate.h"
#include "session/dataset.h"
#include "session/sqlstatement.h"

namespace session
{
class DbConnection;
}

namespace r10
{

// The halves the report lists: the items of the form's "Situação" by their index, the value
// the statements bind as SITUACAO and --situacao takes.
enum Situacao : int {
    Conforme = 0,    // "Conforme": the halves fit for export
    NaoConforme = 1, // "Não Conforme": the others
    Todas = 2,       // "Todas"
};

// What the form hands to the report queries.
struct R10Filtros : kit::Filtros {
    Situacao situacao = Todas;
    int filtrarCamara = 0;
};

class R10Data
{
public:
    explicit R10Data(session::DbConnection* connection);
    R10Data(const R10Data&) = delete;
    R10Data& operator=(const R10Data&) = delete;

    session::DataSet cds_LinhaProducao;
    session::DataSet cds_Relatorio;
    session::DataSet cds_RelatorioItem;
    session::DataSet CDS_Total;
    session::DataSet CDS_Legenda;
    session::DataSet cds_lotes;
    session::DataSet cdsLegendaAnomalias;
    session::DataSet Q_Anomalias;

    void openLinhaProducao();
    // The main data set: one row per chamber opening.
    void openRelatorio(const R10Filtros& filtros);
    // The half carcasses, then the totals, of cds_Relatorio's current opening.
    void openRelatorioItem(const R10Filtros& filtros);
    // The lots of cds_Relatorio's current opening.
    void openLotes(const R10Filtros& filtros);
    // The pH legend of cds_Relatorio's current opening, from key 5.
    void openLegenda();
    // The disqualification summary, from key 6.
    void openLegendaAnomalias();

    // Rebuilds keys 5 and 6 from every half of the run. A reason code whose insert fails is
    // left out; any other error propagates and leaves the keys as far as they were written.
    void CarregaLegendas(const R10Filtros& filtros);
    // The key rows of one half: its destination under key 5 and each item of its reason list
    // (null: none) under key 6, all with quantity 1; through `insert` when given, so that the
    // rows of a whole rebuild share one prepared statement.
    void insereLegendas(const QString& sigla, const QVariant& anomalias);
    void insereLegendas(session::SqlStatement& insert, const QString& sigla,
                        const QVariant& anomalias);
    // One key-list row with a text and a quantity.
    void InsereClausulaQuantidade(int chave, const QString& texto, double quantidade);
    void InsereClausulaQuantidade(session::SqlStatement& insert, int chave, const QString& texto,
                                  double quantidade);
    // The key-list insert of the rows above, prepared for any number of rows.
    session::SqlStatement prepareInsereClausulaQuantidade();

private:
    session::DbConnection* connection_;
};

} // namespace r10
