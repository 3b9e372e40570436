// TF_RMapaRegistroPHV6: the parameter form of report R10, "R10 - Registro de pH em Meias
// Carcaças".
#pragma once

#include "reports/kit/reportform.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10keys.h"
#include "reports/r10/r10report.h"

#include <memory>

class QButtonGroup;
class QGroupBox;

namespace r10
{

class TF_RMapaRegistroPHV6 : public kit::ReportForm
{
    Q_OBJECT
public:
    // The form's queries and key lists run on connection, which must outlive the form.
    explicit TF_RMapaRegistroPHV6(session::DbConnection& connection, QWidget* parent = nullptr);
    ~TF_RMapaRegistroPHV6() override;

    QGroupBox* rgSituacao;
    // The items "Conforme", "Não Conforme", "Todas" under their Situacao.
    QButtonGroup* situacoes;

    // The situation chosen.
    Situacao situacao() const;

    // The situation as --situacao asks.
    void setOwnOptions(const reportrun::Options& options) override;

    // Read by the band handlers; exposed for tests.
    const R10FormState& state() const { return state_; }
    R10Data& data() { return *data_; }
    R10Report& report() { return *report_; }

protected:
    void addOwnControls(kit::ReportParameterGrid& grid) override;
    void resetOwnControls() override;
    void buildFilters() override;
    void takeOwnOptions() override;
    void openMain() override;
    const session::DataSet& mainData() const override { return data_->cds_Relatorio; }
    reportengine::Report& printedReport() override { return report_->ppRelatorio; }
    QList<reportengine::DataTable> printedRows() const override;
    QList<QPair<QString, QString>> ownStamp() const override;

private:
    R10FormState state_;
    std::unique_ptr<R10Data> data_;
    std::unique_ptr<R10Report> report_;

    void buildSituacao();
    // Rewrites key from list: destinations as text, chambers and lots as whole numbers.
    void montaFiltro(Key key, const forms::SelectionList& list, int& flag, QString& text);
    void MontaFiltroCamara();
    void MontaFiltroLote();
    void MontaFiltroProcedencia();
};

} // namespace r10
