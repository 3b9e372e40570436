// The demo generator's two file-system steps that the operating systems spell differently.
// Each returns an empty text on success, or why it failed.
#pragma once

#include <QString>

namespace erpdb::detail
{

// Moves the folder or file from to the name to, never over something already there.
QString renameNoReplace(const QString& from, const QString& to);
// Makes the one folder path (its parent exists).
QString makeFolder(const QString& path);

} // namespace erpdb::detail
