/*
 * Ties the global session pointer to one object's lifetime, undoing each step of the setup in
 * reverse.
 */
#include "session/sessionscope.h"

#include "session/dbconnection.h"
#include "session/error.h"
#include "session/globallibrary.h"

namespace session
{

SessionScope::SessionScope(const SharedFactory& makeShared)
{
    if (Global_Library) {
        throw Error(QStringLiteral("Já há uma sessão aberta neste processo."));
    }
    module_ = std::make_unique<TGlobal_Library>();
    Global_Library = module_.get();
    try {
        // The shared dialogs bind their queries to the session's connection: they come after
        // it is installed.
        if (makeShared) {
            shared_ = makeShared();
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the global is cleared here;
        // module_ frees itself.
        Global_Library = nullptr;
        throw;
    }
}

SessionScope::~SessionScope()
{
    // The shared objects use the connection, so they go before it closes.
    shared_.reset();
    module_->DBXConnection()->close();
    Global_Library = nullptr;
    module_.reset();
}

DbConnection& SessionScope::connection()
{
    return *module_->DBXConnection();
}

void SessionScope::connect(const SettingsText& settings)
{
    module_->Connect(settings);
}

} // namespace session
