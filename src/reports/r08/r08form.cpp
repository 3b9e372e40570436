// TF_RMapeamentoCamaraResfriamentoV6, the parameter form of report R08: its controls, the
// filters it writes and the run it starts.
#include "reports/r08/r08form.h"

#include "reports/r08/r08export.h"
#include "reports/r08/r08sql.h"

#include "forms/dateedit.h"
#include "forms/selectionlist.h"
#include "forms/waitcursor.h"
#include "lookup/reportlists.h"
#include "session/clausulain.h"
#include "session/serverroutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace r08
{

namespace
{

const QString kSemMapeamento = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");

} // namespace

TF_RMapeamentoCamaraResfriamentoV6::TF_RMapeamentoCamaraResfriamentoV6(
    session::DbConnection& connection, QWidget* parent)
    : forms::TCF_Print_Form7(parent), connection_(connection),
      data_(std::make_unique<R08Data>(&connection))
{
    setWindowTitle(QStringLiteral("R08 - Mapeamento de Câmaras de Resfriamento"));
    report_ = std::make_unique<R08Report>(*data_, state_,
                                          [this] { return session::LogotipoEmpresa(connection_); });
    buildControls();
    // The rows the run read as it made the pages, never read again: the data files are what
    // was printed.
    dataTables = [this] {
        const std::shared_ptr<const R08Rows> rows = report_->rows();
        return rows ? rows->tables() : QList<reportengine::DataTable>();
    };
    archiveTitle = [this] { return documentTitle(windowTitle()); };
    proposedFileName = [this] { return fileName(QStringLiteral("R08")); };
    stampParameters = [this] {
        const auto onOff = [](const QCheckBox* box) {
            return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        };
        return ReportParameterControls::commonStamp(QStringLiteral("R08")) +
               QList<QPair<QString, QString>>{
                   {QStringLiteral("conformePara"), onOff(chkExibirConformePara)},
                   {QStringLiteral("assinaturas"), onOff(chkExibirAssinatura)}} +
               lookup::sessionStamp(connection_);
    };
}

TF_RMapeamentoCamaraResfriamentoV6::~TF_RMapeamentoCamaraResfriamentoV6() = default;

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtDestinos() const
{
    return destinos->memo;
}

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtLote() const
{
    return lotes->memo;
}

QPlainTextEdit* TF_RMapeamentoCamaraResfriamentoV6::edtCamara() const
{
    return camaras->memo;
}

void TF_RMapeamentoCamaraResfriamentoV6::buildControls()
{
    lookup::ReportParameterGrid grid(clientArea());
    grid.addCommonControls(*this, 100);
    searches_ = std::make_unique<lookup::ReportListSearches>(this, connection_, *this,
                                                             data_->cds_LinhaProducao, kPesquisas);

    chkExibirConformePara = new QCheckBox(QStringLiteral("Exibir Conforme Para"), clientArea());
    chkExibirConformePara->setChecked(true);
    chkExibirAssinatura = new QCheckBox(QStringLiteral("Exibir Assinaturas"), clientArea());
    grid.addControl(chkExibirConformePara);
    grid.addControl(chkExibirAssinatura);
    grid.finish();

    setTabOrder(camaras->memo, chkExibirConformePara);
    setTabOrder(chkExibirConformePara, chkExibirAssinatura);
    setClientSize(508, 435);

    // The company's emission-date setting follows the chosen line however it was chosen.
    lookup::onLineChange(DBLookupComboBoxLinha, data_->cds_LinhaProducao,
                         [this] { DBLookupComboBoxLinhaCloseUp(); });
}

void TF_RMapeamentoCamaraResfriamentoV6::FormShow()
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    lookup::fillLineCombo(*DBLookupComboBoxLinha, data_->cds_LinhaProducao);
    DBLookupComboBoxLinhaCloseUp();
}

void TF_RMapeamentoCamaraResfriamentoV6::DBLookupComboBoxLinhaCloseUp()
{
    state_.ImprimiDataEmissao =
        lookup::imprimeDataEmissao(connection_, *DBLookupComboBoxLinha, data_->cds_LinhaProducao);
}

void TF_RMapeamentoCamaraResfriamentoV6::b_pesquisaDestinoClick()
{
    searches_->destino();
}

void TF_RMapeamentoCamaraResfriamentoV6::btnLoteClick()
{
    searches_->lote();
}

void TF_RMapeamentoCamaraResfriamentoV6::btnCamaraClick()
{
    searches_->camara();
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroProcedencia()
{
    lookup::montaFiltro(connection_, key(Chave::Destinos), *destinos, session::KeyListValues::Text,
                        state_.filtros.filtrarProcedencia, state_.listaProcedenciaFiltro);
}

void TF_RMapeamentoCamaraResfriamentoV6::MontaFiltroLote()
{
    lookup::montaFiltro(connection_, key(Chave::Lotes), *lotes,
                        session::KeyListValues::WholeNumbers, state_.filtros.filtrarLote,
                        state_.listaLoteFiltro);
}

void TF_RMapeamentoCamaraResfriamentoV6::buildFilters()
{
    MontaFiltroProcedencia();
    MontaFiltroLote();
    report_->setAssinaturaVisible(chkExibirAssinatura->isChecked());
    // No chamber flag: the statements read an empty key as every chamber.
    session::fillKeyList(connection_, key(Chave::Camaras), camaras->lines(),
                         session::KeyListValues::WholeNumbers, QString());
}

forms::PrintOutcome TF_RMapeamentoCamaraResfriamentoV6::B_VisualizaClick(QObject* Sender)
{
    forms::TCF_Print_Form7::B_VisualizaClick(Sender);
    if (!dateAccepted()) {
        return forms::PrintOutcome::BadInput;
    }
    if (!filtersAccepted([this] { buildFilters(); })) {
        return forms::PrintOutcome::BadInput;
    }
    state_.filtros.idLinhaProducao = DBLookupComboBoxLinha->currentData().toDouble();
    state_.filtros.dataAbate = cxDateEditDataAbate->date();
    report_->setConformeParaVisible(chkExibirConformePara->isChecked());
    return previewOrPrint(
        Sender, report_->ppRel, [this] { data_->openRelatorio(state_.filtros); },
        [this] { return data_->cds_Relatorio.isEmpty(); }, kSemMapeamento);
}

} // namespace r08
