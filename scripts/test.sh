#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test, with the format and layer checks;
# then builds and checks the .deb from a clean folder; then builds the tests once more with
# AddressSanitizer and UndefinedBehaviorSanitizer in their own folder and runs them again; then
# cross-builds tersify.exe, its window and the unit tests for Windows and runs them under Wine
# (scripts/test-windows.sh); then fuzzes the parsers and the conversion briefly with clang
# (fuzz/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The Windows window needs Qt built for MinGW, about half an hour on two cores the first time on
# a machine (then reused from its cache): it builds while the Linux suites run, and the Windows
# stage waits for it.
qt_log=$PWD/build-windows-qt.log
scripts/build-windows-qt.sh >"$qt_log" 2>&1 &
qt_build=$!

scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERSIFY_WERROR=ON
scripts/check-format.sh
scripts/check-layers.sh
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/test-package.sh build-package

scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTERSIFY_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^e2e\.'

wait "$qt_build" || { tail -n 40 "$qt_log" >&2; echo "FAIL: Qt for MinGW did not build" >&2; exit 1; }
scripts/test-windows.sh

fuzz/run.sh 60
echo "All tests passed (normal and sanitized builds, the Windows build under Wine, fuzzing)."
