// Report R08 ("ppRel"): its template (r08template.cpp) and its band handlers (r08report.cpp).
#pragma once

#include "forms/datasetsource.h"
#include "reportengine/report.h"
#include "reportengine/tabledatasource.h"
#include "reports/kit/reportname.h"
#include "reports/kit/reporttemplate.h"
#include "reports/r08/r08data.h"
#include "reports/r08/r08export.h"

#include <QImage>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace reportengine
{
class Element;
class Region;
} // namespace reportengine

namespace kit
{
struct GridColumn;
}

namespace r08
{

// The report's code and name: its form's title and its page header.
inline const kit::ReportName kReport{QStringLiteral("R08"),
                                     QStringLiteral("Mapeamento de Câmaras de Resfriamento")};

// What the band handlers read from the parameter form.
struct R08FormState : kit::FormState {
    R08Filtros filtros;
};

class R08Report : private kit::ReportTemplate
{
public:
    // state is read while the report is generated; logo gives the current company's logo.
    R08Report(R08Data& data, const R08FormState& state,
              std::function<std::optional<QImage>()> logo);
    R08Report(const R08Report&) = delete;
    R08Report& operator=(const R08Report&) = delete;

    reportengine::Report ppRel;

    // The elements whose visibility the form sets before each run.
    void setConformeParaVisible(bool visible);
    void setAssinaturaVisible(bool visible);

    // The rows the last run read, for its data files; null before the first run. Each run
    // starts a new one.
    std::shared_ptr<const R08Rows> rows() const { return rows_; }

private:
    // Each part of the template, followed by the handlers of its bands.
    void build();
    void ppRelBeforePrint();
    void buildPageHeader();
    void ppHeaderBand2BeforePrint();
    void buildChamberHeading();
    void ppGroupHeaderBand2BeforePrint();
    void buildLotGrid(reportengine::Band& heading);
    void buildHalfCarcassList();
    void ppDetailBand3BeforePrint();
    void buildConformeParaColumn(reportengine::Band& header, reportengine::Band& row,
                                 const kit::GridColumn& column);
    void ppDetailBand6BeforePrint();
    void buildLotTotal(reportengine::Report& list);
    void buildSummary();
    void ppSummaryBand4BeforePrint();
    void buildSummaryTitle(reportengine::Band& title, const std::vector<kit::GridColumn>& columns);
    void buildSummaryRow(reportengine::Band& row, const std::vector<kit::GridColumn>& columns);
    void buildSummaryTotals(reportengine::Band& end, const std::vector<kit::GridColumn>& columns,
                            double height);
    void ppSummaryBand5BeforePrint();
    void buildLegends(reportengine::Band& end, double top);
    void buildSignatures(reportengine::Band& end);

    R08Data& data_;
    const R08FormState& state_;
    QString loadedList_;         // the list whose half carcasses cds_classificado holds
    QSet<QString> printedLists_; // lists printed for the current chamber
    // The current chamber heading's total of halves and its lots, over all its lists.
    reportengine::TableDataSource totalCamara_{{QStringLiteral("TOTAL_CAMARA")}};
    reportengine::TableDataSource lotesCamara_{{QStringLiteral("LOTE")}};
    bool conformePara_ = true;
    std::shared_ptr<R08Rows> rows_;

    forms::DataSetSource ppBDEPipeline2;
    forms::DataSetSource ppBDEPipeline3;
    forms::DataSetSource ppBDEPipeline4;
    forms::DataSetSource ppBDEPipeline6;
    forms::DataSetSource ppResumoConformePara;

    // The elements the handlers and the form change; the template owns them.
    reportengine::Band* ppDetailBand3 = nullptr;
    reportengine::Region* ppRegionAssinatura = nullptr;
    // What "Exibir Conforme Para" shows or hides: its columns, totals and legend.
    QList<reportengine::Element*> conformeParaParts_;
};

} // namespace r08
