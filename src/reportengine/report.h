// A report template built in code: page set-up, bands, groups, columns and handlers. The same
// class serves as the child report of a sub-report.
#pragma once

#include "reportengine/band.h"
#include "reportengine/group.h"
#include "reportengine/pagesetup.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace reportengine
{

class DataSource;

struct ColumnSpec {
    double left;  // mm from the sub-report's left edge (main report: from the left margin)
    double width; // mm
};

enum class ColumnFlow { DownThenAcross, AcrossThenDown };

struct PreviewOptions {
    bool thumbnails = false;
    bool outline = false;
    bool textSearch = false;
};

class Report
{
public:
    explicit Report(QString name = {});
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    // The band of that kind, created on first use with the given design height (mm).
    Band& band(BandKind kind, double heightMm = 0);
    Band* bandIfAny(BandKind kind) const;
    // Every band of this report, group bands included (not those of sub-reports).
    std::vector<Band*> allBands() const;
    Group& addGroup(QString name, DataSource* source, QString field);
    // Element by name anywhere in the template, sub-reports included; nullptr if none.
    Element* find(const QString& name) const;
    template <class T> T* findAs(const QString& name) const { return dynamic_cast<T*>(find(name)); }

    QString name;
    PageSetup page;
    DataSource* data = nullptr;
    std::vector<std::unique_ptr<Group>> groups;
    std::vector<ColumnSpec> columns; // empty: one column over the printable width
    ColumnFlow columnFlow = ColumnFlow::DownThenAcross;
    int maxRecordsPerPage = 0; // 0: no limit
    // A sub-report whose data set is empty prints nothing unless this is set.
    bool printWhenEmpty = false;
    // Runs once at the start of every generation (main report) or of every occurrence.
    std::function<void()> beforePrint;
    PreviewOptions preview;
    QString documentName = QStringLiteral("Report");

private:
    std::map<BandKind, std::unique_ptr<Band>> bands_;
};

} // namespace reportengine
