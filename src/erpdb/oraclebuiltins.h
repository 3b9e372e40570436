// Oracle built-in functions with Oracle's answers, registered on each embedded connection.
#pragma once

#include "sessionstate_p.h"

#include <QString>
#include <QVariant>

struct sqlite3;

namespace erpdb
{

// A number as Oracle writes it in text: shortest form, no trailing zeros, no leading zero
// below 1, the session's decimal character (5.8 -> "5,8", 0.5 -> ",5").
QString oracleNumberText(double value, const NlsSettings& nls);
QString oracleNumberText(qint64 value);

// TO_CHAR(number, format) for the number format models 0, 9, D, G, FM.
// A number that does not fit gives '#' over the format's width plus the sign position.
QString oracleFormatNumber(double value, const QString& format, const NlsSettings& nls);

// TO_CHAR(date, format) and TO_DATE(text, format) for DD, MM, MON, YYYY, YY, RR, HH24, HH,
// MI, SS and punctuation. toDate throws DatabaseError when text does not match.
QString oracleFormatDate(const QDateTime& value, const QString& format);
QDateTime oracleParseDate(const QString& text, const QString& format);

// Lower-case hex SHA-256 of the UTF-8 bytes of salt followed by password.
QString hashPassword(const QString& salt, const QString& password);

// Registers the built-ins on db; state is the connection's session.
void registerOracleBuiltins(sqlite3* db, SessionState* state);

} // namespace erpdb
