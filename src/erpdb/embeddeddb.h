// The embedded stand-in of the ERP's Oracle database: a folder of SQLite files, one per ERP
// schema, opened through the Oracle bridge so that the library's Oracle SQL runs unchanged.
#pragma once

#include "erpdb/databaseerror.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace erpdb
{

// The ERP schemas, one file NAME.db each in the database folder, attached read-only.
const QStringList& schemaNames();
// The file that holds what Oracle itself keeps (users, role, company permissions).
QString systemSchemaName();

// SERVER NAME "sqlite:<folder>" selects the embedded database.
bool isEmbeddedServer(const QString& serverName);
QString embeddedFolder(const QString& serverName);

// Every file that the embedded database in folder consists of (one per schema and the system
// file), whether or not it exists.
QStringList databaseFiles(const QString& folder);

// Opens a connection named connectionName on the database in folder and logs user in.
// Attaches every schema file read-only (a missing, empty, damaged or unreadable file is an
// error naming its path), a private
// in-memory VORLA with the key-list table, DUAL, the Oracle built-ins and the ERP routines.
// Throws DatabaseError ("ORA-01017: invalid username/password; logon denied" on a bad login).
// The caller owns the connection and removes it with QSqlDatabase::removeDatabase.
QSqlDatabase openEmbedded(const QString& connectionName, const QString& folder, const QString& user,
                          const QString& password);

// True for a connection opened by openEmbedded.
bool isEmbedded(const QSqlDatabase& db);

// Oracle SQL to the SQL that the embedded database runs. Never touches string literals,
// quoted identifiers or comments. Bind names come back in upper case (":Chave" -> ":CHAVE"),
// so bind them upper-cased. Throws DatabaseError for what Oracle would refuse.
QString translate(const QString& oracleSql);

// For a statement on the embedded connection db that failed with SQLite's code (primary or
// extended) and text detail: when a database file is damaged or cannot be read, a text that
// names the file and says so; otherwise empty.
QString damagedFileError(const QSqlDatabase& db, int code, const QString& detail);

// Call before executing each statement on an embedded connection: SYSDATE keeps one value for
// the whole statement.
void beginStatement(const QSqlDatabase& db);

// Dates travel without a time zone, as Oracle's DATE has none: a date-time is a wall-clock
// reading, held as a UTC QDateTime so that no zone's summer time (a midnight São Paulo skips)
// or skipped day (Kiritimati's 31/12/1994) can shift or void it.

// The database's text form of a date-time ("YYYY-MM-DD HH:MM:SS"), for binding: its date and
// time as they read, whatever its time spec.
QString toDbText(const QDateTime& value);
// Parses the database's text form into a wall-clock reading; invalid when the text is not of
// that form.
QDateTime fromDbText(const QString& text);

// The server clock as a wall-clock reading: the local clock plus RASTRO_SERVER_CLOCK_OFFSET
// seconds.
QDateTime serverNow();

} // namespace erpdb
