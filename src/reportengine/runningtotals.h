// The sums and counts of a generation: which report each belongs to, when they reset, and a
// snapshot for keep-together blocks that are printed again.
#pragma once

#include <map>
#include <vector>

namespace reportengine
{

class Calc;
class Group;
class Report;

class RunningTotals
{
public:
    // Registers the sums and counts of `report` and of its sub-reports, at any depth.
    void collect(Report& report);
    // Zero for all of the report's totals (group == nullptr) or those reset by `group`.
    void reset(const Report& report, const Group* group);
    // Adds the current detail row of `report`.
    void accumulate(const Report& report);

    std::vector<double> snapshot() const;
    void restore(const std::vector<double>& values);

private:
    std::map<const Report*, std::vector<Calc*>> byReport_;
    std::vector<Calc*> all_;
};

} // namespace reportengine
