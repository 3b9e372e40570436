# The 32-bit Windows build's dependencies, sourced by ./run windows.
#
# Qt, SQLite, libxlsxwriter and GoogleTest are cross-built once per machine from Debian's own
# source packages into a cache folder outside the clone, one folder per component named after
# its source version and build options, so that every clone reuses them and a change of either
# builds the component again. Each is built into a temporary folder that is renamed only when
# complete: an interrupted build leaves nothing that looks finished.

WIN_TRIPLE=i686-w64-mingw32
WIN_CACHE=${RASTRO_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rastro/win32}
WIN_TOOLCHAIN=$PWD/cmake/mingw-w64-i686.cmake
WIN_QT_MODULES=(Core Gui Widgets Sql PrintSupport Test)
# Bump when a recipe below changes in a way its options do not show.
WIN_RECIPE=1

# The cross compiler, Wine and the tools the build needs: Debian packages, and for each the
# command whose absence names it.
WIN_PACKAGES=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev
              dpkg-dev ninja-build xz-utils zip tcl wine wine32:i386 libgtest-dev libqpdf-dev)

win_die() { printf 'windows: %s\n' "$*" >&2; exit 1; }

win_install_packages() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        log "enabling the i386 architecture for Wine's 32-bit half"
        "${sudo[@]}" dpkg --add-architecture i386 ||
            win_die "cannot add the i386 architecture (run: sudo dpkg --add-architecture i386)"
        "${sudo[@]}" apt-get update -qq || true
    fi
    local missing=()
    for p in "${WIN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null ||
        win_die "cannot install ${missing[*]} (run: sudo apt-get install ${missing[*]})"
}

win_check_tools() {
    local tool
    for tool in $WIN_TRIPLE-g++-posix $WIN_TRIPLE-gcc-posix $WIN_TRIPLE-objdump dpkg-source ninja tclsh zip; do
        command -v "$tool" >/dev/null ||
            win_die "'$tool' is missing (run: sudo apt-get install ${WIN_PACKAGES[*]})"
    done
    [ -f /usr/$WIN_TRIPLE/lib/libz.a ] ||
        win_die "MinGW zlib is missing (run: sudo apt-get install libz-mingw-w64-dev)"
    [ -d /usr/src/googletest ] ||
        win_die "GoogleTest's source is missing (run: sudo apt-get install libgtest-dev)"
}

# The Debian version of a binary package installed here, e.g. the host Qt the cross Qt matches.
win_installed_version() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null; }

