// TF_RMapaRegistroPHV6, the parameter form of report R10: its controls, the filters it writes
// and the run it starts.
#include "reports/r10/r10form.h"

#include "reports/r10/r10keys.h"
#include "reports/r10/r10sql.h"

#include "forms/dateedit.h"
#include "forms/selectionlist.h"
#include "lookup/reportlists.h"
#include "session/serverroutines.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace r10
{

namespace
{

const QString kSemRegistro = QStringLiteral("Nenhum Registro de pH Encontrado Nesta Data!");
constexpr int kTodas = 2;

} // namespace

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(session::DbConnection& connection, QWidget* parent)
    : forms::TCF_Print_Form7(parent), connection_(connection),
      data_(std::make_unique<R10Data>(&connection))
{
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    report_ = std::make_unique<R10Report>(*data_, state_,
                                          [this] { return session::LogotipoEmpresa(connection_); });
    buildControls();
    // The rows the run read as it made the pages, never read again: the data files are what
    // was printed.
    dataTables = [this] {
        const std::shared_ptr<const R10Rows> rows = report_->rows();
        return rows ? rows->tables() : QList<reportengine::DataTable>();
    };
    archiveTitle = [this] { return documentTitle(windowTitle()); };
    proposedFileName = [this] { return fileName(QStringLiteral("R10")); };
    stampParameters = [this] {
        return ReportParameterControls::commonStamp(QStringLiteral("R10")) +
               QList<QPair<QString, QString>>{
                   {QStringLiteral("situacao"), QString::number(situacao())}} +
               lookup::sessionStamp(connection_);
    };
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6() = default;

void TF_RMapaRegistroPHV6::buildControls()
{
    lookup::ReportParameterGrid grid(clientArea());
    grid.addCommonControls(*this, 140);
    // F3 opens the search in the chamber memo too, as in the other two and in R08's form.
    searches_ = std::make_unique<lookup::ReportListSearches>(this, connection_, *this,
                                                             data_->cds_LinhaProducao, kPesquisas);
    buildSituacao();
    grid.addControl(rgSituacao);
    grid.finish();

    QWidget* previous = camaras->memo;
    for (QAbstractButton* item : situacoes->buttons()) {
        setTabOrder(previous, item);
        previous = item;
    }
    setClientSize(560, 502);

    // The company's emission-date setting follows the chosen line however it was chosen.
    lookup::onLineChange(DBLookupComboBoxLinha, data_->cds_LinhaProducao,
                         [this] { DBLookupComboBoxLinhaCloseUp(); });
}

void TF_RMapaRegistroPHV6::buildSituacao()
{
    rgSituacao = new QGroupBox(QStringLiteral("Situação"), clientArea());
    rgSituacao->setObjectName(QStringLiteral("rgSituacao"));
    rgSituacao->setFixedSize(204, 81);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    rgSituacao->setFont(font);
    QPalette palette = rgSituacao->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    rgSituacao->setPalette(palette);
    situacoes = new QButtonGroup(rgSituacao);
    auto* items = new QVBoxLayout(rgSituacao);
    items->setContentsMargins(8, 2, 8, 2);
    items->setSpacing(0);
    const QStringList captions{QStringLiteral("Conforme"), QStringLiteral("Não Conforme"),
                               QStringLiteral("Todas")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* item = new QRadioButton(captions[i], rgSituacao);
        situacoes->addButton(item, i);
        items->addWidget(item);
    }
    // The group is one tab stop, and Tab enters it on the chosen item, also when the choice
    // was made by the form and not by the user.
    connect(situacoes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            for (QAbstractButton* item : situacoes->buttons()) {
                item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
            }
        }
    });
    situacoes->button(kTodas)->setChecked(true);
}

int TF_RMapaRegistroPHV6::situacao() const
{
    return situacoes->checkedId();
}

void TF_RMapaRegistroPHV6::FormShow()
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    lookup::fillLineCombo(*DBLookupComboBoxLinha, data_->cds_LinhaProducao);
    situacoes->button(kTodas)->setChecked(true);
    DBLookupComboBoxLinhaCloseUp();
}

void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaCloseUp()
{
    state_.ImprimiDataEmissao =
        lookup::imprimeDataEmissao(connection_, *DBLookupComboBoxLinha, data_->cds_LinhaProducao);
}

void TF_RMapaRegistroPHV6::montaFiltro(Key key, const forms::SelectionList& list, int& flag,
                                       QString& text)
{
    const session::KeyListValues values = key == Key::Destinations
                                              ? session::KeyListValues::Text
                                              : session::KeyListValues::WholeNumbers;
    lookup::montaFiltro(connection_, number(key), list, values, flag, text);
}

void TF_RMapaRegistroPHV6::MontaFiltroCamara()
{
    montaFiltro(Key::Chambers, *camaras, state_.filtros.filtrarCamara, state_.listaCamaraFiltro);
}

void TF_RMapaRegistroPHV6::MontaFiltroLote()
{
    montaFiltro(Key::Lots, *lotes, state_.filtros.filtrarLote, state_.listaLoteFiltro);
}

void TF_RMapaRegistroPHV6::MontaFiltroProcedencia()
{
    R10FormState& s = state_;
    montaFiltro(Key::Destinations, *destinos, s.filtros.filtrarProcedencia,
                s.listaProcedenciaFiltro);
}

void TF_RMapaRegistroPHV6::buildFilters()
{
    // A line that is no whole number stops here, before the later keys are written.
    MontaFiltroCamara();
    MontaFiltroLote();
    MontaFiltroProcedencia();
}

forms::PrintOutcome TF_RMapaRegistroPHV6::B_VisualizaClick(QObject* Sender)
{
    forms::TCF_Print_Form7::B_VisualizaClick(Sender);
    if (!dateAccepted()) {
        return forms::PrintOutcome::BadInput;
    }
    if (!filtersAccepted([this] { buildFilters(); })) {
        return forms::PrintOutcome::BadInput;
    }
    R10Filtros& filtros = state_.filtros;
    filtros.idLinhaProducao = DBLookupComboBoxLinha->currentData().toDouble();
    filtros.dataAbate = cxDateEditDataAbate->date();
    filtros.situacao = situacao();
    return previewOrPrint(
        Sender, report_->ppRelatorio, [this] { data_->openRelatorio(state_.filtros); },
        [this] { return data_->cds_Relatorio.isEmpty(); }, kSemRegistro);
}

} // namespace r10
