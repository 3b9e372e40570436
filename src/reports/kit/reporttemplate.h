// What both report templates hold and their handlers change alike.
#pragma once

#include "reports/kit/formstate.h"
#include "reports/kit/templateparts.h"

#include "forms/datasetsource.h"
#include "forms/reportlogo.h"

namespace reportengine
{
class DataText;
class ImageElement;
class Label;
class Shape;
} // namespace reportengine

namespace kit
{

// The main data set's source, the company's logo, the filter texts of the page header, the
// footer's printing time and the status cell of a half carcass. The template owns the elements;
// the report's builders set the pointers.
class ReportTemplate
{
protected:
    ReportTemplate(session::DataSet& main, forms::LogoSource logo);

    // At the start of a run: the logo (asked of the database once) and the destinations and lots
    // chosen.
    void showRunFilters(const FormState& state);
    // On each page: the printing time, when the line's company prints it.
    void showEmission(const FormState& state);
    // The current half carcass's status cell: red for one disqualified at slaughter.
    void paintStatus(bool disqualified);

    forms::DataSetSource ppBDEPipeline1; // the main data set
    forms::LogoSource logo_;
    reportengine::ImageElement* logoImage_ = nullptr;
    reportengine::Label* procedenciaText_ = nullptr;
    reportengine::Label* loteText_ = nullptr;
    PageFooter footer_;
    reportengine::Shape* statusCell_ = nullptr;
    reportengine::DataText* statusText_ = nullptr;
};

} // namespace kit
