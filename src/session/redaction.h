// Keeps secrets out of error texts before they reach a message, a log or the host.
#pragma once

#include <QString>

namespace session
{

// Secrets are kept out of texts where they arise; this masks the places where one can still
// stand: the word after "IDENTIFIED BY", the value of a settings line whose key ends in
// "PASSWORD", and the password of a "user/password@" connect string. Nothing else of the text
// is touched, so a short password does not show by where stars appear.
QString redactSecrets(QString text);

// A server name as it may be shown: control characters escaped and the password of a
// "user/password@" connect string masked.
QString displayServerName(const QString& serverName);

} // namespace session
