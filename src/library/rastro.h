/* rastro's host interface: the six functions librastro.so exports.
 *
 * Protocol: DBSyncXE (connect) -> SetEmpresa (any number of times) -> Ex_F_... (reports) ->
 * LibExit -> unload. After a call, rastro_last_error() returns the text of the error that
 * ended it, or "" when it succeeded. After LibExit every call but LibExit fails; a second
 * LibExit does nothing. */
#ifndef RASTRO_H
#define RASTRO_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define RASTRO_CALL __stdcall
#else
#define RASTRO_CALL
#endif

#if defined(_WIN32)
#define RASTRO_EXPORT __declspec(dllexport)
#else
#define RASTRO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Connects with the settings text: 8-bit KEY=VALUE lines (SERVER NAME, USER NAME, PASSWORD,
 * DEFAULT COMPANY, ROLE PASSWORD). The first two arguments are not read. A second call
 * closes the session and opens it with the new settings. */
RASTRO_EXPORT void RASTRO_CALL DBSyncXE(int32_t unused1, int32_t unused2, const char* settings);

/* Makes the company the session's current company. */
RASTRO_EXPORT void RASTRO_CALL SetEmpresa(double codigo_empresa);

/* Closes the report windows still open, closes the session and frees everything rastro made,
 * so that the library can be unloaded. Called while a window of rastro waits for the user in
 * its own event loop (a modal report, a message, the preview, a search or print dialog, e.g.
 * from a host timer), it frees nothing: it closes those windows and fails; call it again once
 * that call has returned. */
RASTRO_EXPORT void RASTRO_CALL LibExit(void);

/* Open report R08 or R10. modal nonzero: after the server clock check, returns when the
 * window closes; zero: returns at once. The first argument is not read. */
RASTRO_EXPORT void RASTRO_CALL Ex_F_RMapeamentoCamaraResfriamentoV6(int32_t unused,
                                                                    unsigned char modal);
RASTRO_EXPORT void RASTRO_CALL Ex_F_RMapaRegistroPHV6(int32_t unused, unsigned char modal);

/* UTF-8 text of the error that ended the calling thread's last call, "" after a call that
 * succeeded. Owned by rastro, valid until the thread's next call. */
RASTRO_EXPORT const char* RASTRO_CALL rastro_last_error(void);

typedef void(RASTRO_CALL* rastro_DBSyncXE_fn)(int32_t, int32_t, const char*);
typedef void(RASTRO_CALL* rastro_SetEmpresa_fn)(double);
typedef void(RASTRO_CALL* rastro_LibExit_fn)(void);
typedef void(RASTRO_CALL* rastro_report_fn)(int32_t, unsigned char);
typedef const char*(RASTRO_CALL* rastro_last_error_fn)(void);

#ifdef __cplusplus
}
#endif

#endif
