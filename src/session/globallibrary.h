// TGlobal_Library, the session module: owner of the library's one database connection and of the
// session set-up that runs after connecting.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace session
{

class DbConnection;
class SettingsText;

class TGlobal_Library : public QObject
{
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject* owner = nullptr);
    ~TGlobal_Library() override;

    // The session's connection; closed until Connect opens it.
    DbConnection* DBXConnection() const { return DBXConnection_; }

    // The host's settings: server, user, password and DEFAULT COMPANY go to DBXConnection, the
    // role's password (ROLE PASSWORD, else RASTRO_ROLE_PASSWORD) to the session module; then
    // the connection is (re)opened. Throws the database's error with secrets redacted; the
    // connection is then closed.
    void Connect(const SettingsText& settings);

    // Must hold only [A-Za-z0-9_$#]: it is spliced into SET ROLE. Throws session::Error.
    void setRolePassword(const QString& password);

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setEPDVOFFLine(bool value) { FePDVOFFLine = value; }

    // The session set-up: role, national-language parameters, company (unless off-line).
    void DBXConnectionAfterConnect(DbConnection& Sender);

    // Makes codigo_empresa the open session's current company; a code that is not finite or
    // is beyond a 64-bit whole number's range gives company 0, as a setting that is not a
    // number does. Throws the database's error.
    void SetEmpresa(double codigo_empresa);

    // Appends one line to the day's log file "<host folder>/LogPDV/<Nome or Notificacoes_>
    // yymmdd.txt". A folder that cannot be created is skipped silently; a file that cannot be
    // written throws session::Error.
    void SaveLog(const QString& msg, const QString& Nome);

    // For tests: the folder that stands for the host program's folder, and the local clock.
    void setHostFolder(const QString& folder) { hostFolder_ = folder; }
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    DbConnection* DBXConnection_;
    QString rolePassword_;
    bool FePDVOFFLine = false;
    QString hostFolder_;
    std::function<QDateTime()> clock_;
};

// The session module of the SessionScope that lives now (null when none); only the scope sets
// it.
extern TGlobal_Library* Global_Library;

// Global_Library's connection; throws session::Error when there is no session module.
DbConnection& mainConnection();

} // namespace session
