// The exported C functions: each runs its work through the one guard, keeps the error text
// for rastro_last_error() and lets no exception out.
#include "library/rastro.h"

#include "library/lasterror.h"
#include "library/libraryapp.h"
#include "library/runningdialogs.h"
#include "library/unloadwatch.h"
#include "session/error.h"
#include "session/guard.h"
#include "session/redaction.h"
#include "session/runningcode.h"

#include <QSqlDatabase>
#include <QString>

#include <utility>

namespace
{

enum class State { Loaded, Started, Released };

// Plain, trivially destructible state: nothing here may need a destructor at unload.
State state = State::Loaded;
rastrolib::LibraryApp* app = nullptr;
int callDepth = 0; // export calls running; more than one when the host calls back in

void closeConnectionsAtExit();
void unloadWithoutLibExit();

rastrolib::LibraryApp& started()
{
    if (state == State::Released) {
        throw session::Error(QStringLiteral(
            "O rastro foi encerrado por LibExit; descarregue a biblioteca e carregue-a de novo."));
    }
    if (!app) {
        app = new rastrolib::LibraryApp();
        state = State::Started;
        // Made first so that its registry outlives the handler registered after it: exit
        // handlers run in the reverse order of their registration.
        QSqlDatabase::connectionNames();
        rastrolib::watchUnload(closeConnectionsAtExit, unloadWithoutLibExit);
    }
    return *app;
}

void shutDown()
{
    state = State::Released;
    delete std::exchange(app, nullptr);
}

// A process that ends without LibExit: the session's connection is closed while Qt's
// connection registry and SQLite still stand. Windows are left to the process's end.
void closeConnectionsAtExit()
{
    if (app) {
        app->closeConnections();
    }
}

// Unloaded without LibExit: everything the library made goes before its code does.
void unloadWithoutLibExit()
{
    if (app) {
        shutDown();
    }
}

// Each call's error belongs to that call: a call the host makes while another is running (from
// a menu or a timer served by a modal report's loop) leaves the outer call's outcome alone.
template <class Work> void exportCall(Work work)
{
    ++callDepth;
    rastrolib::clearLastError();
    QString error;
    bool failed = false;
    session::runGuarded(work, [&](const QString& text) {
        failed = true;
        error = session::redactSecrets(text);
    });
    if (failed) {
        rastrolib::setLastError(error);
    } else {
        rastrolib::clearLastError();
    }
    --callDepth;
}

void openReport(rastrolib::Report report, unsigned char modal)
{
    exportCall([&] { started().openReport(report, modal != 0); });
}

// True while code of the library waits on the stack under the caller: an export the host calls
// from a menu or a timer served by one of the library's loops (a modal report, a message box,
// the preview, a search or print dialog) or from inside one of its handlers. A window just
// closed is hidden while its loop has yet to return, so the running loops are counted, not the
// visible windows.
bool libraryCodeRunning()
{
    return callDepth > 1 || session::RunningCode::depth() > 0 ||
           !rastrolib::runningDialogs().isEmpty();
}

// LibExit from inside one of the library's loops or handlers: the host unloads the library once
// LibExit succeeds, with the library's code still under the call. So nothing is freed now; the
// windows are closed so that their loops end, and the next LibExit succeeds.
void refuseWhileDialogsRun()
{
    if (!libraryCodeRunning()) {
        return;
    }
    rastrolib::closeRunningDialogs();
    throw session::Error(QStringLiteral(
        "LibExit foi chamada enquanto uma janela do rastro ainda esperava pelo usuário (um "
        "relatório, uma mensagem, a visualização, uma pesquisa ou a janela de impressão). Essas "
        "janelas foram fechadas, mas nada foi liberado: chame LibExit de novo depois que esta "
        "chamada retornar e antes de descarregar a biblioteca."));
}

// A reconnect under a running report would recreate the session's key-list table and leave the
// rest of the report, and what is exported from it, silently short. It is refused, and the
// session left as it was: waiting for the report would run a loop inside the host's call.
void refuseReconnectWhileReportsRun()
{
    if (libraryCodeRunning()) {
        throw session::Error(QStringLiteral(
            "DBSyncXE foi chamada enquanto um relatório do rastro estava em andamento ou uma de "
            "suas janelas esperava pelo usuário (um relatório, a visualização, uma mensagem, uma "
            "pesquisa ou a janela de impressão). A sessão ficou como estava: chame DBSyncXE de "
            "novo depois que essas janelas fecharem."));
    }
}

} // namespace

extern "C" {

RASTRO_EXPORT void RASTRO_CALL DBSyncXE(int32_t, int32_t, const char* settings)
{
    exportCall([&] {
        rastrolib::LibraryApp& library = started();
        if (settings) {
            refuseReconnectWhileReportsRun();
        }
        library.connect(settings);
    });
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
        if (app) {
            refuseWhileDialogsRun();
        }
        shutDown();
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
