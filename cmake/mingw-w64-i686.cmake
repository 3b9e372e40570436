# Cross-building for 32-bit Windows with Debian's MinGW-w64 (POSIX threads, which Qt needs).
# RASTRO_WIN_PREFIXES lists the folders of the cross-built Qt, SQLite, libxlsxwriter and
# GoogleTest; ./run windows sets it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RASTRO_MINGW i686-w64-mingw32)

set(CMAKE_C_COMPILER ${RASTRO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RASTRO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RASTRO_MINGW}-windres)
# Doubles computed as on x86-64 (SSE2, not the x87's 80-bit registers), so that pH values, mm
# and the demo data come out the same as on Linux.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RASTRO_WIN_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${RASTRO_MINGW} ${RASTRO_WIN_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the cross-built libraries' files (found through CMAKE_PREFIX_PATH), never
# the Linux ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${RASTRO_MINGW}/lib/pkgconfig)
