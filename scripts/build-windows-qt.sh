#!/usr/bin/env bash
# Builds Qt (Core, Gui, Widgets, PrintSupport, Test and the platform plugins) and QScintilla for 64-bit
# Windows with Debian's MinGW-w64 compilers, from Debian's own source packages of the same versions
# as the Linux Qt the build machine has, into a cache folder that later runs reuse:
#   ${XDG_CACHE_HOME:-~/.cache}/tersify/mingw-qt-<Qt version>
# Prints that folder's path as its last line. Debian offers no Qt for MinGW, and the window of the
# Windows build needs one.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
started=$(date +%s)

scripts/install-packages.sh dpkg-dev patch cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev \
    qt6-base-dev-tools xz-utils

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qsci_version=$(dpkg-query -W -f='${Version}' libqscintilla2-qt6-dev 2>/dev/null ||
    apt-cache policy libqscintilla2-qt6-dev | awk '/Candidate:/ {print $2}')
upstream=${qt_version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tersify/mingw-qt-$upstream
if [ -f "$cache/.complete" ]; then
    echo "Qt $upstream for MinGW: reusing $cache"
    echo "$cache"
    exit 0
fi
echo "Qt $upstream for MinGW: building into $cache (about 30 minutes on two cores)"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# apt-get source needs source entries beside the binary ones the machine has.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    echo "Adding Debian's source entries (/etc/apt/sources.list.d/tersify-deb-src.sources)"
    (
        flock 9
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tersify-deb-src.sources >/dev/null
        "${sudo_cmd[@]}" apt-get update -qq
    ) 9>"${TMPDIR:-/tmp}/tersify-install-packages.lock"
fi

# An interrupted build goes on where it stopped: the sources and build folders are kept until
# the cache is complete.
work=$cache.work
mkdir -p "$work"
cd "$work"
if [ ! -f sources-unpacked ]; then
    apt-get source --download-only "qt6-base=$qt_version" "qscintilla2=$qsci_version" >/dev/null
    tar xf qt6-base_*.orig.tar.xz
    tar xf qscintilla2_*.orig.tar.gz
    touch sources-unpacked
fi
qt_src=$(echo "$work"/qtbase-everywhere-src-*)
qsci_src=$(echo "$work"/qscintilla2-*/)
# Our patches to this Qt version (each says why), applied once.
for patch_file in "$repo"/scripts/patches/qtbase-"$upstream"-*.patch; do
    [ -e "$patch_file" ] || continue
    patch -d "$qt_src" -p1 -R --dry-run -s <"$patch_file" >/dev/null 2>&1 ||
        patch -d "$qt_src" -p1 -s <"$patch_file"
done

toolchain=$repo/cmake/mingw-w64-x86_64-shared.cmake
step() { echo "[$(( $(date +%s) - started ))s] $*"; }
# Builds a folder, its output kept in a log beside it; on failure shows what failed.
build() { # folder
    if ! cmake --build "$1" --parallel "$(nproc)" >"$1.log" 2>&1; then
        grep -E -A12 '^FAILED' "$1.log" | head -n 60 >&2
        echo "Building $work/$1 failed; its whole output: $work/$1.log" >&2
        exit 1
    fi
}

step "configuring Qt"
# No tablet events: Debian's source leaves out the headers they need. No OpenGL, SQL, network or
# D-Bus: the window uses none of them. Test stays in for the window's widget tests under Wine; the
# download does not ship it. The image and text libraries come bundled, as Windows has none of its
# own.
cmake -S "$qt_src" -B qt-build -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$cache" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_testlib=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF \
    >qt-configure.log
step "building Qt"
build qt-build
cmake --install qt-build >/dev/null

step "building QScintilla"
cmake -S "$repo/cmake/qscintilla" -B qsci-build -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache" -DCMAKE_FIND_ROOT_PATH="$cache" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQSCINTILLA_SOURCE_DIR="$qsci_src" >qsci-configure.log
build qsci-build
cmake --install qsci-build >/dev/null

# Qt's DLLs link the compiler's runtime; a Windows folder holding them needs these beside them.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$cache/bin/"
done

cd "$repo"
rm -rf "$work"
touch "$cache/.complete"
step "done: Qt $upstream and QScintilla for MinGW in $cache ($(du -sh "$cache" | cut -f1))"
echo "$cache"
