// Small helpers to read SQLite function arguments and set results as Qt strings.
#pragma once

#include <QString>
#include <sqlite3.h>

namespace erpdb
{

inline QString argText(sqlite3_value* v)
{
    const void* p = sqlite3_value_text16(v);
    return p ? QString::fromUtf16(static_cast<const char16_t*>(p), sqlite3_value_bytes16(v) / 2)
             : QString();
}

inline bool argIsNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Oracle has no empty string: an empty result is NULL.
inline void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
    } else {
        sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
}

inline void resultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

} // namespace erpdb
