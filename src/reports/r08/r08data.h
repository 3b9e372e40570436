// The data behind report R08: its data sets, how each is reopened, and the legend keys.
#pragma once

#include "reports/kit/formstate.h"
#include "session/dataset.h"
#include "session/reopen.h"

#include <QDate>

namespace session
{
class DbConnection;
}

namespace r08
{

// What the form hands to the report queries: no chamber flag, the statements read an empty
// chamber key as every chamber.
using R08Filtros = kit::Filtros;

class R08Data
{
public:
    explicit R08Data(session::DbConnection* connection);

    session::DataSet cds_LinhaProducao;
    session::DataSet cds_Relatorio;
    session::DataSet cds_classificado;
    session::DataSet cds_lotes;
    session::DataSet cds_Resumo;
    session::DataSet cds_Legenda;
    session::DataSet cds_LegendaAnomalias;
    session::DataSet cds_ConformePara;

    // The main data set for the form's line, date and filter flags.
    void openRelatorio(const R08Filtros& filtros);
    // The lots, then the half carcasses, of the chamber of cds_Relatorio's current row.
    void openCamara(const R08Filtros& filtros);
    // The half carcasses alone, for cds_Relatorio's current row.
    void openClassificado(const R08Filtros& filtros);
    // What the half-carcass list of cds_Relatorio's current row is opened with: main rows with
    // equal keys list the same halves.
    QString listaKey(const R08Filtros& filtros) const;

    // What a chamber heading prints: the halves and the lots of every distinct list of the
    // chamber's main rows.
    struct Camara {
        qint64 meiasCarcacas = 0;
        QList<QVariant> lotes; // ascending, each once
    };
    // Opens the lists of the main rows from cds_Relatorio's current row on that share its
    // chamber (ID_CAMARA); cds_lotes and cds_classificado are left on the current row's list.
    Camara openCamaraInteira(const R08Filtros& filtros);
    void openResumo(const R08Filtros& filtros);
    // Rebuilds the legend keys from cds_Resumo's rows. An anomaly item that is not a whole number
    // is left out; a database error stops the work with its text.
    void CarregaLegendas();
    void openLegendas();

private:
    // Chamber, line and lot date of cds_Relatorio's current row, with the filter flags.
    QList<QPair<QString, QVariant>> camaraParams(const R08Filtros& filtros) const;

    session::DbConnection* connection_;
};

using session::reopen;

} // namespace r08
