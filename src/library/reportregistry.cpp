/*
 * Maps each report to the factory that makes its form.
 */
#include "library/reportregistry.h"

#include "session/error.h"

#include <QWidget>

namespace rastrolib
{

void ReportRegistry::add(Report report, Factory factory)
{
    // Adding a report again replaces its factory.
    factories_[report] = std::move(factory);
}

QWidget* ReportRegistry::create(Report report, session::DbConnection& connection) const
{
    // find() leaves the map unchanged for an unknown report.
    const auto it = factories_.find(report);
    if (it == factories_.end()) {
        throw session::Error(QStringLiteral("relatório não disponível"));
    }
    return it->second(connection);
}

} // namespace rastrolib
