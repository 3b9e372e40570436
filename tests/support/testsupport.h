// Small helpers shared by the test suites.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Folder of the source tree and of the build tree, for fixtures and built tools.
QString sourcePath(const QString& relative);
QString buildPath(const QString& relative);

// Reads a whole file as UTF-8; empty when it cannot be read.
QString readText(const QString& path);

} // namespace testsupport
