#pragma once

#include "reportengine/element.h"

#include <memory>

namespace reportengine
{

class Report;

// A child report printed inside its host band from the first row of its data set each time
// the band prints. Its columns are measured from the element's left edge.
class SubReport : public Element
{
public:
    SubReport(QString name, QRectF rectMm, std::unique_ptr<Report> child);
    ~SubReport() override;

    Report& report() { return *child_; }
    const Report& report() const { return *child_; }

    // Printed as one block in one column where it fits.
    bool keepTogether = false;

private:
    std::unique_ptr<Report> child_;
};

} // namespace reportengine
