#include "session/redaction.h"

#include "erpdb/printable.h"

#include <QRegularExpression>

namespace session
{

QString redactSecrets(QString text)
{
    static const QRegularExpression identifiedBy(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"?|[^\\s;,)]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A settings line: the key is everything before the first "=", the value runs to the line's
    // end.
    static const QRegularExpression settingsValue(
        QStringLiteral("^([^=\\r\\n]*PASSWORD=)[^\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // user/password@service: the password stops at the last "@" of the word.
    static const QRegularExpression connectString(
        QStringLiteral("(^|[\\s\"'(=])([A-Za-z0-9_$#.]+/)(\\S+)(@[^\\s@\"']+)"));
    text.replace(identifiedBy, QStringLiteral("\\1***"));
    text.replace(settingsValue, QStringLiteral("\\1***"));
    text.replace(connectString, QStringLiteral("\\1\\2***\\4"));
    return text;
}

QString displayServerName(const QString& serverName)
{
    return erpdb::printable(redactSecrets(serverName));
}

} // namespace session
