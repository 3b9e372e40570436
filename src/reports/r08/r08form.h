// TF_RMapeamentoCamaraResfriamentoV6: the parameter form of report R08, "R08 - Mapeamento de
// Câmaras de Resfriamento".
#pragma once

#include "reports/kit/reportform.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08keys.h"
#include "reports/r08/r08report.h"

#include <memory>

class QCheckBox;

namespace r08
{

class TF_RMapeamentoCamaraResfriamentoV6 : public kit::ReportForm
{
    Q_OBJECT
public:
    // The form's queries and key lists run on connection, which must outlive the form.
    explicit TF_RMapeamentoCamaraResfriamentoV6(session::DbConnection& connection,
                                                QWidget* parent = nullptr);
    ~TF_RMapeamentoCamaraResfriamentoV6() override;

    QCheckBox* chkExibirConformePara;
    QCheckBox* chkExibirAssinatura;

    // The check boxes as --conforme-para and --assinaturas ask.
    void setOwnOptions(const reportrun::Options& options) override;

    // Read by the band handlers; exposed for tests.
    const R08FormState& state() const { return state_; }
    R08Data& data() { return *data_; }
    R08Report& report() { return *report_; }

protected:
    void addOwnControls(kit::ReportParameterGrid& grid) override;
    void buildFilters() override;
    void takeOwnOptions() override;
    void openMain() override;
    const session::DataSet& mainData() const override { return data_->cds_Relatorio; }
    reportengine::Report& printedReport() override { return report_->ppRel; }
    QList<reportengine::DataTable> printedRows() const override;
    QList<QPair<QString, QString>> ownStamp() const override;

private:
    void MontaFiltroProcedencia();
    void MontaFiltroLote();

    std::unique_ptr<R08Data> data_;
    R08FormState state_;
    std::unique_ptr<R08Report> report_;
};

} // namespace r08
