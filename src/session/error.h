// The library's errors, by kind: what failed decides how a tool or a host reacts, never the
// wording of the message.
#pragma once

#include "erpdb/databaseerror.h"

#include <QString>

#include <stdexcept>

namespace session
{

// A failure of the library's own (a missing session, a file that cannot be written, ...).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The database refused a statement, a login or the session set-up, or the connection failed.
// The text is the database's own (secrets redacted), the code the database's. One type with
// the embedded database's, so that what the bridge throws reaches callers as it is.
using erpdb::DatabaseError;

// Settings that cannot work whatever the database says: an empty SERVER NAME, a server that
// no installed driver can reach, a missing or malformed role password.
class SettingsError : public Error
{
public:
    using Error::Error;
};

// A text the user typed that is not the number it must be ("'x' is not a valid integer value").
class ConversionError : public Error
{
public:
    using Error::Error;
};

// A finished report that could not be written to its destination (a full disk, a lost
// printer).
class OutputError : public Error
{
public:
    using Error::Error;
};

// Ends a user action without any message (the search dialogs, the print guard).
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace session
