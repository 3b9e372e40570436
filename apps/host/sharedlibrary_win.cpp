/*
 * Wraps the Win32 module calls behind plain handles and UTF-8 strings: paths are widened on the
 * way in, and a failed load or unload is turned into text from GetLastError().
 */
#include "sharedlibrary.h"

#include <windows.h>

namespace sharedlibrary
{

namespace
{

std::wstring wide(const std::string& text)
{
    // Paths reach the host as UTF-8 (its script and command line are read as bytes).
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    // With length -1 the count includes the terminator: "ab" gives n = 3, and the final resize
    // cuts it to 2. A failed conversion (n = 0) starts from one character and so ends empty.
    std::wstring w(size_t(n > 0 ? n : 1), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, w.data(), n);
    }
    w.resize(w.size() - 1);
    return w;
}

std::string lastErrorText()
{
    // Read before any other call can overwrite the thread's last error.
    const DWORD code = GetLastError();
    char* text = nullptr;
    // With ALLOCATE_BUFFER the function stores the address of its own buffer in text, hence the
    // cast and the LocalFree(). If it fails, text stays null and only the number is reported.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text ? text : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

} // namespace

void* open(const std::string& path, std::string& error)
{
    HMODULE h = LoadLibraryW(wide(path).c_str());
    if (!h) {
        error = lastErrorText();
    }
    return reinterpret_cast<void*>(h);
}

void* symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

bool close(void* handle, std::string& error)
{
    if (!FreeLibrary(static_cast<HMODULE>(handle))) {
        error = lastErrorText();
        return false;
    }
    return true;
}

bool resident(const std::string& path)
{
    HMODULE h = nullptr;
    // Looks the module up by name without loading it or changing its reference count.
    const std::wstring name = wide(path.substr(path.find_last_of("/\\") + 1));
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name.c_str(), &h) &&
           h != nullptr;
}

std::string programFolder()
{
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(sizeof path / sizeof path[0]));
    // A result as long as the buffer means the path was cut off, so it is not used.
    if (n == 0 || n >= sizeof path / sizeof path[0]) {
        return ".";
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path, int(n), nullptr, 0, nullptr, nullptr);
    std::string p(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, int(n), p.data(), bytes, nullptr, nullptr);
    return p.substr(0, p.find_last_of("/\\"));
}

std::string rastroFileName()
{
    return "rastro.dll";
}

} // namespace sharedlibrary
