// The one way to hold a session: the scope owns the session module (and with it the
// connection) and the objects that the layers above share over it (the search dialogs), and
// installs them as the globals that forms reach while it lives. However the holder ends (a
// return, an exception, a failed test assertion), the globals are cleared with it.
#pragma once

#include <functional>
#include <memory>

namespace session
{

class DbConnection;
class SettingsText;
class TGlobal_Library;

// What a layer above the session shares while a scope lives (the search dialogs of src/lookup):
// made once the session module is installed, destroyed before it goes. Its constructor and
// destructor install and clear that layer's own globals.
class ScopedShared
{
public:
    virtual ~ScopedShared() = default;
};

class SessionScope
{
public:
    using SharedFactory = std::function<std::unique_ptr<ScopedShared>()>;

    // Makes the session module (connection closed) and installs it as Global_Library, then
    // makes what makeShared gives, if anything. Throws session::Error while another scope is
    // active: the globals have one owner at a time.
    explicit SessionScope(const SharedFactory& makeShared = {});
    // Frees the shared objects, then closes the connection and frees the session module,
    // clearing Global_Library.
    ~SessionScope();

    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    TGlobal_Library& module() { return *module_; }
    DbConnection& connection();

    // (Re)opens the session with the host's settings; see TGlobal_Library::Connect.
    void connect(const SettingsText& settings);

private:
    std::unique_ptr<TGlobal_Library> module_;
    std::unique_ptr<ScopedShared> shared_;
};

} // namespace session
