// TF_RMapeamentoCamaraResfriamentoV6, the parameter form of report R08: its own controls, the
// filters it writes and what its run opens.
#include "reports/r08/r08form.h"

#include "reports/kit/headlessrun.h"
#include "reports/r08/r08sql.h"

#include "forms/selectionlist.h"
#include "session/clausulain.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace r08
{

namespace
{

// The form's message when the main data set is empty.
const QString kNoData = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");

} // namespace

TF_RMapeamentoCamaraResfriamentoV6::TF_RMapeamentoCamaraResfriamentoV6(
    session::DbConnection& connection, QWidget* parent)
    : R08FormBase(connection, {kReport, kNoData, {100, QSize(508, 435)}, kPesquisas}, parent)
{
    wire();
}

TF_RMapeamentoCamaraResfriamentoV6::~TF_RMapeamentoCamaraResfriamentoV6() = default;

void TF_RMapeamentoCamaraResfriamentoV6::addOwnControls(kit::ReportParameterGrid& grid)
{
    // Both boxes get clientArea() as parent, so Qt owns them and the form needs no delete for
    // them.
    chkExibirConformePara = new QCheckBox(QStringLiteral("Exibir Conforme Para"), clientArea());
    chkExibirConformePara->setChecked(true);
    chkExibirAssinatura = new QCheckBox(QStringLiteral("Exibir Assinaturas"), clientArea());
    grid.addControl(chkExibirConformePara);
    grid.addControl(chkExibirAssinatura);
    // Each call links one pair, so the second must start from the box where the first ended. The
    // chambers' memo has to exist by the time this runs.
    setTabOrder(camaras->memo, chkExibirConformePara);
    setTabOrder(chkExibirConformePara, chkExibirAssinatura);
}

void TF_RMapeamentoCamaraResfriamentoV6::setOwnOptions(const reportrun::Options& options)
{
    chkExibirConformePara->setChecked(options.conformePara);
    chkExibirAssinatura->setChecked(options.assinaturas);
}

// These names and words are read back by optionsOf in verifyrun.cpp, which tests for exactly "off"
// and "on". Changing them here alone would make a verification run with other options than the
// printed report.
QList<QPair<QString, QString>> TF_RMapeamentoCamaraResfriamentoV6::ownStamp() const
{
    const auto onOff = [](const QCheckBox* box) {
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    };
    return {{QStringLiteral("conformePara"), onOff(chkExibirConformePara)},
            {QStringLiteral("assinaturas"), onOff(chkExibirAssinatura)}};
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroProcedencia()
{
    // Destinations are stored as text, whereas lots and chambers are whole numbers. The flag set
    // here is what R08Data binds as filtrarProcedencia, so it has to be up to date before the data
    // sets are opened.
    montaFiltro(number(Key::Destinations), *destinos, session::KeyListValues::Text,
                state_.filtros.filtrarProcedencia, state_.listaProcedenciaFiltro);
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroLote()
{
    // Works like the destinations, with its own key and flag; R08Data binds this one as
    // FILTRARLOTE.
    montaFiltro(number(Key::Lots), *lotes, session::KeyListValues::WholeNumbers,
                state_.filtros.filtrarLote, state_.listaLoteFiltro);
}

// Rewrites the key lists of destinations, lots and chambers from the form's current input, so it
// must run before the queries that read them. It also passes the signature choice to report_,
// which must already exist.
void TF_RMapeamentoCamaraResfriamentoV6::buildFilters()
{
    MontaFiltroProcedencia();
    MontaFiltroLote();
    report_->setAssinaturaVisible(chkExibirAssinatura->isChecked());
    // No chamber flag: the statements read an empty key as every chamber.
    session::fillKeyList(connection(), number(Key::Chambers), camaras->lines(),
                         session::KeyListValues::WholeNumbers, QString());
}

void TF_RMapeamentoCamaraResfriamentoV6::takeOwnOptions()
{
    // Read from the box at the time of the run, so a change made after the form opened, by the
    // user or by setOwnOptions, takes effect.
    report_->setConformeParaVisible(chkExibirConformePara->isChecked());
}

} // namespace r08
