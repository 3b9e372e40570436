/*
 * Loads the library at run time, resolves its six exports into typed function pointers and
 * forwards calls to them. Each forwarding method runs its export and then asks the library for its
 * last error. The pointers are called unchecked, so a successful load must come first and no call
 * may follow unload.
 */
#include "hostlibrary.h"

#include "sharedlibrary.h"

bool HostLibrary::resident(const std::string& path)
{
    return sharedlibrary::resident(path);
}

bool HostLibrary::load(const std::string& path)
{
    if (handle_) {
        error_ = "the library is already loaded";
        return false;
    }
    void* h = sharedlibrary::open(path, error_);
    if (!h) {
        return false;
    }
    const auto resolve = [&](const char* name) -> void* {
        void* f = sharedlibrary::symbol(h, name);
        if (!f && error_.empty()) {
            error_ = std::string("missing export ") + name;
        }
        return f;
    };
    // From here error_ doubles as the failure flag: resolve keeps only the first missing export,
    // and any text left means failure.
    error_.clear();
    dbSyncXE_ = reinterpret_cast<rastro_DBSyncXE_fn>(resolve("DBSyncXE"));
    setEmpresa_ = reinterpret_cast<rastro_SetEmpresa_fn>(resolve("SetEmpresa"));
    libExit_ = reinterpret_cast<rastro_LibExit_fn>(resolve("LibExit"));
    r08_ = reinterpret_cast<rastro_report_fn>(resolve("Ex_F_RMapeamentoCamaraResfriamentoV6"));
    r10_ = reinterpret_cast<rastro_report_fn>(resolve("Ex_F_RMapaRegistroPHV6"));
    lastError_ = reinterpret_cast<rastro_last_error_fn>(resolve("rastro_last_error"));
    if (!error_.empty()) {
        // Closing gets a string of its own so that the missing export stays in error_.
        std::string ignored;
        sharedlibrary::close(h, ignored);
        return false;
    }
    // Set last, so loaded() is true only with all six exports resolved.
    handle_ = h;
    path_ = path;
    return true;
}

bool HostLibrary::unload()
{
    if (!handle_) {
        error_ = "the library is not loaded";
        return false;
    }
    const bool closed = sharedlibrary::close(handle_, error_);
    // Dropped even when closing failed, so a second unload reports that nothing is loaded.
    handle_ = nullptr;
    if (!closed) {
        return false;
    }
    if (resident(path_)) {
        error_ = "unloading left " + path_ + " loaded";
        return false;
    }
    return true;
}

std::string HostLibrary::lastError() const
{
    const char* text = lastError_();
    return text ? text : "";
}

std::string HostLibrary::dbSyncXE(const std::string& settings)
{
    dbSyncXE_(0, 0, settings.c_str());
    return lastError();
}

std::string HostLibrary::setEmpresa(double company)
{
    setEmpresa_(company);
    return lastError();
}

std::string HostLibrary::libExit()
{
    libExit_();
    return lastError();
}

std::string HostLibrary::report(bool r10, bool modal)
{
    (r10 ? r10_ : r08_)(0, modal ? 1 : 0);
    return lastError();
}
