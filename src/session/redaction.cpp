#include "session/redaction.h"

#include "erpdb/printable.h"

#include <QRegularExpression>

namespace session
{

namespace
{

const QString kMask = QStringLiteral("***");

bool userChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'.';
}

// Where a connect string can start: the text's start, a blank, a quote, "(", "=" or ",".
bool boundary(const QString& text, qsizetype at)
{
    if (at == 0) {
        return true;
    }
    const QChar c = text[at - 1];
    return c.isSpace() || c == u'"' || c == u'\'' || c == u'(' || c == u'=' || c == u',';
}

// The start of the user name that ends just before the "/" at slash: "QUALIDADE", a quoted
// "Qualidade" or a proxy's QUALIDADE[CLIENTE]; -1 when there is none.
qsizetype userStart(const QString& text, qsizetype slash)
{
    qsizetype at = slash;
    if (at > 0 && text[at - 1] == u']') {
        const qsizetype open = text.lastIndexOf(u'[', at - 1);
        if (open < 0) {
            return -1;
        }
        at = open;
    }
    if (at > 0 && text[at - 1] == u'"') {
        const qsizetype open = at >= 2 ? text.lastIndexOf(u'"', at - 2) : -1;
        return open >= 0 && boundary(text, open) ? open : -1;
    }
    qsizetype start = at;
    while (start > 0 && userChar(text[start - 1])) {
        --start;
    }
    return start < at && boundary(text, start) ? start : -1;
}

// The end of the password that starts at from, in the connect string user/password[@service];
// -1 when what follows the "/" is no password. A quoted password ends with its closing quote
// (or the text: a quote left open hides everything after it); an unquoted one at the word's last
// "@". Without "@" an unquoted password is taken as one only when the connect string starts a
// value that is one (wholeValue) or stands between quotes: "username/password; logon denied" is
// no connect string.
qsizetype passwordEnd(const QString& text, qsizetype from, qsizetype userAt, bool wholeValue)
{
    if (from < text.size() && text[from] == u'"') {
        const qsizetype close = text.indexOf(u'"', from + 1);
        return close < 0 ? text.size() : close + 1;
    }
    qsizetype end = from;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'"' && text[end] != u'\'') {
        ++end;
    }
    const qsizetype at = text.lastIndexOf(u'@', end - 1);
    if (at >= from && at < end) {
        return at > from ? at : -1;
    }
    const QChar opened = userAt > 0 ? text[userAt - 1] : QChar();
    const bool quoted =
        (opened == u'"' || opened == u'\'') && end < text.size() && text[end] == opened;
    const bool alone = wholeValue && text.left(userAt).trimmed().isEmpty();
    return end > from && (quoted || alone) ? end : -1;
}

// Masks the password of every connect string user/password[@service] in text, quoted or not.
QString maskConnectStrings(QString text, bool wholeValue)
{
    for (qsizetype slash = text.indexOf(u'/'); slash >= 0 && slash + 1 < text.size();
         slash = text.indexOf(u'/', slash + 1)) {
        const qsizetype user = userStart(text, slash);
        if (user < 0) {
            continue;
        }
        const qsizetype end = passwordEnd(text, slash + 1, user, wholeValue);
        if (end > slash + 1) {
            text.replace(slash + 1, end - slash - 1, kMask);
            slash += kMask.size();
        }
    }
    return text;
}

QString redact(QString text, bool wholeValue)
{
    static const QRegularExpression identifiedBy(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"?|[^\\s;,)]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A settings line: the key is everything before the first "=", the value runs to the line's
    // end.
    static const QRegularExpression settingsValue(
        QStringLiteral("^([^=\\r\\n]*PASSWORD=)[^\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    text.replace(identifiedBy, QStringLiteral("\\1***"));
    text.replace(settingsValue, QStringLiteral("\\1***"));
    return maskConnectStrings(text, wholeValue);
}

} // namespace

QString redactSecrets(QString text)
{
    return redact(std::move(text), false);
}

QString displayServerName(const QString& serverName)
{
    // The name is a connect string of its own: "QUALIDADE/s3cr3t" hides its password too.
    return erpdb::printable(redact(serverName, true));
}

} // namespace session
