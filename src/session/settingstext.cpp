/*
 * Splits the host's settings into lines, looks keys up in them and checks the role password before
 * it is used.
 */
#include "session/settingstext.h"

#include "session/error.h"

#include <QRegularExpression>

namespace session
{

SettingsText SettingsText::parse(const QByteArray& text)
{
    SettingsText settings;
    const QString all = QString::fromLocal8Bit(text);
    // CR LF stands first so that it counts as one break, not two with an empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    settings.lines_ = all.split(lineBreak);
    return settings;
}

std::optional<QString> SettingsText::find(const QString& key) const
{
    for (const QString& line : lines_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        if (line.left(eq).compare(key, Qt::CaseInsensitive) == 0) {
            // Only the first "=" divides, so "PASSWORD=a=b" yields "a=b".
            return line.mid(eq + 1);
        }
    }
    return std::nullopt;
}

void checkRolePassword(const QString& password)
{
    if (password.isEmpty()) {
        throw SettingsError(
            QStringLiteral("Falta a senha do papel da aplicação: informe ROLE "
                           "PASSWORD na configuração ou defina RASTRO_ROLE_PASSWORD."));
    }
    for (QChar c : password) {
        // Plain ASCII ranges, so an accented letter such as "é" is refused.
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#';
        if (!allowed) {
            throw SettingsError(QStringLiteral("A senha do papel da aplicação só pode ter letras, "
                                               "algarismos, \"_\", \"$\" e \"#\"."));
        }
    }
}

QString rolePasswordFrom(const SettingsText& settings)
{
    QString password =
        settings.find(kRolePassword).value_or(qEnvironmentVariable("RASTRO_ROLE_PASSWORD"));
    checkRolePassword(password);
    return password;
}

} // namespace session
