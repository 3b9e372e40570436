/*
 * Keeps the running values in the Calc elements themselves and holds only lists of them: one per
 * report for resetting and adding, and a flat one for snapshots. collect must run first, since the
 * other steps see only what it registered.
 */
#include "reportengine/runningtotals.h"

#include "reportengine/calc.h"
#include "reportengine/datasource.h"
#include "reportengine/region.h"
#include "reportengine/report.h"
#include "reportengine/subreport.h"

namespace reportengine
{

namespace
{

// Goes down into regions but not into sub-reports, whose totals collect registers under their own
// report.
void collectIn(const std::vector<std::unique_ptr<Element>>& elements, std::vector<Calc*>& out)
{
    for (const auto& e : elements) {
        if (e->kind() == ElementKind::Calc) {
            out.push_back(static_cast<Calc*>(e.get()));
        } else if (e->kind() == ElementKind::Region) {
            collectIn(static_cast<Region*>(e.get())->elements, out);
        }
    }
}

} // namespace

void RunningTotals::collect(Report& report)
{
    // A report reached twice is registered once; otherwise its totals would appear twice in the
    // snapshot list.
    if (byReport_.count(&report)) {
        return;
    }
    std::vector<Calc*>& list = byReport_[&report];
    for (Band* band : report.allBands()) {
        collectIn(band->elements, list);
    }
    all_.insert(all_.end(), list.begin(), list.end());
    for (Band* band : report.allBands()) {
        for (const auto& e : band->elements) {
            if (e->kind() == ElementKind::SubReport) {
                collect(static_cast<SubReport*>(e.get())->report());
            }
        }
    }
}

void RunningTotals::reset(const Report& report, const Group* group)
{
    auto it = byReport_.find(&report);
    if (it == byReport_.end()) {
        return;
    }
    for (Calc* c : it->second) {
        if (!group || c->resetGroup == group) {
            c->value = 0;
        }
    }
}

void RunningTotals::accumulate(const Report& report)
{
    auto it = byReport_.find(&report);
    if (it == byReport_.end()) {
        return;
    }
    for (Calc* c : it->second) {
        if (c->calcKind == CalcKind::Count) {
            // A count needs no source and adds one per row; the others add the field's value,
            // where text that is not a number adds 0.
            c->value += 1;
        } else if (c->source) {
            c->value += c->source->value(c->field).toDouble();
        }
    }
}

std::vector<double> RunningTotals::snapshot() const
{
    std::vector<double> values;
    values.reserve(all_.size());
    for (const Calc* c : all_) {
        values.push_back(c->value);
    }
    return values;
}

void RunningTotals::restore(const std::vector<double>& values)
{
    // Values are matched by position, so no report may be collected between the snapshot and the
    // restore.
    for (size_t i = 0; i < values.size() && i < all_.size(); ++i) {
        all_[i]->value = values[i];
    }
}

} // namespace reportengine
