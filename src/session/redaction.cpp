#include "session/redaction.h"

#include <QRegularExpression>

#include <algorithm>

namespace session
{

QString redactSecrets(QString text, const QStringList& secrets)
{
    static const QRegularExpression identifiedBy(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"?|[^\\s;,)]+)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(identifiedBy, QStringLiteral("\\1***"));
    // Longest first, so that a secret containing another is replaced whole.
    QStringList ordered = secrets;
    std::sort(ordered.begin(), ordered.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : ordered) {
        if (!secret.isEmpty()) {
            text.replace(secret, QStringLiteral("***"));
        }
    }
    return text;
}

} // namespace session
