// Counts the library's own code on the stack: every event loop it runs (a dialog's exec(), the
// launcher's modal loop) and every handler of its own in progress. A host timer can call back
// into the library from inside any of them; while one runs, nothing it uses may be freed or
// replaced, so LibExit and DBSyncXE refuse. Visible windows do not tell: a window just closed
// is hidden while its loop and the code under it have yet to return.
#pragma once

namespace session
{

class RunningCode
{
public:
    RunningCode() noexcept { ++depth_; }
    ~RunningCode() { --depth_; }
    RunningCode(const RunningCode&) = delete;
    RunningCode& operator=(const RunningCode&) = delete;

    // How many loops and handlers of the library are running now (0: none).
    static int depth() noexcept { return depth_; }

private:
    static inline int depth_ = 0; // the user-interface thread's only
};

} // namespace session
