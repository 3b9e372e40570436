#include "library/displayplatforms.h"

namespace rastrolib
{

// Every Windows session has its desktop.
QByteArrayList displayPlatforms()
{
    return {"windows"};
}

} // namespace rastrolib
