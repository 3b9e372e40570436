// What Oracle refuses and SQLite would run: refused here too, with Oracle's error, so that
// statements that would fail in production fail in the tests.
#pragma once

#include "erpdb/sqltree_p.h"

namespace erpdb::detail
{

// Throws DatabaseError for an outer join in the (+) notation, LIMIT or OFFSET, a SELECT
// without FROM, AS before a table alias, or an ON that names a comma-joined table.
void checkOracleRefusals(const Seq& statement);

} // namespace erpdb::detail
