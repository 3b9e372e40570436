// The session's database connection: Oracle through QOCI, or the embedded ERP database when
// the server name is "sqlite:<folder>".
#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace session
{

class DbConnection : public QObject
{
    Q_OBJECT
public:
    // connectionName must be unique in the process (it names the QSqlDatabase connection).
    explicit DbConnection(const QString& connectionName, QObject* parent = nullptr);
    ~DbConnection() override;

    void setDatabase(const QString& serverName) { database_ = serverName; }
    void setUserName(const QString& user) { userName_ = user; }
    void setPassword(const QString& password) { password_ = password; }
    QString databaseName() const { return database_; }
    QString userName() const { return userName_; }

    // Extra parameters such as "DEFAULT COMPANY"; names match without regard to case.
    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;

    // Opens the connection and runs afterConnect. A failure leaves the connection closed and
    // throws session::DatabaseError (session::SettingsError for an empty server name or a missing
    // driver). The message never contains the password or the role's password, and shows the
    // server name with its control characters escaped.
    void open();
    // Closes the connection and removes it from Qt's connection registry. Idempotent.
    void close();
    bool connected() const { return connected_; }

    // The open connection; throws session::Error when it is closed.
    QSqlDatabase database() const;
    bool isEmbedded() const { return embedded_; }

    // Runs on every open, with the connection already usable.
    std::function<void(DbConnection&)> afterConnect;

    // Sees the text (secrets redacted) of every statement run on this connection; for tests
    // and diagnostics.
    std::function<void(const QString&)> statementObserver;

private:
    void openOracle();

    QString connectionName_;
    QString database_;
    QString userName_;
    QString password_;
    QHash<QString, QString> params_;
    bool connected_ = false;
    bool embedded_ = false;
};

// The files that a connection to serverName reads: those of an embedded database; none for a
// server reached through a driver.
QStringList databaseFiles(const QString& serverName);

// What names the database serverName reaches, as a report may carry it: an embedded database's
// folder, absolute and through links; a server's connect identifier with its password masked.
QString databaseIdentity(const QString& serverName);

} // namespace session
