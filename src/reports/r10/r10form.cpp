// TF_RMapaRegistroPHV6, the parameter form of report R10: its controls, the filters it writes
// and the run it starts.
#include "reports/r10/r10form.h"

#include "reports/r10/r10keys.h"
#include "reports/r10/r10sql.h"

#include "reports/kit/headlessrun.h"

#include "forms/selectionlist.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace r10
{

namespace
{

// The form's message when the main data set is empty.
const QString kNoData = QStringLiteral("Nenhum Registro de pH Encontrado Nesta Data!");

} // namespace

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(session::DbConnection& connection, QWidget* parent)
    : R10FormBase(connection, {kReport, kNoData, {140, QSize(560, 502)}, kPesquisas}, parent)
{
    // Called from this body, where virtual calls already reach this class's overrides; during the
    // base constructor they would not.
    wire();
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6() = default;

void TF_RMapaRegistroPHV6::addOwnControls(kit::ReportParameterGrid& grid)
{
    // Creates rgSituacao and situacoes, so it must run before the lines below use them.
    buildSituacao();
    grid.addControl(rgSituacao);
    // Tab order is a chain of pairs: the chamber memo leads to the first item, that one to the
    // second, and so on.
    QWidget* previous = camaras->memo;
    for (QAbstractButton* item : situacoes->buttons()) {
        setTabOrder(previous, item);
        previous = item;
    }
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
        // The loop index becomes the button's id, so the captions must stand in the order of
        // Situacao: "Não Conforme" is 1, the value bound as SITUACAO.
        situacoes->addButton(item, i);
        items->addWidget(item);
    }
    // The group is one tab stop, and Tab enters it on the chosen item, also when the choice
    // was made by the form and not by the user.
    connect(situacoes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of choice signals twice, once for the item left and once for the item taken;
        // only the second acts. ClickFocus keeps the other items out of the Tab order but still
        // lets a click reach them.
        if (checked) {
            for (QAbstractButton* item : situacoes->buttons()) {
                item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
            }
        }
    });
    // Comes after the connection, so that this first choice also sets the focus policies.
    situacoes->button(Todas)->setChecked(true);
}

Situacao TF_RMapaRegistroPHV6::situacao() const
{
    // An exclusive group with one item checked keeps one checked, so the choice made in
    // buildSituacao means the id is a Situacao and not the -1 of an empty group.
    return Situacao(situacoes->checkedId());
}

void TF_RMapaRegistroPHV6::setOwnOptions(const reportrun::Options& options)
{
    // The option must be 0, 1 or 2, because button() returns null for an id it does not hold.
    // Unlike setChecked, click() also emits the clicked signals, as a user's choice would.
    situacoes->button(options.situacao)->click();
}

void TF_RMapaRegistroPHV6::resetOwnControls()
{
    situacoes->button(Todas)->setChecked(true);
}

QList<QPair<QString, QString>> TF_RMapaRegistroPHV6::ownStamp() const
{
    // The situation goes in as its number, so "Todas" is written as 2.
    return {{QStringLiteral("situacao"), QString::number(situacao())}};
}

void TF_RMapaRegistroPHV6::montaFiltro(Key key, const forms::SelectionList& list, int& flag,
                                       QString& text)
{
    // Text values are compared with the column CARACTER and whole numbers with NUMERO, so this
    // choice must agree with the column the filters in the statements select.
    const session::KeyListValues values = key == Key::Destinations
                                              ? session::KeyListValues::Text
                                              : session::KeyListValues::WholeNumbers;
    // The qualified name is needed: this class's montaFiltro hides the base's function of the same
    // name.
    kit::ReportForm::montaFiltro(number(key), list, values, flag, text);
}

void TF_RMapaRegistroPHV6::MontaFiltroCamara()
{
    // Flag and text are passed by reference into state_: the flag is later bound as FILTRARCAMARA
    // and the text is shown in the page header.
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

void TF_RMapaRegistroPHV6::takeOwnOptions()
{
    state_.filtros.situacao = situacao();
}

} // namespace r10
