// TF_RMapaRegistroPHV6: the parameter form of report R10, "R10 - Registro de pH em Meias
// Carcaças".
#pragma once

#include "forms/printform.h"
#include "lookup/reportlists.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10keys.h"
#include "reports/r10/r10report.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;

namespace session
{
class DbConnection;
}

namespace r10
{

class TF_RMapaRegistroPHV6 : public forms::TCF_Print_Form7, public lookup::ReportParameterControls
{
    Q_OBJECT
public:
    // The form's queries and key lists run on connection, which must outlive the form.
    explicit TF_RMapaRegistroPHV6(session::DbConnection& connection, QWidget* parent = nullptr);
    ~TF_RMapaRegistroPHV6() override;

    QGroupBox* rgSituacao;
    // The items "Conforme", "Não Conforme", "Todas" under their indexes 0, 1, 2.
    QButtonGroup* situacoes;

    // The situation chosen: 0 "Conforme", 1 "Não Conforme", 2 "Todas".
    int situacao() const;

    // The preview and print handler of both tool buttons. Throws what the database, a band
    // handler or the print target raised, each with its own kind.
    forms::PrintOutcome B_VisualizaClick(QObject* Sender) override;
    forms::PrintOutcome B_ImprimeClick(QObject* Sender) override
    {
        return B_VisualizaClick(Sender);
    }
    void DBLookupComboBoxLinhaCloseUp();

    // Read by the band handlers; exposed for tests.
    const R10FormState& state() const { return state_; }
    R10Data& data() { return *data_; }
    R10Report& report() { return *report_; }

protected:
    void FormShow() override;

private:
    session::DbConnection& connection_;
    R10FormState state_;
    std::unique_ptr<R10Data> data_;
    std::unique_ptr<R10Report> report_;
    std::unique_ptr<lookup::ReportListSearches> searches_;

    void buildControls();
    void buildSituacao();
    // Rewrites key from list: destinations as text, chambers and lots as whole numbers.
    void montaFiltro(Key key, const forms::SelectionList& list, int& flag, QString& text);
    void MontaFiltroCamara();
    void MontaFiltroLote();
    void MontaFiltroProcedencia();
    // The three filter keys from the lists; throws session::ConversionError for a chamber or
    // lot line that is not a whole number.
    void buildFilters();
};

} // namespace r10
