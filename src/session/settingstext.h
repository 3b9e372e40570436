// The settings text the host hands to DBSyncXE: KEY=VALUE lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace session
{

// Lines separated by CR LF, a lone CR or a lone LF. The key is everything before the first "="
// and matches without regard to case; nothing is trimmed; the first matching line wins.
class SettingsText
{
public:
    // text is 8-bit in the system's code page.
    static SettingsText parse(const QByteArray& text);

    // The value of key, or nothing when no line carries it.
    std::optional<QString> find(const QString& key) const;
    // The value of key; empty when missing.
    QString value(const QString& key) const { return find(key).value_or(QString()); }

    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

// The keys of the host protocol.
inline const QString kServerName = QStringLiteral("SERVER NAME");
inline const QString kUserName = QStringLiteral("USER NAME");
inline const QString kPassword = QStringLiteral("PASSWORD");
inline const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");
inline const QString kRolePassword = QStringLiteral("ROLE PASSWORD");

// The application role's password: ROLE PASSWORD of the settings, else the environment
// variable RASTRO_ROLE_PASSWORD. Throws session::SettingsError when it is empty or holds anything
// but letters, digits, "_", "$" and "#" (it is spliced into SET ROLE, which takes no bind).
QString rolePasswordFrom(const SettingsText& settings);

// Throws session::SettingsError unless password is a non-empty run of [A-Za-z0-9_$#].
void checkRolePassword(const QString& password);

} // namespace session
