// The file operations whose calls differ between operating systems.
#pragma once

#include <QString>

class QFileDevice;

namespace platform
{

// Asks the system to put what was written to file (open for writing) on the disk. False with
// the system's reason in error when it cannot: a disk that only now finds no room for what it
// accepted, a failing device.
bool syncFile(QFileDevice& file, QString* error);

// Renames from over to in one step: to is replaced if it exists, and never missing meanwhile.
// False with the system's reason in error.
bool replaceFile(const QString& from, const QString& to, QString* error);

// Moves the folder or file from to the name to, never over something already there. False
// with the system's reason in error.
bool renameNoReplace(const QString& from, const QString& to, QString* error);

// Makes the one folder path (its parent exists). False with the system's reason in error.
bool makeFolder(const QString& path, QString* error);

// What the file system says of a path, for messages that must tell a missing file from one
// behind a folder that may not be searched.
struct PathStatus {
    enum Kind { Missing, Unreadable, Folder, File, Other };
    Kind kind = Missing;
    qint64 size = 0; // of a file
    QString reason;  // the system's, for Unreadable
};
PathStatus pathStatus(const QString& path);
// Whether this process may read the file, or read and search the folder; false with the
// system's reason.
bool canRead(const QString& path, bool folder, QString* reason);

// Whether two names reach one existing file (a link, another spelling, a hard link): the
// device and file number on Linux, the volume and file index on Windows.
bool sameExistingFile(const QString& a, const QString& b);

} // namespace platform
