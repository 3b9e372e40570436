// TF_RMapaRegistroPHV6: the parameter form of report R10, "R10 - Registro de pH em Meias
// Carcaças".
#pragma once

#include "reports/kit/reportformof.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10keys.h"
#include "reports/r10/r10report.h"

#include <memory>

class QButtonGroup;
class QGroupBox;

namespace r10
{

using R10FormBase = kit::ReportFormOf<R10Data, R10FormState, R10Report, &R10Report::ppRelatorio>;

class TF_RMapaRegistroPHV6 : public R10FormBase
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

protected:
    void addOwnControls(kit::ReportParameterGrid& grid) override;
    void resetOwnControls() override;
    void buildFilters() override;
    void takeOwnOptions() override;
    QList<QPair<QString, QString>> ownStamp() const override;

private:
    void buildSituacao();
    // Rewrites key from list: destinations as text, chambers and lots as whole numbers.
    void montaFiltro(Key key, const forms::SelectionList& list, int& flag, QString& text);
    void MontaFiltroCamara();
    void MontaFiltroLote();
    void MontaFiltroProcedencia();
};

} // namespace r10