# win_source PACKAGE VERSION: the unpacked, patched Debian source, fetched through a private
# sources list and apt state folder so that the machine's apt configuration stays as it is.
win_source() {
    local package=$1 version=$2
    local dir=$WIN_CACHE/src/$package-${version//:/_}
    [ -f "$dir/.complete" ] && { printf '%s\n' "$dir"; return 0; }
    local apt=$WIN_CACHE/apt
    mkdir -p "$apt/etc/sources.list.d" "$apt/etc/preferences.d" "$apt/state/lists/partial" \
             "$apt/cache/archives/partial" "$WIN_CACHE/src"
    local suites
    suites=$(sed -n 's/^Suites: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
    [ -n "$suites" ] || suites="bookworm bookworm-updates"
    {
        for s in $suites; do echo "deb-src http://deb.debian.org/debian $s main"; done
        echo "deb-src http://deb.debian.org/debian-security bookworm-security main"
    } > "$apt/etc/sources.list"
    local options=(-o Dir::Etc::SourceList="$apt/etc/sources.list"
                   -o Dir::Etc::SourceParts="$apt/etc/sources.list.d"
                   -o Dir::Etc::Preferences="$apt/etc/preferences"
                   -o Dir::Etc::PreferencesParts="$apt/etc/preferences.d"
                   -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache"
                   -o APT::Sandbox::User=root)
    local work
    work=$(mktemp -d "$WIN_CACHE/src/.fetch-$package.XXXXXX")
    log "fetching Debian's source of $package $version"
    apt-get "${options[@]}" -qq update >&2 ||
        { rm -rf "$work"; win_die "cannot read Debian's source index (network?)"; }
    (cd "$work" && apt-get "${options[@]}" -qq source --download-only "$package=$version" >&2) ||
        { rm -rf "$work"; win_die "Debian's source package $package $version cannot be fetched"; }
    (cd "$work" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null) ||
        { rm -rf "$work"; win_die "cannot unpack $package $version"; }
    rm -rf "$dir"
    mv "$work/unpacked" "$dir"
    rm -rf "$work"
    touch "$dir/.complete"
    printf '%s\n' "$dir"
}

# win_key TEXT...: a short digest naming a component's build from everything that shapes it.
win_key() {
    { printf '%s\n' "$@" "recipe $WIN_RECIPE"; $WIN_TRIPLE-g++-posix --version | head -n 1; } |
        sha256sum | cut -c1-12
}

# win_component NAME KEY BUILDER: runs BUILDER PREFIX into a temporary folder unless
# $WIN_CACHE/NAME-KEY is already complete, then prints the finished folder.
win_component() {
    local name=$1 key=$2 builder=$3
    local done=$WIN_CACHE/$name-$key
    if [ ! -f "$done/.complete" ]; then
        local tmp
        tmp=$(mktemp -d "$WIN_CACHE/.build-$name-$key.XXXXXX")
        log "building $name for $WIN_TRIPLE into $done (build log: $tmp/build.log)"
        if ! "$builder" "$tmp/prefix" "$tmp" > "$tmp/build.log" 2>&1; then
            grep -E -B2 -A12 '^FAILED|error:|CMake Error' "$tmp/build.log" | head -n 60 >&2
            mv "$tmp/build.log" "$WIN_CACHE/$name-$key.failed.log"
            rm -rf "$tmp"
            win_die "building $name failed; its log is $WIN_CACHE/$name-$key.failed.log"
        fi
        rm -rf "$done"
        mv "$tmp/prefix" "$done"
        cp "$tmp/build.log" "$done/build.log"
        rm -rf "$tmp"
        touch "$done/.complete"
        # Older builds of the same component are of no further use.
        find "$WIN_CACHE" -maxdepth 1 -name "$name-*" ! -name "$name-$key" -exec rm -rf {} +
    fi
    printf '%s\n' "$done"
}

WIN_SQLITE_FLAGS="-O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
 -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB
 -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1
 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_USE_URI=1
 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION
 -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000"

# One shared sqlite3.dll: Qt's driver and rastro's own functions must work on one SQLite.
win_build_sqlite() {
    local prefix=$1 work=$2
    mkdir -p "$work/amalgamation" "$prefix/bin" "$prefix/lib" "$prefix/include"
    (cd "$work/amalgamation" && "$WIN_SQLITE_SRC/configure" --disable-tcl >/dev/null &&
        make sqlite3.c) || return 1
    # shellcheck disable=SC2086
    $WIN_TRIPLE-gcc-posix $WIN_SQLITE_FLAGS -shared -static-libgcc "$work/amalgamation/sqlite3.c" \
        -o "$prefix/bin/sqlite3.dll" -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a" || return 1
    cp "$work/amalgamation/sqlite3.h" "$work/amalgamation/sqlite3ext.h" "$prefix/include/"
}

win_build_xlsxwriter() {
    local prefix=$1 work=$2
    cmake -S "$WIN_XLSX_SRC" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STATIC_MSVC_RUNTIME=OFF \
        -DZLIB_LIBRARY=/usr/$WIN_TRIPLE/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$WIN_TRIPLE/include &&
        cmake --build "$work/build" -j "$JOBS" && cmake --install "$work/build" || return 1
    # Relocatable, since the folder is renamed after the build, and zlib linked statically (a
    # copy of Debian's MinGW libz.a under a name only it has), so that rastro.dll needs no
    # zlib1.dll of its own.
    cp /usr/$WIN_TRIPLE/lib/libz.a "$prefix/lib/libxlsxwriter_zlib.a"
    sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' -e 's|-lz$|-lxlsxwriter_zlib|' \
        "$prefix/lib/pkgconfig/xlsxwriter.pc"
}

win_build_gtest() {
    local prefix=$1 work=$2
    cmake -S /usr/src/googletest -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -Dgtest_disable_pthreads=OFF &&
        cmake --build "$work/build" -j "$JOBS" && cmake --install "$work/build"
}

# qpdf (the PDFs' metadata and attached rows) with the libjpeg it needs, both static, both from
# Debian's sources; qpdf's own cryptography, so that no crypto library is needed.
win_build_qpdf() {
    local prefix=$1 work=$2
    cmake -S "$WIN_JPEG_SRC" -B "$work/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF \
        -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF &&
        cmake --build "$work/jpeg" -j "$JOBS" && cmake --install "$work/jpeg" || return 1
    # qpdf's configure checks link "Advapi32", a name MinGW spells in lower case: on a
    # case-sensitive file system they would fail (and stdint.h go missing) without the alias.
    mkdir -p "$work/case"
    ln -sf /usr/$WIN_TRIPLE/lib/libadvapi32.a "$work/case/libAdvapi32.a"
    cmake -S "$WIN_QPDF_SRC" -B "$work/qpdf" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_EXE_LINKER_FLAGS="-L$work/case" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_STATIC_LIBS=ON -DUSE_IMPLICIT_CRYPTO=OFF -DREQUIRE_CRYPTO_NATIVE=ON \
        -DBUILD_DOC=OFF -DINSTALL_EXAMPLES=OFF -DINSTALL_MANUAL=OFF -DINSTALL_CMAKE_PACKAGE=OFF \
        -DQTEST_COLOR=OFF \
        -DCMAKE_PREFIX_PATH="$prefix" -DJPEG_INCLUDE_DIR="$prefix/include" \
        -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -DZLIB_INCLUDE_DIR=/usr/$WIN_TRIPLE/include \
        -DZLIB_LIBRARY=/usr/$WIN_TRIPLE/lib/libz.a &&
        cmake --build "$work/qpdf" -j "$JOBS" --target libqpdf &&
        cmake --install "$work/qpdf" --component dev || return 1
    # Relocatable, libjpeg beside it (rastro links zlib statically itself).
    sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' -e 's|^libdir=.*|libdir=${prefix}/lib|' \
        -e 's|^includedir=.*|includedir=${prefix}/include|' -e '/^Requires.private:/d' \
        -e 's|^Libs: \(.*\)$|Libs: \1 -ljpeg|' "$prefix/lib/pkgconfig/libqpdf.pc"
}

# Only what rastro uses: Core, Gui, Widgets, Sql (SQLite), PrintSupport, Test, and the windows
# and offscreen platforms; Debian's Linux Qt of the same version runs moc, rcc and uic. Debian's
# source leaves out the Wintab header of the windows platform's tablet support (its licence
# allows no changes), so tablet events are off; rastro has no use for them.
WIN_QT_OPTIONS=(
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=OFF
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_ibase=OFF
    -DFEATURE_sql_db2=OFF
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF
    -DFEATURE_direct2d1_1=OFF -DFEATURE_accessibility=ON -DFEATURE_glib=OFF
    -DFEATURE_tabletevent=OFF)

win_build_qt() {
    local prefix=$1 work=$2
    cmake -S "$WIN_QT_SRC" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_PREFIX_PATH="$WIN_SQLITE" -DSQLite3_INCLUDE_DIR="$WIN_SQLITE/include" \
        -DSQLite3_LIBRARY="$WIN_SQLITE/lib/libsqlite3.dll.a" "${WIN_QT_OPTIONS[@]}" || return 1
    grep -q '^QT_FEATURE_sql_sqlite:INTERNAL=ON' "$work/build/CMakeCache.txt" || { echo "no SQLite driver"; return 1; }
    nice cmake --build "$work/build" -j "$JOBS" && cmake --install "$work/build" || return 1
    # Qt's own translations (Debian's, the same for every platform), where Qt looks for them.
    mkdir -p "$prefix/translations"
    cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"
}

# Builds or reuses every dependency; sets WIN_QT, WIN_SQLITE, WIN_XLSX, WIN_GTEST and WIN_QPDF.
win_dependencies() {
    win_check_tools
    mkdir -p "$WIN_CACHE"
    local qt_version sqlite_version xlsx_version
    qt_version=$(win_installed_version qt6-base-dev)
    [ -n "$qt_version" ] || win_die "Debian's qt6-base-dev is not installed (run: ./run demo once)"
    sqlite_version=$(win_installed_version libsqlite3-dev)
    xlsx_version=$(win_installed_version libxlsxwriter-dev)
    [ -n "$sqlite_version" ] && [ -n "$xlsx_version" ] ||
        win_die "libsqlite3-dev and libxlsxwriter-dev must be installed (run: ./run demo once)"

    WIN_SQLITE_SRC=$(win_source sqlite3 "$sqlite_version")
    WIN_SQLITE=$(win_component sqlite "$(win_key "sqlite3 $sqlite_version" "$WIN_SQLITE_FLAGS")" win_build_sqlite)

    WIN_XLSX_SRC=$(win_source libxlsxwriter "$xlsx_version")
    WIN_XLSX=$(win_component xlsxwriter "$(win_key "libxlsxwriter $xlsx_version" \
        "$(win_installed_version libz-mingw-w64-dev)")" win_build_xlsxwriter)

    WIN_GTEST=$(win_component gtest "$(win_key "googletest $(win_installed_version libgtest-dev)")" \
        win_build_gtest)

    local qpdf_version jpeg_version
    qpdf_version=$(win_installed_version libqpdf-dev)
    jpeg_version=$(win_installed_version libjpeg62-turbo-dev)
    [ -n "$qpdf_version" ] && [ -n "$jpeg_version" ] ||
        win_die "libqpdf-dev must be installed (run: ./run demo once)"
    WIN_QPDF_SRC=$(win_source qpdf "$qpdf_version")
    WIN_JPEG_SRC=$(win_source libjpeg-turbo "$jpeg_version")
    WIN_QPDF=$(win_component qpdf "$(win_key "qpdf $qpdf_version" "libjpeg-turbo $jpeg_version")" \
        win_build_qpdf)

    WIN_QT_SRC=$(win_source qt6-base "$qt_version")
    WIN_QT=$(win_component qt "$(win_key "qt6-base $qt_version" "${WIN_QT_OPTIONS[*]}" \
        "$(basename "$WIN_SQLITE")")" win_build_qt)
}

# --- rastro for Windows ---------------------------------------------------------------------

WIN_BUILD_DIR=build-win32
WIN_GCC_RUNTIME=(libgcc_s_dw2-1.dll libstdc++-6.dll)
WIN_PTHREAD_RUNTIME=libwinpthread-1.dll

# Folder of the MinGW runtime DLLs every program and Qt need beside them.
win_runtime_dirs() {
    dirname "$($WIN_TRIPLE-g++-posix -print-file-name=libstdc++-6.dll)"
    dirname "$($WIN_TRIPLE-g++-posix -print-file-name=$WIN_PTHREAD_RUNTIME)"
}

win_build_rastro() {
    local prefixes="$WIN_QT;$WIN_SQLITE;$WIN_XLSX;$WIN_GTEST;$WIN_QPDF"
    if [ ! -f "$WIN_BUILD_DIR/CMakeCache.txt" ] ||
        ! grep -q "^RASTRO_WIN_PREFIXES:STRING=$prefixes\$" "$WIN_BUILD_DIR/CMakeCache.txt"; then
        log "configuring the Windows build in $WIN_BUILD_DIR"
        cmake -S . -B "$WIN_BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTRO_WIN_PREFIXES:STRING="$prefixes" \
            -DCMAKE_PREFIX_PATH="$prefixes" -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
            -DZLIB_USE_STATIC_LIBS=ON -DRASTRO_BENCH=OFF >/dev/null
    fi
    log "building rastro for $WIN_TRIPLE"
    cmake --build "$WIN_BUILD_DIR" -j "$JOBS"
}

# Sets WIN_WINE_OK=1 when Wine runs a 32-bit program of this build in a fresh prefix with the
# fonts the templates name.
win_wine_prefix() {
    WIN_WINE_OK=0
    export WINEPREFIX=$PWD/$WIN_BUILD_DIR/wine WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
    local runtime
    runtime=$(win_runtime_dirs | sort -u | tr '\n' ';')
    # Wine's search path for the DLLs of the tests and tools: Qt, SQLite and the MinGW runtime.
    export WINEPATH="$WIN_QT/bin;$WIN_SQLITE/bin;$runtime"
    command -v wine >/dev/null || { log "Wine is missing (sudo apt-get install wine wine32:i386)"; return 0; }
    if [ ! -f "$WINEPREFIX/.rastro-ready" ]; then
        rm -rf "$WINEPREFIX"
        log "creating the Wine prefix $WINEPREFIX"
        wineboot --init >/dev/null 2>&1 || true
        wineserver -w 2>/dev/null || true
        [ -f "$WINEPREFIX/system.reg" ] || { log "Wine cannot make a 32-bit prefix"; return 0; }
        touch "$WINEPREFIX/.rastro-ready"
    fi
    if wine "$WIN_BUILD_DIR/rastro-demo-db.exe" --help >/dev/null 2>&1; then
        WIN_WINE_OK=1
    else
        log "Wine cannot run the 32-bit programs of $WIN_BUILD_DIR"
    fi
}

WIN_PASSED=0
WIN_FAILED=0
WIN_FAILURES=()
win_result() { # NAME STATUS
    if [ "$2" -eq 0 ]; then
        WIN_PASSED=$((WIN_PASSED + 1))
        log "passed: $1"
    else
        WIN_FAILED=$((WIN_FAILED + 1))
        WIN_FAILURES+=("$1")
        log "FAILED: $1"
    fi
}

# The exports as a 32-bit host's GetProcAddress sees them: exactly the six plain names.
win_check_exports() {
    local names expected
    names=$($WIN_TRIPLE-objdump -p "$WIN_BUILD_DIR/rastro.dll" |
        awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^[ \t]*\[/ {print $NF} t && /^$/ {t=0}' | sort)
    expected=$(printf '%s\n' DBSyncXE Ex_F_RMapaRegistroPHV6 Ex_F_RMapeamentoCamaraResfriamentoV6 \
        LibExit SetEmpresa rastro_last_error | sort)
    printf 'exports of rastro.dll (objdump -p):\n%s\n' "$names" | sed 's/^/    /' >&2
    [ "$names" = "$expected" ] && file "$WIN_BUILD_DIR/rastro.dll" | grep -q 'PE32 .*Intel 80386'
}

# The test programs under Wine, through CTest (the toolchain makes Wine their emulator); which
# programs and cases run is said beside each test in tests/.
win_run_tests() {
    local log_file=$WIN_BUILD_DIR/ctest.log
    log "running the test programs under Wine (log: $log_file)"
    (cd "$WIN_BUILD_DIR" && ctest -j "$JOBS" --timeout 1200 --output-on-failure) > "$log_file" 2>&1 || true
    local name status
    while read -r name status; do
        win_result "test program $name" "$status"
    done < <(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*[ *]*\(Passed\|\*\*\*Failed\|Failed\|\*\*\*Timeout\|\*\*\*Exception\|Not Run\).*/\1 \2/p' "$log_file" |
        awk '{print $1, ($2 == "Passed") ? 0 : 1}')
    grep -q 'tests passed' "$log_file" || win_result "ctest itself (see $log_file)" 1
}

# A demo day written by the Windows generator, for the host script and the reports; the Linux
# generator writes the same day for the comparison.
WIN_DEMO_DATE=${RASTRO_WIN_DEMO_DATE:-$(date +%Y-%m-%d)}
win_demo_databases() {
    local dir=$WIN_BUILD_DIR/demo
    rm -rf "$dir"
    mkdir -p "$dir"
    local win_status=0
    wine "$WIN_BUILD_DIR/rastro-demo-db.exe" --out "$dir/erp-win" --date "$WIN_DEMO_DATE" \
        > "$dir/demo-win.txt" 2>&1 || win_status=$?
    "$BUILD_DIR/rastro-demo-db" --out "$dir/erp-linux" --date "$WIN_DEMO_DATE" > "$dir/demo-linux.txt" 2>&1 ||
        win_die "the Linux demo generator failed: $(cat "$dir/demo-linux.txt")"
    local same=0 f
    if [ $win_status -eq 0 ]; then
        for f in "$dir"/erp-linux/*.db; do
            cmp -s <(sqlite3 "$f" .dump) <(sqlite3 "$dir/erp-win/$(basename "$f")" .dump) ||
                { log "the Windows demo's $(basename "$f") differs from the Linux one"; same=1; }
        done
    fi
    win_result "rastro-demo-db.exe writes the same demo day as on Linux" $((win_status || same))
    win_settings "$dir/settings-win.txt" "$(winepath -w "$dir/erp-win")"
    win_settings "$dir/settings-linux.txt" "$PWD/$dir/erp-linux"
}

win_settings() { # FILE FOLDER
    printf 'SERVER NAME=sqlite:%s\r\nUSER NAME=QUALIDADE\r\nPASSWORD=qualidade\r\nDEFAULT COMPANY=1\r\nROLE PASSWORD=%s\r\n' \
        "$2" "${RASTRO_ROLE_PASSWORD:-VORLAUSER2024}" > "$1"
}

# rastro-host.exe loads rastro.dll with LoadLibrary and drives the protocol twice.
win_host_script() {
    local dir=$WIN_BUILD_DIR/demo script=$WIN_BUILD_DIR/demo/host-steps.txt
    cat > "$script" <<STEPS
# Load, connect, change company, both reports answered, leave, unload: twice.
load
DBSyncXE settings-win.txt
SetEmpresa 1
answer cancel 500
R08 modal
answer cancel 500
R10 modal
LibExit
LibExit
unload
load
DBSyncXE settings-win.txt
answer cancel 500
R10 modal
answer cancel 500
R08 modal
LibExit
LibExit
unload
STEPS
    local status=0
    (cd "$dir" && wine ../rastro-host.exe --script host-steps.txt) > "$dir/host.log" 2>&1 || status=$?
    sed 's/^/    /' "$dir/host.log" >&2
    win_result "rastro-host.exe --script: LoadLibrary, both reports, LibExit, FreeLibrary, twice" $status
}

# pdftotext -layout of a PDF, pages parted by form feeds, with the printing date masked (the
# two programs print it a moment apart).
win_pdf_text() {
    pdftotext -layout "$1" - | sed -E 's|Emissão: [0-9]{2}/[0-9]{2}/[0-9]{4}( [0-9]{2}:[0-9]{2}:[0-9]{2})?|Emissão: dd/mm/aaaa|g'
}

# R08 and R10 for the demo's line and day under Wine, compared with the Linux build's PDFs.
# Both print as the plants' workstations do, in pt_BR: Wine takes the Windows user's locale
# (which Qt's numbers follow) from LC_ALL; the Linux tool prints pt_BR where the locale is C.
win_reports() {
    local dir=$WIN_BUILD_DIR/demo report line date
    line=$(sed -n 's/^ *demo line: \([0-9]*\) .*/\1/p' "$dir/demo-linux.txt" | head -n 1)
    [ -n "$line" ] || line=$("$BUILD_DIR/rastro-demo-db" --summary "$dir/erp-linux" |
        sed -n 's/^ *demo line: \([0-9]*\) .*/\1/p' | head -n 1)
    date=$(date -d "$WIN_DEMO_DATE" +%d/%m/%Y)
    for report in R08 R10; do
        local status=0
        (cd "$dir" && LC_ALL=pt_BR.UTF-8 wine ../rastro-report.exe --settings settings-win.txt --report $report \
            --line "$line" --date "$date" --pdf "$report-win.pdf") > "$dir/$report-win.log" 2>&1 ||
            status=1
        "$BUILD_DIR/rastro-report" --settings "$dir/settings-linux.txt" --report $report \
            --line "$line" --date "$date" --pdf "$dir/$report-linux.pdf" > "$dir/$report-linux.log" 2>&1 ||
            win_die "the Linux $report failed: $(cat "$dir/$report-linux.log")"
        if [ $status -eq 0 ]; then
            if ! diff <(win_pdf_text "$dir/$report-linux.pdf") <(win_pdf_text "$dir/$report-win.pdf") \
                > "$dir/$report.diff"; then
                log "$report: the text differs from Linux's (see $dir/$report.diff)"
                head -n 20 "$dir/$report.diff" >&2
                status=1
            fi
        else
            cat "$dir/$report-win.log" >&2
        fi
        win_result "rastro-report.exe $report: $(pdfinfo "$dir/$report-win.pdf" 2>/dev/null |
            sed -n 's/^Pages: *//p') pages, the same text as on Linux" $status
    done
}

# The DLLs that FILE... need and that this build provides (system DLLs are Windows' own), with
# what those need in turn.
win_dll_closure() {
    local search=("$WIN_QT/bin" "$WIN_SQLITE/bin")
    mapfile -t -O ${#search[@]} search < <(win_runtime_dirs | sort -u)
    local queue=("$@") seen=() f dll dir
    while [ ${#queue[@]} -gt 0 ]; do
        f=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r dll; do
            [[ " ${seen[*]} " == *" $dll "* ]] && continue
            for dir in "${search[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    seen+=("$dll")
                    queue+=("$dir/$dll")
                    printf '%s\n' "$dir/$dll"
                    break
                fi
            done
        done < <($WIN_TRIPLE-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
    done
}

# out/rastro-win32.zip: rastro.dll with what it needs to load beside a host program, and the
# installer's notes.
win_zip() {
    local stage=$WIN_BUILD_DIR/zip
    rm -rf "$stage"
    mkdir -p "$stage/rastro/platforms" "$stage/rastro/styles" "$stage/rastro/sqldrivers" \
             "$stage/rastro/translations" out
    local root=$stage/rastro
    cp "$WIN_BUILD_DIR/rastro.dll" "$root/"
    # The platforms (windows, and offscreen, which the library falls back to in a session
    # without a desktop), the native look and the embedded database's driver: the plugins Qt
    # loads for rastro's windows and sessions.
    cp "$WIN_QT/plugins/platforms/qwindows.dll" "$WIN_QT/plugins/platforms/qoffscreen.dll" \
        "$root/platforms/"
    cp "$WIN_QT/plugins/styles/qwindowsvistastyle.dll" "$root/styles/"
    cp "$WIN_QT/plugins/sqldrivers/qsqlite.dll" "$root/sqldrivers/"
    local dll
    while read -r dll; do
        cp "$dll" "$root/"
    done < <(win_dll_closure "$root/rastro.dll" "$root"/platforms/*.dll "$root"/styles/*.dll \
        "$root"/sqldrivers/*.dll | sort -u)
    # Without their debugging sections: the build folder keeps those for a crash's backtrace.
    find "$root" -name '*.dll' -exec $WIN_TRIPLE-strip --strip-debug {} +
    cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$root/translations/"
    # Qt finds its plugins and translations beside the host program, where these files go.
    printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' > "$root/qt.conf"
    sed 's/$/\r/' cmake/windows/LEIA-ME.txt | iconv -f UTF-8 -t WINDOWS-1252 > "$root/LEIA-ME.txt"
    rm -f out/rastro-win32.zip
    (cd "$stage" && zip -q -r -X ../../out/rastro-win32.zip rastro)
    log "wrote out/rastro-win32.zip ($(unzip -Z1 out/rastro-win32.zip | grep -vc '/$') files)"
}

# The zip as the ERP's installer lays it out: its files in a host program's folder, nothing
# else on Wine's path; the host script must load and unload rastro.dll from there.
win_zip_loads() {
    local host=$WIN_BUILD_DIR/zip/host
    rm -rf "$host"
    mkdir -p "$host"
    (cd "$host" && unzip -q ../../../out/rastro-win32.zip && mv rastro/* . && rmdir rastro)
    cp "$WIN_BUILD_DIR/rastro-host.exe" "$WIN_BUILD_DIR/demo/settings-win.txt" "$host/"
    printf 'load\nDBSyncXE settings-win.txt\nSetEmpresa 1\nanswer cancel 500\nR10 modal\nLibExit\nunload\n' \
        > "$host/steps.txt"
    # The host itself needs Qt Widgets (it links Qt for its own window), which the zip carries.
    local status=0
    (cd "$host" && WINEPATH= wine rastro-host.exe --script steps.txt) > "$host/host.log" 2>&1 ||
        status=$?
    [ $status -eq 0 ] || cat "$host/host.log" >&2
    win_result "rastro.dll loads from the zip's files alone in a host folder" $status
}

# ./run windows [--check]: everything above, in order. --check does it only when the Qt build is
# already in the cache (so that a routine run never starts the long Qt build).
cmd_windows() {
    local check=0
    [ "${1:-}" = --check ] && check=1
    if [ $check -eq 1 ] && ! ls "$WIN_CACHE"/qt-*/.complete >/dev/null 2>&1; then
        log "no cross-built Qt in $WIN_CACHE: nothing to check (run ./run windows once)"
        return 0
    fi
    local started=$SECONDS
    install_packages
    win_install_packages
    win_dependencies
    # The Linux build makes the PDFs the Windows ones are compared with.
    configure "$BUILD_DIR"
    build "$BUILD_DIR" rastro-demo-db rastro-report
    win_build_rastro
    local exports=0
    win_check_exports || exports=1
    win_result "rastro.dll exports exactly the six plain names (objdump -p)" $exports
    win_zip
    win_wine_prefix
    if [ "$WIN_WINE_OK" -eq 1 ]; then
        # Wine hands QT_* variables to Windows programs only under a WINE prefix. The offscreen
        # platform reads its fonts from one folder: Liberation Sans for the templates' Arial,
        # as on Linux.
        export WINEQT_QPA_PLATFORM=offscreen
        WINEQT_QPA_FONTDIR=$(winepath -w /usr/share/fonts/truetype/liberation2)
        export WINEQT_QPA_FONTDIR
        win_run_tests
        win_demo_databases
        win_host_script
        win_reports
        win_zip_loads
        wineserver -k 2>/dev/null || true
    else
        log "the tests could not run: Wine cannot run 32-bit programs here (sudo apt-get install wine32:i386)"
    fi
    log "Windows build: out/rastro-win32.zip, $WIN_BUILD_DIR; cross-built dependencies in $WIN_CACHE"
    log "took $((SECONDS - started)) s"
    if [ "$WIN_WINE_OK" -ne 1 ]; then
        echo "tests not run (Wine cannot run 32-bit programs); $WIN_PASSED passed, $WIN_FAILED failed before Wine"
        return 1
    fi
    echo "$WIN_PASSED passed, $WIN_FAILED failed"
    [ "$WIN_FAILED" -eq 0 ] || { printf '  failed: %s\n' "${WIN_FAILURES[@]}"; return 1; }
}
