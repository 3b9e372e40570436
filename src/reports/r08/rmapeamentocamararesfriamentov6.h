// The parameter form of report R08, "R08 - Mapeamento de Câmaras de Resfriamento".
#pragma once

#include "forms/printform.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08report.h"

#include <exception>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace forms
{
class DateEdit;
class SelectionList;
} // namespace forms

namespace reportengine
{
class PrintTarget;
}

namespace session
{
class DbConnection;
}

namespace r08
{

class TF_RMapeamentoCamaraResfriamentoV6 : public forms::TCF_Print_Form7
{
    Q_OBJECT
public:
    // The form's queries and key lists run on connection, which must outlive the form.
    explicit TF_RMapeamentoCamaraResfriamentoV6(session::DbConnection& connection,
                                                QWidget* parent = nullptr);
    ~TF_RMapeamentoCamaraResfriamentoV6() override;

    QLabel* Label1;
    QComboBox* DBLookupComboBoxLinha;
    QLabel* Label2;
    forms::DateEdit* cxDateEditDataAbate;
    QLabel* lblDestino;
    forms::SelectionList* destinos; // edtDestinos, b_pesquisaDestino, lblDestinos
    QLabel* lblLote;
    forms::SelectionList* lotes; // edtLote, btnLote, txtLote
    QLabel* lblCamara;
    forms::SelectionList* camaras; // edtCamara, btnCamara, txtCamara
    QCheckBox* chkExibirConformePara;
    QCheckBox* chkExibirAssinatura;

    QPlainTextEdit* edtDestinos() const;
    QPlainTextEdit* edtLote() const;
    QPlainTextEdit* edtCamara() const;

    // The preview and print handler of both tool buttons. Throws what the database, a band
    // handler or the print target raised, each with its own kind.
    forms::PrintOutcome B_VisualizaClick(QObject* Sender) override;
    forms::PrintOutcome B_ImprimeClick(QObject* Sender) override
    {
        return B_VisualizaClick(Sender);
    }

    void b_pesquisaDestinoClick();
    void btnLoteClick();
    void btnCamaraClick();
    void DBLookupComboBoxLinhaCloseUp();

    // Where "&Imprime" sends the report: by default the printer chosen in the print dialog
    // (null when the user cancels it); the headless tool gives a PDF file.
    std::function<std::unique_ptr<reportengine::PrintTarget>()> printTarget;

    // What ended the last opening of the form (the list of lines could not be read, say), its
    // text already shown; null when the form opened.
    std::exception_ptr openFailure() const { return openFailure_; }

    // Read by the band handlers; exposed for tests.
    const R08FormState& state() const { return state_; }
    R08Data& data() { return *data_; }
    R08Report& report() { return *report_; }

    // The search statements as the form builds them now.
    QString destinoSearchSql() const;
    QString loteSearchSql() const;
    QString camaraSearchSql() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void MontaFiltroProcedencia();
    void MontaFiltroLote();
    void runSearch(forms::SelectionList& list, int chave, bool numeric, const QString& sql);
    void buildFilters();
    forms::PrintOutcome printReport();
    int codigoEmpresa() const;

    session::DbConnection& connection_;
    std::unique_ptr<R08Data> data_;
    R08FormState state_;
    std::unique_ptr<R08Report> report_;
    std::exception_ptr openFailure_;
};

} // namespace r08
