// TF_RMapeamentoCamaraResfriamentoV6: the parameter form of report R08, "R08 - Mapeamento de
// Câmaras de Resfriamento".
#pragma once

#include "reports/kit/reportformof.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08keys.h"
#include "reports/r08/r08report.h"

#include <memory>

class QCheckBox;

namespace r08
{

using R08FormBase = kit::ReportFormOf<R08Data, R08FormState, R08Report, &R08Report::ppRel>;

class TF_RMapeamentoCamaraResfriamentoV6 : public R08FormBase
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

protected:
    void addOwnControls(kit::ReportParameterGrid& grid) override;
    void buildFilters() override;
    void takeOwnOptions() override;
    QList<QPair<QString, QString>> ownStamp() const override;

private:
    void MontaFiltroProcedencia();
    void MontaFiltroLote();
};

} // namespace r08
