// A finished file put in place whole. What is written goes to a hidden temporary file in the
// target's folder (through links, to the file they name); every write is checked, and the file
// is synced to the disk before it is renamed over the target, which keeps its permissions.
// Anything short of that leaves the target as it was and no other file behind; an interrupting
// signal (in a program that installed platform::InterruptCleanup) removes the temporary file.
#pragma once

#include "platform/interruptcleanup.h"

#include <QFile>
#include <QIODevice>
#include <QString>

namespace reportengine
{

class OutputFile : public QIODevice
{
public:
    explicit OutputFile(QString target);
    ~OutputFile() override; // removes the temporary file unless committed

    // Makes the temporary file and opens this device for writing. False with errorString().
    bool open();
    // Closes this device and gives the temporary file's name to a writer that writes by name
    // (it must have written and closed the file before commit(), which then puts it in place).
    QString handOver();
    // Puts the file in place. False with errorString() when a write fell short, or syncing or
    // renaming failed; the temporary file is then removed and the target left as it was.
    bool commit();
    // Drops what was written: the target stays as it was.
    void cancel();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool flushBuffer();
    bool failed(const QString& reason);

    QString target_;    // the name given
    QString finalName_; // where the file lands: links followed
    QFile file_;        // the temporary file
    platform::RemovedOnInterrupt interrupted_;
    QByteArray buffer_;
    bool failed_ = false;
    bool handedOver_ = false;
    bool committed_ = false;
};

} // namespace reportengine
