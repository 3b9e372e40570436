// A thin RAII layer over the sqlite3 C API for the bulk writer and the summary of the demo
// database: one connection, prepared statements bound by position. Every failure throws
// DemoError with SQLite's message and the file's path.
#pragma once

#include "demodata/demogenerator.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace demodata::detail
{

class SqliteFile
{
public:
    // flags: sqlite3_open_v2 flags (SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE | CREATE).
    SqliteFile(const QString& path, int flags);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void exec(const QString& sql);
    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    [[noreturn]] void fail(const QString& what) const;

private:
    sqlite3* db_ = nullptr;
    QString path_;
};

class Statement
{
public:
    Statement(SqliteFile& file, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2, ... in order, runs the statement and resets it.
    template <class... Values> void insert(const Values&... values)
    {
        int index = 1;
        (bind(index++, values), ...);
        runOnce();
    }

    // Binds one value; for queries, followed by next().
    void bind(int index, std::nullptr_t);
    void bind(int index, int value);
    void bind(int index, qint64 value);
    void bind(int index, double value);
    void bind(int index, const QString& value);
    void bind(int index, const char* utf8);
    void bind(int index, const QByteArray& blob);
    template <class T> void bind(int index, const std::optional<T>& value)
    {
        if (value) {
            bind(index, *value);
        } else {
            bind(index, nullptr);
        }
    }

    // Steps a query: true while a row is there.
    bool next();
    qint64 int64(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;
    int columnCount() const;
    void reset();

private:
    void runOnce();

    SqliteFile& file_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace demodata::detail
