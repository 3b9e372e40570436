#include "library/displayplatforms.h"

#include <QtGlobal>

namespace rastrolib
{

// Only those whose display the environment names: a Qt that tries xcb without one aborts.
QByteArrayList displayPlatforms()
{
    QByteArrayList displays;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        displays << "wayland";
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        displays << "xcb";
    }
    return displays;
}

} // namespace rastrolib
