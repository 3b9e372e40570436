// The title of every message box the library shows: the host's application name, or "rastro"
// when the application has none.
#pragma once

#include <QGuiApplication>
#include <QString>

namespace session
{

inline QString messageTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("rastro") : name;
}

} // namespace session
