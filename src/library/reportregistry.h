// The report forms the library can open, filled by the report modules at start-up.
#pragma once

#include <functional>
#include <map>

class QWidget;

namespace rastrolib
{

enum class Report { R08, R10 };

class ReportRegistry
{
public:
    // Makes a new, parentless parameter form of a report; the caller owns it.
    using Factory = std::function<QWidget*()>;

    void add(Report report, Factory factory);
    bool contains(Report report) const { return factories_.count(report) > 0; }
    // A new form; throws session::Error "report not available" when none is registered.
    QWidget* create(Report report) const;

private:
    std::map<Report, Factory> factories_;
};

} // namespace rastrolib
