// The report forms the library can open, filled by the report modules at start-up.
#pragma once

#include <functional>
#include <map>

class QWidget;

namespace session
{
class DbConnection;
}

namespace rastrolib
{

enum class Report { R08, R10 };

class ReportRegistry
{
public:
    // Makes a new, parentless parameter form of a report on the session's connection; the
    // caller owns it.
    using Factory = std::function<QWidget*(session::DbConnection& connection)>;

    void add(Report report, Factory factory);
    bool contains(Report report) const { return factories_.count(report) > 0; }
    // A new form; throws session::Error "report not available" when none is registered.
    QWidget* create(Report report, session::DbConnection& connection) const;

private:
    std::map<Report, Factory> factories_;
};

} // namespace rastrolib
