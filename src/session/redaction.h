// Keeps secrets out of error texts before they reach a message, a log or the host.
#pragma once

#include <QString>

namespace session
{

// Secrets are kept out of texts where they arise; this masks the places where one can still
// stand: the word after "IDENTIFIED BY", the value of a settings line whose key ends in
// "PASSWORD", and the password of every form of connect string Oracle takes, user/password
// followed by "@service" or standing between quotes, the user and the password quoted or not
// (QUALIDADE/"s3 cr3t"@ORCL, "Qualidade"/s3cr3t@//host/ORCL, QUALIDADE[PROXY]/s3cr3t@ORCL,
// 'QUALIDADE/s3cr3t'). Nothing else of the text is touched, so a short password does not show
// by where stars appear.
QString redactSecrets(QString text);

// A server name as it may be shown: control characters escaped and the password of the connect
// string masked, also one without a service (QUALIDADE/s3cr3t).
QString displayServerName(const QString& serverName);

} // namespace session
