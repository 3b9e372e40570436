/*
 * Thin wrappers over the dlopen() family: the handle from open() serves symbol() and goes back
 * through close(), with failure text taken from dlerror().
 */
#include "sharedlibrary.h"

#include <dlfcn.h>
#include <unistd.h>

namespace sharedlibrary
{

void* open(const std::string& path, std::string& error)
{
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        error = dlerror();
    }
    return h;
}

void* symbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}

bool close(void* handle, std::string& error)
{
    if (dlclose(handle) != 0) {
        error = dlerror();
        return false;
    }
    return true;
}

bool resident(const std::string& path)
{
    // RTLD_NOLOAD gives a handle only when the library is already mapped; that handle still counts
    // as a reference, so it is returned at once.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) {
        dlclose(h);
        return true;
    }
    return false;
}

std::string programFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return ".";
    }
    const std::string p(path, size_t(n));
    return p.substr(0, p.rfind('/'));
}

std::string rastroFileName()
{
    return "librastro.so";
}

} // namespace sharedlibrary
