/*
 * Decides whether a report may be written to a path and puts a refusal into words. checkOutputPath
 * asks its questions in a fixed order and returns at the first failure, filling in the input or
 * the folder that the message needs later. outputRefusalText turns that result into a sentence,
 * and sameOutputFile compares two targets with each other. The functions keep no state, so an
 * answer holds for the disk as it was at the call.
 */
#include "forms/outputpaths.h"

#include "platform/filesystem.h"

#include <QDir>
#include <QFileInfo>

namespace forms
{

namespace
{

// canonicalFilePath gives an empty string for a file that does not exist; without the isEmpty test
// two unresolvable paths would count as the same file.
bool isInput(const QString& input, const QFileInfo& out)
{
    const QString real = QFileInfo(input).canonicalFilePath();
    return platform::sameExistingFile(input, out.filePath()) ||
           (!real.isEmpty() && real == out.canonicalFilePath());
}

OutputCheck refused(OutputRefusal refusal)
{
    OutputCheck check;
    check.refusal = refusal;
    return check;
}

// Where an output lands: its folder (which exists by now) resolved through links, and its name.
QString landingPath(const QString& file)
{
    // Links are resolved for the folder alone, because the file may not exist yet and would then
    // resolve to nothing. With /tmp/out linking to /data, /tmp/out/r.pdf gives /data/r.pdf.
    const QFileInfo info(file);
    return QFileInfo(info.absolutePath()).canonicalFilePath() + u'/' + info.fileName();
}

} // namespace

OutputCheck checkOutputPath(const QString& path, const QStringList& inputs)
{
    const QFileInfo out(path);
    if (out.fileName().isEmpty()) {
        return refused(OutputRefusal::NoFileName);
    }
    // exists() follows links, so a link to nothing lands in the else branch, where isSymLink tells
    // it from a plain new file.
    if (out.exists()) {
        if (out.isDir()) {
            return refused(OutputRefusal::Folder);
        }
        if (!out.isFile()) {
            return refused(OutputRefusal::NotRegularFile);
        }
        // Tested before the write permission, so a read-only input is reported as an input and not
        // as unwritable.
        for (const QString& input : inputs) {
            if (isInput(input, out)) {
                OutputCheck check = refused(OutputRefusal::InputOfRun);
                check.input = input;
                return check;
            }
        }
        if (!out.isWritable()) {
            return refused(OutputRefusal::NotWritable);
        }
    } else if (out.isSymLink()) {
        return refused(OutputRefusal::DanglingLink);
    }
    const QFileInfo folder(out.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        OutputCheck check = refused(OutputRefusal::FolderNotWritable);
        check.folder = folder.filePath();
        return check;
    }
    return {};
}

bool sameOutputFile(const QString& a, const QString& b)
{
    if (landingPath(a) == landingPath(b)) {
        return true;
    }
    return platform::sameExistingFile(a, b);
}

QString outputRefusalText(const OutputCheck& check, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (check.refusal) {
    case OutputRefusal::Accepted:
        break;
    case OutputRefusal::NoFileName:
        return QStringLiteral("%1 não dá o nome de um arquivo.").arg(shown);
    case OutputRefusal::Folder:
        return QStringLiteral("%1 é uma pasta; escolha um arquivo.").arg(shown);
    case OutputRefusal::NotRegularFile:
        return QStringLiteral("%1 não é um arquivo comum (um dispositivo, um FIFO ou um "
                              "socket); foi deixado como está.")
            .arg(shown);
    case OutputRefusal::InputOfRun:
        // absoluteFilePath leaves links alone: equal names mean the user chose the input itself,
        // different ones that the message must also say which input it is.
        if (QFileInfo(check.input).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
            return QStringLiteral("%1 é um arquivo que o relatório lê; foi deixado como está.")
                .arg(shown);
        }
        return QStringLiteral("%1 é %2, um arquivo que o relatório lê; foi deixado como está.")
            .arg(shown, QDir::toNativeSeparators(check.input));
    case OutputRefusal::NotWritable:
        return QStringLiteral("Não é possível gravar %1.").arg(shown);
    case OutputRefusal::DanglingLink:
        return QStringLiteral("%1 é um atalho para nada; foi deixado como está.").arg(shown);
    case OutputRefusal::FolderNotWritable:
        return QStringLiteral("Não é possível gravar %1: a pasta %2 não existe ou não pode ser "
                              "gravada.")
            .arg(shown, QDir::toNativeSeparators(check.folder));
    }
    return {};
}

} // namespace forms
