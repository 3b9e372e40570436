#include "library/unloadwatch.h"

#include <windows.h>

namespace rastrolib
{

namespace
{

void (*processEndsHook)() = nullptr;
void (*unloadedHook)() = nullptr;

} // namespace

// An exit handler of a DLL runs when the DLL is unloaded, so it cannot tell the two cases
// apart; the entry point can.
void watchUnload(void (*processEnds)(), void (*unloaded)())
{
    processEndsHook = processEnds;
    unloadedHook = unloaded;
}

} // namespace rastrolib

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_DETACH) {
        // reserved is set when the process ends, null for FreeLibrary.
        void (*hook)() = reserved ? rastrolib::processEndsHook : rastrolib::unloadedHook;
        if (hook) {
            hook();
        }
    }
    return TRUE;
}
