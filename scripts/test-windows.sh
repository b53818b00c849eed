#!/usr/bin/env bash
# The Windows build: installs MinGW-w64 and Wine when missing, takes Qt and QScintilla for MinGW
# from their cache (scripts/build-windows-qt.sh builds it the first time), cross-builds
# tersify.exe, its window (tersify-window.dll) and the unit tests into build-windows/, runs the
# tests under Wine (the window's widget tests offscreen), then checks batch mode end to end
# through Wine's cmd against the Linux build's build/tersify (built first when missing), and last
# the download: the zip cpack makes, unpacked into a folder whose name holds spaces and non-ASCII
# characters, its program stripped and described, every DLL it needs inside, its README's example
# run from there, and the window started from there in Xvfb converting and saving a script.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

packages=(g++-mingw-w64-x86-64-posix wine64 googletest xvfb xdotool imagemagick)
scripts/install-packages.sh --no-install-recommends "${packages[@]}"
qt=$(scripts/build-windows-qt.sh | tee /dev/stderr | tail -n 1)

[ -x build/tersify ] || scripts/setup.sh build

# The tests run under Wine through CMake's cross-compiling emulator; its settings live in the
# build folder, so runs never touch the user's own Wine. The window's tests find the Qt DLLs and
# plugins in the cache (the zip carries its own).
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
. tests/e2e/windows-path.sh
WINEPATH=$(windows_path "$qt/bin") QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
export WINEPATH QT_PLUGIN_PATH
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DTERSIFY_GUI=ON -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTERSIFY_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build-windows -j 2

# One server for every test program: left to itself it stops when no program runs and the next
# one starts it again, and a program that meets it as it stops dies before its first test.
wine=$(command -v wine || echo /usr/lib/wine/wine64)
wineserver="$(dirname "$wine")/wineserver"
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# Two tests that start Wine at once on a new prefix race to create it: it is made first. Wine's
# services start with it and live as long as the server: started here, where they write nowhere,
# they hold no test program's output open for CTest to wait on.
"$wine" wineboot --init </dev/null >/dev/null 2>&1
# Each test program is one CTest test here: count GoogleTest's own results and show every skip
# with its reason.
log=build-windows/Testing/Temporary/LastTest.log
rm -f "$log.first"
if ! ctest --test-dir build-windows --output-on-failure -j 2; then
    # Wine itself failing to start a program ("wine client error") says nothing of the tests: then,
    # and only then, the failed programs run once more.
    grep -q '^wine client error' "$log" || exit 1
    echo "Wine failed to start a test program; running the failed ones once more." >&2
    mv "$log" "$log.first"
    ctest --test-dir build-windows --output-on-failure --rerun-failed
fi
logs=("$log")
[ -f "$log.first" ] && logs+=("$log.first")
passed=$(awk '/^\[  PASSED  \] [0-9]+ tests?\.$/ { n += $4 } END { print n + 0 }' "${logs[@]}")
skipped=$(cat "${logs[@]}" | grep -c '^\[  SKIPPED \] .* ms)$' || true)
echo "Unit tests under Wine: $passed passed, $skipped skipped."
grep -h -A1 ': Skipped$' "${logs[@]}" | grep -v '^--$' || true
bash tests/e2e/batch-windows.sh build-windows/tersify.exe build/tersify .
bash tests/e2e/zip-windows.sh build-windows . build/tersify
echo "Windows build: all tests passed under Wine in $((SECONDS - start)) s."
