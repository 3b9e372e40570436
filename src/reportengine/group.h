#pragma once

#include "reportengine/band.h"

#include <QString>

#include <functional>

namespace reportengine
{

class DataSource;

// Rows with the same value of a field form a group with a header before and a footer after
// them; the footer prints while the group's last row is current.
class Group
{
public:
    Group(QString name, DataSource* source, QString field)
        : name(std::move(name)), source(source), field(std::move(field)),
          header(BandKind::GroupHeader, 0), footer(BandKind::GroupFooter, 0)
    {
    }
    QString name;
    DataSource* source;
    QString field;
    bool newPage = false;
    bool keepTogether = false; // the group's rows stay in one column where they fit
    bool outline = true;  // a node of the preview's outline per group (when the report has one)
    QString outlineField; // the field that names the outline node; empty: the break field
    // Names the outline node as the group's heading reads, from the group's first row (when
    // set, instead of outlineField).
    std::function<QString()> outlineText;
    Band header;
    Band footer;
};

} // namespace reportengine
