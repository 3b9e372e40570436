// The library's own errors. Database errors travel as erpdb::DatabaseError.
#pragma once

#include <QString>

#include <stdexcept>

namespace session
{

class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Ends a user action without any message (the search dialogs, the print guard).
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace session
