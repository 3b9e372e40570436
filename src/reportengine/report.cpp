/*
 * Builds up a report's bands and groups and finds elements in them by name. Bands are created on
 * first request and held by kind, while groups keep the order they were added in. The search goes
 * through bands, then groups, and calls itself for the reports nested in sub-report elements.
 * SubReport's constructor and destructor are here too, because its owning pointer needs the full
 * Report type.
 */
#include "reportengine/report.h"

#include "reportengine/subreport.h"

namespace reportengine
{

SubReport::SubReport(QString name, QRectF rectMm, std::unique_ptr<Report> child)
    : Element(ElementKind::SubReport, std::move(name), rectMm), child_(std::move(child))
{
}

SubReport::~SubReport() = default;

Report::Report(QString name) : name(std::move(name)) {}

Report::~Report() = default;

Band& Report::band(BandKind kind, double heightMm)
{
    // The lookup adds an empty slot for a new kind. The height counts only then: a later call with
    // another height returns the existing band unchanged.
    auto& slot = bands_[kind];
    if (!slot) {
        slot = std::make_unique<Band>(kind, heightMm);
    }
    return *slot;
}

Band* Report::bandIfAny(BandKind kind) const
{
    auto it = bands_.find(kind);
    return it == bands_.end() ? nullptr : it->second.get();
}

// The pointers stay owned by the report. Bands of nested sub-reports are not included.
std::vector<Band*> Report::allBands() const
{
    std::vector<Band*> out;
    for (const auto& [kind, band] : bands_) {
        out.push_back(band.get());
    }
    for (const auto& g : groups) {
        out.push_back(&g->header);
        out.push_back(&g->footer);
    }
    return out;
}

Group& Report::addGroup(QString name, DataSource* source, QString field)
{
    groups.push_back(std::make_unique<Group>(std::move(name), source, std::move(field)));
    // Groups are held by pointer, so this reference stays valid when more are added.
    return *groups.back();
}

static Element* findInBand(const Band& band, const QString& name)
{
    // The band's own elements win over elements of the same name in a sub-report.
    if (Element* e = band.find(name)) {
        return e;
    }
    for (const auto& e : band.elements) {
        if (e->kind() == ElementKind::SubReport) {
            if (Element* inner = static_cast<SubReport*>(e.get())->report().find(name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

Element* Report::find(const QString& name) const
{
    for (const auto& [kind, band] : bands_) {
        if (Element* e = findInBand(*band, name)) {
            return e;
        }
    }
    for (const auto& g : groups) {
        if (Element* e = findInBand(g->header, name)) {
            return e;
        }
        if (Element* e = findInBand(g->footer, name)) {
            return e;
        }
    }
    return nullptr;
}

} // namespace reportengine
