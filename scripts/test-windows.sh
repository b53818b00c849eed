#!/usr/bin/env bash
# The Windows build: installs MinGW-w64 and Wine when missing, cross-builds tersify.exe (without
# the window) and the unit tests into build-windows/, runs the tests under Wine, then checks
# batch mode end to end through Wine's cmd against the Linux build's build/tersify (built first
# when missing), and last the download: the zip cpack makes, unpacked into a folder whose name
# holds spaces and non-ASCII characters, its program stripped and described, its README's
# example run from there.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

packages=(g++-mingw-w64-x86-64-posix wine64 googletest)
scripts/install-packages.sh --no-install-recommends "${packages[@]}"

[ -x build/tersify ] || scripts/setup.sh build

# The tests run under Wine through CMake's cross-compiling emulator; its settings live in the
# build folder, so runs never touch the user's own Wine.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DTERSIFY_GUI=OFF -DTERSIFY_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build-windows -j 2

# Two tests that start Wine at once on a new prefix race to create it: it is made first.
wine=$(command -v wine || echo /usr/lib/wine/wine64)
"$wine" wineboot --init >/dev/null 2>&1
"$(dirname "$wine")/wineserver" --wait
ctest --test-dir build-windows --output-on-failure -j 2
# Each test program is one CTest test here: count GoogleTest's own results and show every skip
# with its reason.
log=build-windows/Testing/Temporary/LastTest.log
passed=$(awk '/^\[  PASSED  \] [0-9]+ tests?\.$/ { n += $4 } END { print n + 0 }' "$log")
skipped=$(grep -c '^\[  SKIPPED \] .* ms)$' "$log" || true)
echo "Unit tests under Wine: $passed passed, $skipped skipped."
grep -h -A1 ': Skipped$' "$log" | grep -v '^--$' || true
bash tests/e2e/batch-windows.sh build-windows/tersify.exe build/tersify .
bash tests/e2e/zip-windows.sh build-windows .
echo "Windows build: all tests passed under Wine in $((SECONDS - start)) s."
