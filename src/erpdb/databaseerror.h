// The error of a database, the embedded one's or Oracle's, as the bridge and the session both
// throw it: the text the user sees and the database's own error code, by which callers tell a
// row the database refused from a database that failed.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace erpdb
{

class DatabaseError : public std::runtime_error
{
public:
    // The numbering the code follows.
    enum class Codes {
        None,   // no code: a failure found before the database ran anything
        Oracle, // Oracle's error number, NNNNN of ORA-NNNNN (the bridge's refusals too)
        Sqlite, // SQLite's extended result code, for what the embedded files say themselves
    };

    explicit DatabaseError(const QString& message, Codes codes = Codes::None, int code = 0)
        : std::runtime_error(message.toStdString()), codes_(codes), code_(code)
    {
    }
    explicit DatabaseError(const std::string& message)
        : DatabaseError(QString::fromStdString(message))
    {
    }
    explicit DatabaseError(const char* message) : DatabaseError(QString::fromUtf8(message)) {}

    // An error of Oracle's numbering: DatabaseError::oracle(1017, "ORA-01017: ...").
    static DatabaseError oracle(int number, const QString& message)
    {
        return DatabaseError(message, Codes::Oracle, number);
    }

    Codes codes() const { return codes_; }
    int code() const { return code_; }

    // The same error with another text (the same text with its secrets taken out, say).
    DatabaseError withMessage(const QString& message) const
    {
        return DatabaseError(message, codes_, code_);
    }

    // True when the database refused the values of the row a statement wrote (a constraint,
    // a trigger's refusal, a value too large for its column or not a number) and would take
    // another row: the statement and the database are sound. False for every other failure,
    // a lost connection or a damaged file among them.
    bool refusedRow() const;

private:
    Codes codes_;
    int code_;
};

inline bool DatabaseError::refusedRow() const
{
    switch (codes_) {
    case Codes::Oracle:
        switch (code_) {
        case 1:     // unique constraint violated
        case 1400:  // cannot insert NULL
        case 1401:  // inserted value too large for column
        case 1407:  // cannot update to NULL
        case 1438:  // value larger than specified precision
        case 1722:  // invalid number
        case 2290:  // check constraint violated
        case 2291:  // parent key not found
        case 12899: // value too large for column
            return true;
        default:
            return code_ >= 20000 && code_ <= 20999; // a trigger's raise_application_error
        }
    case Codes::Sqlite:
        switch (code_ & 0xff) { // the primary code of an extended one
        case 18:                // SQLITE_TOOBIG
        case 19:                // SQLITE_CONSTRAINT, a trigger's RAISE among them
        case 20:                // SQLITE_MISMATCH
            return true;
        default:
            return false;
        }
    case Codes::None:
        return false;
    }
    return false;
}

} // namespace erpdb
