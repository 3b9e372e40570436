/*
 * Owns the session's connection, prepares each new database session and writes the daily log.
 * Connect copies the settings into the connection and opens it; the connection then calls back
 * into DBXConnectionAfterConnect, which sets the role, the language parameters and the company, in
 * that order. An exception from this set-up passes through the connection's open(), which closes
 * it. In off-line mode both the role password and the set-up are skipped, so the mode must be
 * chosen before Connect.
 */
#include "session/globallibrary.h"
#include "platform/programfolder.h"

#include "session/dbconnection.h"
#include "session/error.h"
#include "session/settingstext.h"
#include "session/shortdate.h"
#include "session/sqlstatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cmath>

namespace session
{

TGlobal_Library* Global_Library = nullptr;

namespace
{

const QString kSetEmpresaSql =
    QStringLiteral(R"(BEGIN VORLA.PKG_VORLA.SET_EMPRESA(:empresa); END;)");
const QString kSetNlsSql = QStringLiteral(R"(BEGIN VORLA.SET_NLS_PARAMETERS; END;)");
// The trailing space matters: the password is appended directly, because SET ROLE takes no bind
// variable.
const QString kSetRoleSql = QStringLiteral("SET ROLE VORLA_USER IDENTIFIED BY ");

QString uniqueConnectionName()
{
    // Counting up gives each module its own registry name, OracleConnection-1, then
    // OracleConnection-2, even when modules are created on different threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("OracleConnection-%1").arg(++counter);
}

void execute(DbConnection& connection, const QString& sql)
{
    SqlStatement(connection, sql).exec();
}

// A company code the database can take: finite and within the range of a 64-bit whole
// number. Anything else counts as a value that is not a number: company 0.
double companyCode(double value)
{
    // 2^63 is exact as a double, whereas the largest 64-bit integer, 2^63 - 1, would round up to
    // it; hence the strict comparison.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    return std::isfinite(value) && value > -kLimit && value < kLimit ? value : 0.0;
}

// "DEFAULT COMPANY" in the locale's number format. Thousands separators are not part of a
// number here: under pt_BR "1.000" is not company 1000 but no number at all.
double companyFromSetting(const QString& text)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    // The fraction is kept: under pt_BR "12,5" gives 12.5, while an empty or unreadable text gives
    // 0.
    const double value = locale.toDouble(text, &ok);
    return ok ? companyCode(value) : 0.0;
}

void setCompany(DbConnection& connection, double company)
{
    SqlStatement statement(connection, kSetEmpresaSql);
    statement.bind(QStringLiteral("empresa"), company);
    statement.exec();
}

QString hostProgramFolder()
{
    // applicationDirPath needs an application object, which a host not built on Qt may lack.
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    return platform::programFolder();
}

} // namespace

TGlobal_Library::TGlobal_Library(QObject* owner)
    : QObject(owner), DBXConnection_(new DbConnection(uniqueConnectionName(), this))
{
    // The connection is a child of this object and is deleted with it, so the captured pointer
    // does not outlive its target.
    DBXConnection_->afterConnect = [this](DbConnection& sender) {
        DBXConnectionAfterConnect(sender);
    };
}

TGlobal_Library::~TGlobal_Library() = default;

void TGlobal_Library::setRolePassword(const QString& password)
{
    // Checked before the assignment, so a refused password leaves the previous one in place.
    checkRolePassword(password);
    rolePassword_ = password;
}

void TGlobal_Library::Connect(const SettingsText& settings)
{
    // Closing first means that a refused role password leaves no connection open under the old
    // settings.
    DBXConnection_->close();
    DBXConnection_->setDatabase(settings.value(kServerName));
    DBXConnection_->setUserName(settings.value(kUserName));
    DBXConnection_->setPassword(settings.value(kPassword));
    DBXConnection_->setParam(kDefaultCompany, settings.value(kDefaultCompany));
    if (!FePDVOFFLine) {
        setRolePassword(rolePasswordFrom(settings));
    }
    DBXConnection_->open();
}

void TGlobal_Library::DBXConnectionAfterConnect(DbConnection& Sender)
{
    if (FePDVOFFLine) {
        return;
    }
    // Checked again because the connection can be opened directly, without setRolePassword ever
    // having run.
    checkRolePassword(rolePassword_);
    execute(Sender, kSetRoleSql + rolePassword_);
    execute(Sender, kSetNlsSql);
    setCompany(Sender, companyFromSetting(Sender.param(kDefaultCompany)));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    setCompany(*DBXConnection_, companyCode(codigo_empresa));
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome)
{
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString folder =
        (hostFolder_.isEmpty() ? hostProgramFolder() : hostFolder_) + QStringLiteral("/LogPDV");
    QDir().mkpath(folder);
    // The result of mkpath is not used; what counts is whether the folder exists now.
    if (!QFileInfo(folder).isDir()) {
        return;
    }
    const QString prefix = Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome;
    const QString path = folder + u'/' + prefix + now.date().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral(".txt");

    QString text;
    // The words are matched anywhere in the message, in capitals only, and INICIO wins when both
    // occur. These lines carry no time stamp, and FIM adds an empty line that separates one run
    // from the next.
    if (msg.contains(QStringLiteral("INICIO"))) {
        text = msg + QStringLiteral("\r\n");
    } else if (msg.contains(QStringLiteral("FIM"))) {
        text = msg + QStringLiteral("\r\n\r\n");
    } else {
        const QString d = localeDateSeparator(), t = localeTimeSeparator();
        // With "/" and ":" as separators the pattern becomes dd/MM/yyyy HH:mm:ss.
        const QString stamp = now.toString(QStringLiteral("dd%1MM%1yyyy HH%2mm%2ss").arg(d, t));
        text = stamp + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");
    }
    QFile file(path);
    const QByteArray bytes = text.toLocal8Bit();
    // The flush pushes the buffered bytes out here, so a full disk is reported as an error instead
    // of passing unnoticed when the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        throw Error(QStringLiteral("I/O error writing %1: %2").arg(path, file.errorString()));
    }
}

DbConnection& mainConnection()
{
    if (!Global_Library) {
        throw Error(QStringLiteral("O módulo de sessão não existe."));
    }
    return *Global_Library->DBXConnection();
}

} // namespace session
