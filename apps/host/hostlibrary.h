// rastro's library as the host sees it: loaded (dlopen, LoadLibrary), its exports resolved by
// name. Destruction does not unload: unloading without LibExit would leave Qt objects whose
// code is gone.
#pragma once

#include "library/rastro.h"

#include <string>

class HostLibrary
{
public:
    // Loads path and resolves the six exports; false with error() on failure.
    bool load(const std::string& path);
    // Unloads the library; false with error() when it failed or left the library loaded.
    bool unload();
    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Each runs one export and returns rastro_last_error() ("" on success). The library must
    // be loaded.
    std::string dbSyncXE(const std::string& settings);
    std::string setEmpresa(double company);
    std::string libExit();
    std::string report(bool r10, bool modal);

    // True while path is mapped into this process.
    static bool resident(const std::string& path);

private:
    std::string lastError() const;

    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
    rastro_DBSyncXE_fn dbSyncXE_ = nullptr;
    rastro_SetEmpresa_fn setEmpresa_ = nullptr;
    rastro_LibExit_fn libExit_ = nullptr;
    rastro_report_fn r08_ = nullptr;
    rastro_report_fn r10_ = nullptr;
    rastro_last_error_fn lastError_ = nullptr;
};
