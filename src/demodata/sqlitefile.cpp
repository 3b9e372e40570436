/*
 * Opens one SQLite connection and runs prepared statements on it, raising DemoError when opening,
 * preparing or stepping fails. A SqliteFile has to outlive its Statements, which keep a reference
 * to it for error texts and finalise on its connection. Writes go through insert(), which binds,
 * steps once and resets; reads bind, call next() until it returns false, fetch columns after each
 * true, and need reset() before another run with new values.
 */
#include "demodata/sqlitefile_p.h"

#include <sqlite3.h>

namespace demodata::detail
{

SqliteFile::SqliteFile(const QString& path, int flags) : path_(path)
{
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        // A throwing constructor never reaches the destructor, so the handle SQLite may return
        // even on failure is closed here, after its message was copied.
        sqlite3_close(db_);
        db_ = nullptr;
        throw DemoError(QStringLiteral("cannot open %1: %2").arg(path, message).toStdString());
    }
    // Results now carry the detailed code, such as 2067 for a unique constraint instead of plain
    // 19.
    sqlite3_extended_result_codes(db_, 1);
}

SqliteFile::~SqliteFile()
{
    // Statements are finalised by their own destructors before the file goes.
    sqlite3_close(db_);
}

void SqliteFile::fail(const QString& what) const
{
    throw DemoError(QStringLiteral("%1: %2: %3")
                        .arg(path_, what, QString::fromUtf8(sqlite3_errmsg(db_)))
                        .toStdString());
}

void SqliteFile::exec(const QString& sql)
{
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(sql.left(60).simplified());
    }
}

Statement::Statement(SqliteFile& file, const QString& sql) : file_(file)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(file.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        file.fail(sql.left(60).simplified());
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, std::nullptr_t)
{
    sqlite3_bind_null(stmt_, index);
}

void Statement::bind(int index, int value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind(int index, double value)
{
    sqlite3_bind_double(stmt_, index, value);
}

void Statement::bind(int index, const QString& value)
{
    // A null QString becomes SQL NULL, while an empty one is stored as empty text.
    if (value.isNull()) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 dies when this function returns.
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, const char* utf8)
{
    if (!utf8) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    sqlite3_bind_text(stmt_, index, utf8, -1, SQLITE_TRANSIENT);
}

void Statement::bind(int index, const QByteArray& blob)
{
    if (blob.isNull()) {
        sqlite3_bind_null(stmt_, index);
        return;
    }
    sqlite3_bind_blob(stmt_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
}

void Statement::runOnce()
{
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        file_.fail(QString::fromUtf8(sqlite3_sql(stmt_)).left(60).simplified());
    }
    reset();
}

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        file_.fail(QString::fromUtf8(sqlite3_sql(stmt_)).left(60).simplified());
    }
    return false;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after sqlite3_column_text, so it counts the UTF-8 bytes.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)) : QString();
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps bound values; clearing them turns any parameter left unbound next time
    // into NULL.
    sqlite3_clear_bindings(stmt_);
}

} // namespace demodata::detail
