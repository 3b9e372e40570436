// The exported C functions: each runs its work through the one guard, keeps the error text
// for rastro_last_error() and lets no exception out.
#include "library/rastro.h"

#include "library/lasterror.h"
#include "library/libraryapp.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/redaction.h"

#include <QString>

namespace
{

enum class State { Loaded, Started, Released };

// Plain, trivially destructible state: nothing here may need a destructor at unload.
State state = State::Loaded;
rastrolib::LibraryApp* app = nullptr;

rastrolib::LibraryApp& started()
{
    if (state == State::Released) {
        throw session::Error(QStringLiteral(
            "rastro has been shut down by LibExit; unload and load the library again."));
    }
    if (!app) {
        app = new rastrolib::LibraryApp();
        state = State::Started;
    }
    return *app;
}

template <class Work> void exportCall(Work work)
{
    rastrolib::clearLastError();
    session::runGuarded(work, [](const QString& text) {
        rastrolib::setLastError(session::redactSecrets(text, app ? app->secrets() : QStringList()));
    });
}

void openReport(rastrolib::Report report, unsigned char modal)
{
    exportCall([&] { started().openReport(report, modal != 0); });
}

} // namespace

extern "C" {

RASTRO_EXPORT void RASTRO_CALL DBSyncXE(int32_t, int32_t, const char* settings)
{
    exportCall([&] { started().connect(settings); });
}

RASTRO_EXPORT void RASTRO_CALL SetEmpresa(double codigo_empresa)
{
    exportCall([&] { started().setCompany(codigo_empresa); });
}

RASTRO_EXPORT void RASTRO_CALL LibExit(void)
{
    exportCall([] {
        if (state == State::Released) {
            return;
        }
        state = State::Released;
        delete std::exchange(app, nullptr);
    });
}

RASTRO_EXPORT void RASTRO_CALL Ex_F_RMapeamentoCamaraResfriamentoV6(int32_t, unsigned char modal)
{
    openReport(rastrolib::Report::R08, modal);
}

RASTRO_EXPORT void RASTRO_CALL Ex_F_RMapaRegistroPHV6(int32_t, unsigned char modal)
{
    openReport(rastrolib::Report::R10, modal);
}

RASTRO_EXPORT const char* RASTRO_CALL rastro_last_error(void)
{
    return rastrolib::lastError();
}

} // extern "C"
