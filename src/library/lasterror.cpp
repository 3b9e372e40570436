/*
 * Keeps one NUL-terminated UTF-8 text per thread; the pointer handed out stays the same, and its
 * contents change with the next set or clear on that thread.
 */
#include "library/lasterror.h"

#include <QByteArray>

#include <cstring>

namespace rastrolib
{
namespace
{

constexpr int kCapacity = 4096;
thread_local char buffer[kCapacity];

} // namespace

void setLastError(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() >= kCapacity) {
        // At most 4095 bytes fit beside the terminator.
        qsizetype cut = kCapacity - 1;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
            --cut; // do not split a UTF-8 sequence
        }
        utf8.truncate(cut);
    }
    std::memcpy(buffer, utf8.constData(), size_t(utf8.size()));
    buffer[utf8.size()] = '\0';
}

void clearLastError()
{
    buffer[0] = '\0';
}

const char* lastError()
{
    return buffer;
}

} // namespace rastrolib
