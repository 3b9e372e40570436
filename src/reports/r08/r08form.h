// TF_RMapeamentoCamaraResfriamentoV6: the parameter form of report R08, "R08 - Mapeamento de
// Câmaras de Resfriamento".
#pragma once

#include "forms/printform.h"
#include "lookup/reportlists.h"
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

namespace lookup
{
class ReportListSearches;
}

namespace session
{
class DbConnection;
}

namespace r08
{

class TF_RMapeamentoCamaraResfriamentoV6 : public forms::TCF_Print_Form7,
                                           public lookup::ReportParameterControls
{
    Q_OBJECT
public:
    // The form's queries and key lists run on connection, which must outlive the form.
    explicit TF_RMapeamentoCamaraResfriamentoV6(session::DbConnection& connection,
                                                QWidget* parent = nullptr);
    ~TF_RMapeamentoCamaraResfriamentoV6() override;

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

    // Read by the band handlers; exposed for tests.
    const R08FormState& state() const { return state_; }
    R08Data& data() { return *data_; }
    R08Report& report() { return *report_; }

protected:
    void FormShow() override;

private:
    void buildControls();
    void MontaFiltroProcedencia();
    void MontaFiltroLote();
    // The three filter keys from the lists; throws session::ConversionError for a list line
    // that is not a whole number.
    void buildFilters();

    session::DbConnection& connection_;
    std::unique_ptr<R08Data> data_;
    R08FormState state_;
    std::unique_ptr<R08Report> report_;
    std::unique_ptr<lookup::ReportListSearches> searches_;
};

} // namespace r08
