// What a demo database holds, in a few lines for a person.
#pragma once

#include <QString>

namespace demodata
{

// A short human summary of the demo database in folder. Throws DemoError when a schema file
// is missing or unreadable.
QString demoSummary(const QString& folder);

} // namespace demodata
