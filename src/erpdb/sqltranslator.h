// Rewrites Oracle SQL into the SQL the embedded database runs, keeping Oracle's answers
// (NULL in concatenation, real division, NULLS LAST, DECODE) and refusing what Oracle refuses.
#pragma once

#include <QString>
#include <QStringList>

namespace erpdb
{

// Flat SQLite function name of a dotted ERP routine: VORLA.PKG_VORLA.GET_EMPRESA ->
// VORLA__PKG_VORLA__GET_EMPRESA.
QString flatRoutineName(const QString& dottedName);

// Translates one statement; routines lists the dotted names (upper case) of the registered ERP
// routines. Throws DatabaseError with an Oracle-like message.
QString translateOracleSql(const QString& sql, const QStringList& routines);

} // namespace erpdb
