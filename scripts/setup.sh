#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing Tersify, then configures
# and builds into the folder given (default: build). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqscintilla2-qt6-dev qt6-qpa-plugins
          libgl-dev libgtest-dev xvfb xdotool x11-apps imagemagick fonts-dejavu-core locales
          clang-format dpkg-dev file desktop-file-utils man-db librsvg2-bin
          clang libclang-rt-14-dev llvm firebird3.0-server firebird3.0-utils)
scripts/install-packages.sh "${packages[@]}"

# A locale with a decimal comma lets the tests show that INI numbers ignore the process locale
# (the window sets it from the environment).
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not add the de_DE.UTF-8 locale; one test will be skipped."
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir"
