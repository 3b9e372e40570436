#include "library/unloadwatch.h"

#include <cstdlib>

namespace rastrolib
{

namespace
{

// Plain, trivially destructible state: nothing here may need a destructor at unload.
void (*processEndsHook)() = nullptr;
void (*unloadedHook)() = nullptr;
bool processExiting = false; // set by the exit handler, which runs before the unload hook

void atProcessExit()
{
    processExiting = true;
    if (processEndsHook) {
        processEndsHook();
    }
}

// dlclose without LibExit. At the process's end this runs after the exit handler above, and
// then does nothing.
__attribute__((destructor)) void atUnload()
{
    if (unloadedHook && !processExiting) {
        unloadedHook();
    }
}

} // namespace

void watchUnload(void (*processEnds)(), void (*unloaded)())
{
    if (!processEndsHook) {
        std::atexit(atProcessExit);
    }
    processEndsHook = processEnds;
    unloadedHook = unloaded;
}

} // namespace rastrolib
