// Keeps secrets out of error texts before they reach a message, a log or the host.
#pragma once

#include <QString>
#include <QStringList>

namespace session
{

// text with every occurrence of each non-empty secret, and whatever follows "IDENTIFIED BY",
// replaced by "***".
QString redactSecrets(QString text, const QStringList& secrets);

} // namespace session
