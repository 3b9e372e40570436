// The parameter form of report R08, "R08 - Mapeamento de Câmaras de Resfriamento".
#pragma once

#include "forms/printform.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08keys.h"
#include "reports/r08/r08report.h"
#include "session/clausulain.h"

#include <QVariantMap>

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

    // What ended the last opening of the form (the list of lines could not be read, say), its
    // text already shown; null when the form opened.
    std::exception_ptr openFailure() const { return openFailure_; }

    // Read by the band handlers; exposed for tests.
    const R08FormState& state() const { return state_; }
    R08Data& data() { return *data_; }
    R08Report& report() { return *report_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void MontaFiltroProcedencia();
    void MontaFiltroLote();
    // Rewrites a filter key from its list; flag tells the statements to filter, text is what
    // the report header prints.
    void montaFiltro(Chave chave, const forms::SelectionList& list, session::KeyListValues values,
                     int& flag, QString& text);
    void runSearch(forms::SelectionList& list, Chave chave, session::KeyListValues values,
                   const QString& sql, const QVariantMap& boundValues);
    // What the lot and chamber searches bind: the selected line's company and the slaughter
    // date (null when none is entered).
    QVariantMap companyAndDate() const;
    // The three filter keys from the lists; throws session::ConversionError for a list line
    // that is not a whole number.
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
