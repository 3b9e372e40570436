// The report form base between TCF_Print_Form7 and the report parameter forms
// (TF_RMapeamentoCamaraResfriamentoV6, TF_RMapaRegistroPHV6): the controls every report asks
// for, their searches and filters, and the run of "&Visualiza" and "&Imprime", which calls what
// each report supplies.
#pragma once

#include "forms/printform.h"
#include "forms/reportlogo.h"
#include "reports/kit/formstate.h"
#include "reports/kit/reportlists.h"
#include "reports/kit/reportname.h"

#include <QSize>

class QPlainTextEdit;

namespace reportengine
{
class Report;
}

namespace reportrun
{
struct Options;
}

namespace kit
{

class ReportForm : public forms::TCF_Print_Form7, public ReportParameterControls
{
    Q_OBJECT
public:
    // What tells one report's form from another's.
    struct Definition {
        ReportName report;
        QString noData; // the message when the main data set is empty
        struct Pixels {
            int dateWidth = 0; // of the slaughter date's edit
            QSize clientSize;
        } pixels;
        ReportListSearches::Setup searches;
    };

    ~ReportForm() override;

    const QString& reportCode() const { return definition_.report.code; }

    QPlainTextEdit* edtDestinos() const;
    QPlainTextEdit* edtLote() const;
    QPlainTextEdit* edtCamara() const;

    // The preview and print handler of both tool buttons: the date and the lists checked, the
    // report's filters written, its main data set opened; NoData with the report's message when
    // that is empty. Throws what the database, a band handler or the print target raised, each
    // with its own kind.
    forms::PrintOutcome B_VisualizaClick(QObject* Sender) override;
    forms::PrintOutcome B_ImprimeClick(QObject* Sender) override
    {
        return B_VisualizaClick(Sender);
    }

    void b_pesquisaDestinoClick();
    void btnLoteClick();
    void btnCamaraClick();
    // Reads the chosen line's company setting for the emission date into the form state.
    void DBLookupComboBoxLinhaCloseUp();

    // Sets the report's own controls as the headless run's options ask (a user's clicks).
    virtual void setOwnOptions(const reportrun::Options& options) = 0;

protected:
    // The form's queries and key lists run on connection, which must outlive the form.
    ReportForm(session::DbConnection& connection, Definition definition, QWidget* parent);

    // Called once by the report's constructor, when its data sets and state exist: lays out the
    // common controls and then the report's own (addOwnControls), and connects the searches, the
    // line list and the rows of the run to the preview and the files.
    void wire(session::DataSet& lines, FormState& state, Filtros& filtros);

    session::DbConnection& connection() const { return connection_; }
    // The current company's logo, asked of the database when the report first prints.
    forms::LogoSource companyLogo() const;
    // Rewrites key from list before a run (see kit::montaFiltro).
    void montaFiltro(int key, const forms::SelectionList& list, session::KeyListValues values,
                     int& flag, QString& text);

    void FormShow() override;

    // What each report supplies.
    virtual void addOwnControls(ReportParameterGrid& grid) = 0;
    // Back to the defaults when the form is shown (after the line list is filled).
    virtual void resetOwnControls() {}
    // Writes the report's filter keys from the lists; throws session::ConversionError for a
    // line that is not what its list takes.
    virtual void buildFilters() = 0;
    // Reads the report's own controls into its state, once the filters are written.
    virtual void takeOwnOptions() {}
    virtual void openMain() = 0;
    virtual const session::DataSet& mainData() const = 0;
    virtual reportengine::Report& printedReport() = 0;
    // The rows the last run read as it made the pages; empty before a run.
    virtual QList<reportengine::DataTable> printedRows() const = 0;
    // What a PDF says of the report's own options, after the lists.
    virtual QList<QPair<QString, QString>> ownStamp() const { return {}; }

private:
    session::DbConnection& connection_;
    Definition definition_;
    session::DataSet* lines_ = nullptr;
    FormState* state_ = nullptr;
    Filtros* filtros_ = nullptr;
    std::unique_ptr<ReportListSearches> searches_;
};

} // namespace kit
