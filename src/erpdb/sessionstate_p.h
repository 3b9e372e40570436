// What the embedded database keeps per session, as Oracle keeps it per connection.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace erpdb
{

struct NlsSettings {
    QChar decimal = u'.';
    QChar group = u',';
    QString dateFormat = QStringLiteral("DD-MON-RR");
};

struct SessionState {
    sqlite3* db = nullptr;
    QString user;       // upper case, as USER returns it
    QString role;       // enabled role, empty before SET ROLE
    double company = 0; // VORLA.PKG_VORLA.SET_EMPRESA
    NlsSettings nls;
    QDateTime statementTime; // SYSDATE of the running statement
    int internal = 0;        // > 0 while the bridge runs its own statements
    // The ERP routines' statements by SQL text: prepared at first use, kept for the life of
    // the connection and finalized when it closes.
    QHash<QByteArray, sqlite3_stmt*> routineStatements;
};

// The state of an embedded connection, or null.
SessionState* sessionState(sqlite3* db);

} // namespace erpdb
