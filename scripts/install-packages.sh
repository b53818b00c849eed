#!/usr/bin/env bash
# Installs the Debian packages given that are not installed yet, with sudo when not root.
# Usage: install-packages.sh [--no-install-recommends] PACKAGE...
set -euo pipefail
apt_options=()
if [ "${1:-}" = "--no-install-recommends" ]; then
    apt_options+=(--no-install-recommends)
    shift
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    # The test command builds the Windows Qt in the background; its installs wait for ours.
    exec 9>"${TMPDIR:-/tmp}/tersify-install-packages.lock"
    flock 9
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq "${apt_options[@]}" "${missing[@]}"
fi
