// The schema of the embedded ERP database: one SQLite file per ERP schema, with the tables,
// view and indexes the reports read, declared with the Oracle types a real schema would have.
#pragma once

#include <QString>
#include <QStringList>

namespace erpdb
{

// The statements that create one schema file (a name of schemaNames() or systemSchemaName()),
// table and view names unqualified: the file is attached under the schema's name.
// Tables come first, then views, then indexes, so that a bulk loader can run the CREATE TABLE
// and CREATE VIEW statements, fill the tables and only then build the indexes.
// Empty for an unknown schema name.
QStringList schemaDdl(const QString& schema);

// True for a statement of schemaDdl() that creates an index.
bool isIndexStatement(const QString& statement);

} // namespace erpdb
