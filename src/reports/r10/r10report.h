// The template of report R10 ("ppRelatorio"), its sub-reports and their band handlers.
#pragma once

#include "forms/datasetsource.h"
#include "forms/reportlogo.h"
#include "reportengine/report.h"
#include "reports/kit/reportname.h"
#include "reports/kit/reporttemplate.h"
#include "reports/r10/r10data.h"
#include "reports/r10/r10export.h"

#include <memory>

namespace reportengine
{
class Label;
class SubReport;
} // namespace reportengine

namespace r10
{

// The report's code and name: its form's title and its page header.
inline const kit::ReportName kReport{QStringLiteral("R10"),
                                     QStringLiteral("Registro de pH em Meias Carcaças")};

// What the band handlers read from the parameter form.
struct R10FormState : kit::FormState {
    R10Filtros filtros;
    // The chamber list's text in the page header.
    QString listaCamaraFiltro;
};

class R10Report : private kit::ReportTemplate
{
public:
    // The handlers read data and state while the report is generated; logo is asked once.
    R10Report(R10Data& data, const R10FormState& state, forms::LogoSource logo);
    R10Report(const R10Report&) = delete;
    R10Report& operator=(const R10Report&) = delete;

    reportengine::Report ppRelatorio;

    // The rows the last run read, for its data files; null before the first run. Each run
    // starts a new one.
    std::shared_ptr<const R10Rows> rows() const { return rows_; }

private:
    // Each part of the template, followed by the handlers of its bands.
    void build();
    void ppRelatorioBeforePrint();
    void buildPageHeader();
    void ppHeaderBand1BeforePrint();
    void buildOpeningHeader();
    void ppGroupHeaderBand1BeforePrint();
    void buildLotGrid(reportengine::Band& header);
    void buildHalfCarcassList();
    void ppDetailBand1BeforePrint();
    void ppDetailBand5BeforePrint();
    void buildTotals();
    void ppSummaryBand2BeforePrint();
    std::unique_ptr<reportengine::Report> buildLegend();
    void buildSummary();
    void ppSummaryBand1BeforePrint();
    // Keys 5 and 6 of the run, once.
    void buildLegendKeys();
    void buildPageFooter();

    R10Data& data_;
    const R10FormState& state_;
    std::shared_ptr<R10Rows> rows_;
    bool legendKeysBuilt_ = false;
    // The elements the handlers change.
    reportengine::Label* ppLblCamara = nullptr;
    reportengine::SubReport* ppSubReport5 = nullptr;

    forms::DataSetSource ppBDEPipeline2;
    forms::DataSetSource ppBDEPipeline3;
    forms::DataSetSource ppBDEPipeline4;
    forms::DataSetSource ppBDEPipeline5;
    forms::DataSetSource ppBDEPipeline6;
};

} // namespace r10
