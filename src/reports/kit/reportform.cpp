/*
 * Carries a report's parameter form from construction to print. wire ties the controls, searches
 * and output callbacks to the data sets and state the derived form owns; showing the form fills in
 * defaults; the print handler then checks the input, fills the filters and hands over to
 * previewOrPrint. The line list, state and filters are shared by pointer, so handlers and report
 * read the same objects.
 */
#include "reports/kit/reportform.h"

#include "forms/dateedit.h"
#include "forms/selectionlist.h"
#include "session/dataset.h"
#include "session/dbconnection.h"
#include "session/serverroutines.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace kit
{

ReportForm::ReportForm(session::DbConnection& connection, Definition definition, QWidget* parent)
    : forms::TCF_Print_Form7(parent), connection_(connection), definition_(std::move(definition))
{
    // Read from the member, since the parameter has been moved from by now.
    setWindowTitle(definition_.report.title());
}

ReportForm::~ReportForm() = default;

// Must run before the form is shown or printed, as the pointers set here are null until then. It
// calls the virtual addOwnControls, so it belongs in the derived constructor; from this class's
// own constructor the override would not be reached.
void ReportForm::wire(session::DataSet& lines, FormState& state, Filtros& filtros)
{
    lines_ = &lines;
    state_ = &state;
    filtros_ = &filtros;
    ReportParameterGrid grid(clientArea());
    grid.addCommonControls(*this, definition_.pixels.dateWidth);
    searches_ =
        std::make_unique<ReportListSearches>(this, connection_, *this, lines, definition_.searches);
    addOwnControls(grid);
    grid.finish();
    const QSize size = definition_.pixels.clientSize;
    setClientSize(size.width(), size.height());

    // The company's emission-date setting follows the chosen line however it was chosen.
    onLineChange(DBLookupComboBoxLinha, lines, [this] { DBLookupComboBoxLinhaCloseUp(); });

    // The rows the run read as it made the pages, never read again: the data files are what
    // was printed.
    dataTables = [this] { return printedRows(); };
    archiveTitle = [this] { return documentTitle(windowTitle()); };
    proposedFileName = [this] { return fileName(definition_.report.code); };
    stampParameters = [this] {
        return commonStamp(definition_.report.code) + ownStamp() + sessionStamp(connection_);
    };
    inputFiles = [this] { return session::databaseFiles(connection_.databaseName()); };
}

forms::LogoSource ReportForm::companyLogo() const
{
    return [this] { return session::LogotipoEmpresa(connection_); };
}

QPlainTextEdit* ReportForm::edtDestinos() const
{
    return destinos->memo;
}

QPlainTextEdit* ReportForm::edtLote() const
{
    return lotes->memo;
}

QPlainTextEdit* ReportForm::edtCamara() const
{
    return camaras->memo;
}

void ReportForm::FormShow()
{
    // The line list is filled before the report's own defaults are set, and the emission-date
    // setting is read last because it depends on the line the combo then holds.
    cxDateEditDataAbate->setDate(QDate::currentDate());
    fillLineCombo(*DBLookupComboBoxLinha, *lines_);
    resetOwnControls();
    DBLookupComboBoxLinhaCloseUp();
}

void ReportForm::DBLookupComboBoxLinhaCloseUp()
{
    state_->ImprimiDataEmissao = imprimeDataEmissao(connection_, *DBLookupComboBoxLinha, *lines_);
}

void ReportForm::b_pesquisaDestinoClick()
{
    searches_->destino();
}

void ReportForm::btnLoteClick()
{
    searches_->lote();
}

void ReportForm::btnCamaraClick()
{
    searches_->camara();
}

void ReportForm::montaFiltro(int key, const forms::SelectionList& list,
                             session::KeyListValues values, int& flag, QString& text)
{
    // The kit:: is needed: the bare name would find this member instead of the free function.
    kit::montaFiltro(connection_, key, list, values, flag, text);
}

forms::PrintOutcome ReportForm::B_VisualizaClick(QObject* Sender)
{
    forms::TCF_Print_Form7::B_VisualizaClick(Sender);
    if (!dateAccepted()) {
        return forms::PrintOutcome::BadInput;
    }
    if (!filtersAccepted([this] { buildFilters(); })) {
        return forms::PrintOutcome::BadInput;
    }
    // Reached only when the date and the lists were accepted. With no line chosen, currentData is
    // an invalid variant and the id becomes 0.
    filtros_->idLinhaProducao = DBLookupComboBoxLinha->currentData().toDouble();
    filtros_->dataAbate = cxDateEditDataAbate->date();
    takeOwnOptions();
    // The filters and own options have to be in place by now, because openMain queries with them.
    // Opening and the empty test go in as callbacks, so previewOrPrint decides when they run.
    return previewOrPrint(
        Sender, printedReport(), [this] { openMain(); }, [this] { return mainData().isEmpty(); },
        definition_.noData);
}

} // namespace kit
