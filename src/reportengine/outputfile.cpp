#include "reportengine/outputfile.h"

#include "platform/filesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace reportengine
{

namespace
{

constexpr qsizetype kBufferSize = 64 * 1024;

// The file a name ends at: links followed, also one that names nothing yet.
QString resolveLinks(const QString& name)
{
    QFileInfo info(QFileInfo(name).absoluteFilePath());
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

} // namespace

OutputFile::OutputFile(QString target) : target_(std::move(target)) {}

OutputFile::~OutputFile()
{
    if (!committed_) {
        cancel();
    }
}

bool OutputFile::open()
{
    finalName_ = resolveLinks(target_);
    const QFileInfo final(finalName_);
    // A new file of the user's own (Qt creates it with the umask's permissions), never one that
    // exists already.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3")
                                 .arg(final.absolutePath(), final.fileName(),
                                      QString::number(QRandomGenerator::global()->generate(), 36));
        file_.setFileName(name);
        if (file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            interrupted_ = platform::RemovedOnInterrupt(name, platform::RemovedOnInterrupt::File);
            buffer_.reserve(kBufferSize);
            return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        if (file_.error() != QFileDevice::OpenError || !QFileInfo::exists(name)) {
            break;
        }
    }
    setErrorString(file_.errorString());
    return false;
}

qint64 OutputFile::writeData(const char* data, qint64 len)
{
    if (failed_) {
        return -1;
    }
    if (buffer_.size() + len > kBufferSize && !flushBuffer()) {
        return -1;
    }
    if (len >= kBufferSize) {
        buffer_.append(data, len);
        return flushBuffer() ? len : -1;
    }
    buffer_.append(data, len);
    return len;
}

bool OutputFile::flushBuffer()
{
    qint64 done = 0;
    while (done < buffer_.size()) {
        // A write the disk takes only in part is tried again for the rest, which then fails
        // with the reason (no room, say) instead of passing for complete.
        const qint64 n = file_.write(buffer_.constData() + done, buffer_.size() - done);
        if (n <= 0) {
            buffer_.clear();
            return failed(file_.errorString());
        }
        done += n;
    }
    buffer_.clear();
    return true;
}

bool OutputFile::failed(const QString& reason)
{
    if (!failed_) {
        failed_ = true;
        setErrorString(reason.isEmpty() ? QStringLiteral("a gravação falhou") : reason);
    }
    return false;
}

QString OutputFile::handOver()
{
    flushBuffer();
    file_.close();
    QIODevice::close();
    handedOver_ = true;
    return file_.fileName();
}

bool OutputFile::commit()
{
    if (handedOver_ && !file_.isOpen() && !file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        failed(file_.errorString());
    }
    if (!file_.isOpen()) {
        failed(errorString());
        cancel();
        return false;
    }
    QString reason;
    const bool written = !failed_ && flushBuffer() && platform::syncFile(file_, &reason);
    if (!written && !failed_) {
        failed(reason);
    }
    file_.close();
    QIODevice::close();
    if (written && file_.error() != QFileDevice::NoError) {
        failed(file_.errorString());
    }
    if (failed_) {
        cancel();
        return false;
    }
    // An existing target keeps its permissions; a new one has those Qt gave the file.
    if (QFileInfo::exists(finalName_)) {
        file_.setPermissions(QFile::permissions(finalName_));
    }
    if (!platform::replaceFile(file_.fileName(), finalName_, &reason)) {
        failed(reason);
        cancel();
        return false;
    }
    committed_ = true;
    interrupted_.reset();
    return true;
}

void OutputFile::cancel()
{
    buffer_.clear();
    if (isOpen()) {
        QIODevice::close();
    }
    if (!file_.fileName().isEmpty()) {
        file_.close();
        QFile::remove(file_.fileName());
    }
    interrupted_.reset();
}

} // namespace reportengine
