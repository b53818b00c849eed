#!/usr/bin/env bash
# The Windows window end to end under Wine on a virtual X display: tersify.exe, as unpacked from
# the zip, opens a script whose name holds non-ASCII characters with the example table; F5 runs
# Run! and Ctrl+S saves the script; the saved file must equal what the Linux program writes in
# batch mode for the same inputs. Screenshots: /tmp/tersify-wine-window.png (opened),
# /tmp/tersify-wine-run.png (after Run! and the save).
# Usage: window-windows.sh TERSIFY_EXE SOURCE_DIR LINUX_PROGRAM
set -euo pipefail

if [ -z "${TERSIFY_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
        env TERSIFY_E2E_DISPLAY=1 bash "$0" "$@"
fi

exe=$(realpath "$1")
source=$(realpath "$2")
linux_program=$(realpath "$3")
wine=${TERSIFY_WINE:-$(command -v wine || echo /usr/lib/wine/wine64)}
# Wine hands window titles to X in the locale's encoding: UTF-8 keeps every character.
export WINEDEBUG=-all LC_ALL=C.UTF-8
work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/e2e/wait-until.sh
. "$(dirname "${BASH_SOURCE[0]}")/wait-until.sh"
# shellcheck source=tests/e2e/windows-path.sh
. "$(dirname "${BASH_SOURCE[0]}")/windows-path.sh"
screenshot() { command -v import >/dev/null && import -window root "$1" || true; }
differs() { ! cmp -s "$1" "$2"; }

script="Données été.sql"
cp "$source/examples/orders.sql" "$work/$script"
cp "$source/examples/orders.sql" "$work/original.sql"
cp "$source/examples/orders.ini" "$work/orders.ini"
"$linux_program" /ini "$work/orders.ini" /i "$work/original.sql" /o "$work/expected.sql" /q

# Full paths, as Windows gives them: a name without a folder would be the program's folder's.
"$wine" "$exe" /ini "$(windows_path "$work/orders.ini")" /i "$(windows_path "$work/$script")" \
    2>"$work/stderr" &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Tersify$' | head -n 1) ||
    { echo "FAIL: the window did not appear under Wine" >&2; cat "$work/stderr" >&2; exit 1; }
title="$script - Tersify"
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
wait_until 30 title_is "$title" || {
    screenshot /tmp/tersify-wine-window.png
    echo "FAIL: the title reads \"$(xdotool getwindowname "$window")\", not \"$title\"" >&2
    exit 1
}
sleep 1
screenshot /tmp/tersify-wine-window.png

xdotool windowfocus --sync "$window"
xdotool key --delay 100 F5
title_changed() { ! title_is "$title"; }
wait_until 30 title_changed ||
    { echo "FAIL: Run! (F5) changed nothing" >&2; exit 1; }
xdotool key --delay 100 ctrl+s
wait_until 30 differs "$work/$script" "$work/original.sql" ||
    { echo "FAIL: Ctrl+S saved nothing" >&2; exit 1; }
sleep 0.5
screenshot /tmp/tersify-wine-run.png
cmp "$work/$script" "$work/expected.sql" ||
    { echo "FAIL: the window's saved script differs from the Linux program's output" >&2; exit 1; }
echo "The Windows window under Wine: \"$title\" opened, F5 and Ctrl+S saved the converted script."
