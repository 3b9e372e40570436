/*
 * Opens and closes one named entry in Qt's connection registry, through the embedded database or
 * the Oracle driver depending on the server name. The object keeps only the name and two state
 * flags; database() looks the handle up again on each call. open() starts from a closed state,
 * connects, then runs the afterConnect hook, and a failure in any of these steps closes the
 * connection again before a redacted error goes out.
 */
#include "session/dbconnection.h"

#include "erpdb/embeddeddb.h"
#include "session/error.h"
#include "session/redaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <optional>

namespace session
{

DbConnection::DbConnection(const QString& connectionName, QObject* parent)
    : QObject(parent), connectionName_(connectionName)
{
}

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::setParam(const QString& name, const QString& value)
{
    params_.insert(name.toUpper(), value);
}

QString DbConnection::param(const QString& name) const
{
    return params_.value(name.toUpper());
}

void DbConnection::open()
{
    // Frees the registry name first, since reopening adds a connection under the same name.
    close();
    if (database_.isEmpty()) {
        throw SettingsError(
            QStringLiteral("SERVER NAME está vazio: não há banco de dados a que conectar."));
    }
    try {
        if (erpdb::isEmbeddedServer(database_)) {
            erpdb::openEmbedded(connectionName_, erpdb::embeddedFolder(database_), userName_,
                                password_);
            embedded_ = true;
        } else {
            openOracle();
            embedded_ = false;
        }
        // Must precede the hook: statements run there need database(), which throws while this
        // flag is false.
        connected_ = true;
        if (afterConnect) {
            afterConnect(*this);
        }
    } catch (const DatabaseError& e) {
        // A half set-up session (no role, wrong company) must not be used by the reports.
        close();
        throw e.withMessage(redactSecrets(QString::fromUtf8(e.what())));
    } catch (const SettingsError& e) {
        close();
        throw SettingsError(redactSecrets(QString::fromUtf8(e.what())));
    } catch (const Error& e) {
        close();
        throw Error(redactSecrets(QString::fromUtf8(e.what())));
    } catch (...) {
        close();
        throw;
    }
}

void DbConnection::openOracle()
{
    static const QString driver = QStringLiteral("QOCI");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw SettingsError(
            QStringLiteral("O driver Oracle (o plug-in QOCI do Qt) não está "
                           "disponível neste computador; \"%1\" não pode ser aberto.")
                .arg(displayServerName(database_)));
    }
    // The error is copied out of the block so that the local handle is destroyed before
    // removeDatabase, which Qt requires to happen with no handle to the connection left.
    std::optional<QSqlError> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName_);
        db.setDatabaseName(database_);
        db.setUserName(userName_);
        db.setPassword(password_);
        if (!db.open()) {
            failure = db.lastError();
        }
    }
    if (failure) {
        QSqlDatabase::removeDatabase(connectionName_);
        throw DatabaseError(failure->text(), DatabaseError::Codes::Oracle,
                            failure->nativeErrorCode().toInt());
    }
}

void DbConnection::close()
{
    if (QSqlDatabase::contains(connectionName_)) {
        {
            // The false argument keeps Qt from opening a closed connection just to have it closed.
            // The inner block drops the handle before the removal.
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    connected_ = false;
    embedded_ = false;
}

QSqlDatabase DbConnection::database() const
{
    if (!connected_) {
        throw Error(QStringLiteral("Não há conexão com o banco de dados."));
    }
    return QSqlDatabase::database(connectionName_, false);
}

QStringList databaseFiles(const QString& serverName)
{
    return erpdb::isEmbeddedServer(serverName)
               ? erpdb::databaseFiles(erpdb::embeddedFolder(serverName))
               : QStringList();
}

QString databaseIdentity(const QString& serverName)
{
    if (!erpdb::isEmbeddedServer(serverName)) {
        return displayServerName(serverName);
    }
    const QString folder = erpdb::embeddedFolder(serverName);
    // canonicalFilePath resolves links but returns an empty text for a path that does not exist;
    // the absolute path then stands in.
    const QString real = QFileInfo(folder).canonicalFilePath();
    return QStringLiteral("sqlite:") +
           QDir::toNativeSeparators(real.isEmpty() ? QFileInfo(folder).absoluteFilePath() : real);
}

} // namespace session
