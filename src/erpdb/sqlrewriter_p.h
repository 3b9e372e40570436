// Rewrites Oracle SQL into SQL that the embedded database runs with Oracle's answers.
#pragma once

#include "erpdb/sqltree_p.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace erpdb::detail
{

// SET ROLE r IDENTIFIED BY p -> a checked role switch. The password never reaches an error.
QString setRoleCall(const std::vector<SqlToken>& tokens);

// BEGIN proc; END;  /  BEGIN proc(:p); END;  ->  SELECT proc(:p) FROM DUAL, for a registered
// routine.
std::vector<SqlToken> anonymousBlockCall(std::vector<SqlToken> tokens, const QStringList& routines);

// The statement's text with routines called by their flat names, SYSDATE and USER as
// functions, concatenation that skips NULLs, real division, Oracle's NULL placement in ORDER
// BY, DECODE as CASE and NVL with its type hint; expectedSize reserves the text.
QString rewriteForSqlite(const Seq& statement, const QStringList& routines, qsizetype expectedSize);

} // namespace erpdb::detail
