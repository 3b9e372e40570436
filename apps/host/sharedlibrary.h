// Loading a shared library as the platform's hosts do: dlopen() on Linux, LoadLibrary() on
// Windows. One small function each, so that the host and the load/unload test stay portable.
#pragma once

#include <string>

namespace sharedlibrary
{

// The library's handle, or null with error set.
void* open(const std::string& path, std::string& error);
// The exported function name, or null.
void* symbol(void* handle, const char* name);
// Unloads; false with error set when the platform refused.
bool close(void* handle, std::string& error);
// True while path is mapped into this process.
bool resident(const std::string& path);

// The folder of the running program, and the file name rastro's library has on this platform
// (librastro.so, rastro.dll).
std::string programFolder();
std::string rastroFileName();

} // namespace sharedlibrary
