// Reads a finished workbook back. libxlsxwriter writes each sheet to a temporary file of the
// system's and does not check those writes, so on a full disk it zips what fitted and reports
// success: the file is whole, its sheets are cut off.
#pragma once

#include <QString>

namespace reportengine
{

// True when the workbook at path is a complete zip whose every part inflates to the size and
// checksum its directory gives and whose XML parts end with their root element closed. False
// with the reason in error otherwise.
bool workbookComplete(const QString& path, QString* error);

} // namespace reportengine
