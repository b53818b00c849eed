#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test, with the format and layer checks;
# then builds and checks the .deb from a clean folder; then builds the tests once more with
# AddressSanitizer and UndefinedBehaviorSanitizer in their own folder and runs them again; then
# cross-builds tersify.exe and the unit tests for Windows and runs them under Wine
# (scripts/test-windows.sh); then fuzzes the parsers and the conversion briefly with clang
# (fuzz/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERSIFY_WERROR=ON
scripts/check-format.sh
scripts/check-layers.sh
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/test-package.sh build-package

scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTERSIFY_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^e2e\.'

scripts/test-windows.sh

fuzz/run.sh 60
echo "All tests passed (normal and sanitized builds, the Windows build under Wine, fuzzing)."
