// Reopening a report data set with new parameter values.
#pragma once

#include "session/dataset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace session
{

using Params = QList<QPair<QString, QVariant>>;

// Reopens a data set the way every report data set is reopened: close, parameters by name,
// open. Throws what DataSet::setParam and DataSet::open throw.
void reopen(DataSet& dataSet, const Params& params);

} // namespace session
