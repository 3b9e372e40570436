// Where a report's file may be written. A file is written through a temporary file in its
// folder and renamed over the target, so a target that is a folder, a device or a FIFO, or a
// file the run reads (the settings, the database), would be destroyed or replaced: such a
// target is refused before any work, by the preview's "Salvar" and "Exportar" as by
// rastro-report.
#pragma once

#include <QString>
#include <QStringList>

namespace forms
{

// Why a target is refused; Accepted when it is not.
enum class OutputRefusal {
    Accepted,
    NoFileName,        // the path ends in a folder separator
    Folder,            // the path is a folder
    NotRegularFile,    // a device, a FIFO or a socket
    InputOfRun,        // the path is (another name of) one of the run's inputs
    NotWritable,       // an existing file that cannot be written
    DanglingLink,      // a link to nothing
    FolderNotWritable, // the folder the file goes in is missing or cannot be written
};

struct OutputCheck {
    OutputRefusal refusal = OutputRefusal::Accepted;
    QString input;  // InputOfRun: the input, as it was named
    QString folder; // FolderNotWritable: the folder, absolute
    bool accepted() const { return refusal == OutputRefusal::Accepted; }
};

// Whether path may be written by a run that reads inputs. Files are compared by device and
// inode, so another name for the same file (relative, through a link, a hard link) is caught.
OutputCheck checkOutputPath(const QString& path, const QStringList& inputs);

// True when a and b name one file: one path, or two names (links) of one existing file. Two
// outputs of one run in one file would leave only the last one written.
bool sameOutputFile(const QString& a, const QString& b);

// What the preview tells its user of a refusal of path (Portuguese).
QString outputRefusalText(const OutputCheck& check, const QString& path);

} // namespace forms
