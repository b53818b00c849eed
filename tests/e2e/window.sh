#!/usr/bin/env bash
# The window end to end on a virtual X display: the real program opens the example script with
# a copy of the example table that leaves one name untranslated; Run! asks about that error
# (Show Check converts nothing, Run anyway converts); Run! and Parse SQL! run from their keys and
# their menu mnemonics; the converted script is saved through File / SaveAs...
# and must equal what batch mode writes for the same inputs; the Long Names editor is copied
# into the INI editor and saved through ini File / SaveAs... to read what the scan listed;
# Ctrl+S on the ini File tab saves the INI text, not the script; Exit with unsaved edits asks,
# Cancel keeps the window and No ends it. Then a large script: wrapping turned on, Ctrl+End and Up
# right after it opens must leave the window answering (a hang check with a generous bound, not a speed test).
# A file dropped on the window cannot be driven here (xdotool has no drag source): the widget
# tests drop real QDropEvents on the window and its editors.
# Screenshots: /tmp/tersify-window.png (after Run!), /tmp/tersify-menu.png (a menu open),
# /tmp/tersify-run-errors.png (Run!'s question), /tmp/tersify-check.png (Show Check's report),
# /tmp/tersify-close.png (the close question), /tmp/tersify-large.png (the large script's end).
# Usage: window.sh PROGRAM SOURCE_DIR
set -euo pipefail

for tool in xvfb-run Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 0
    fi
done
if [ -z "${TERSIFY_E2E_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
        env TERSIFY_E2E_DISPLAY=1 bash "$0" "$@"
fi

program=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
# What the window remembers stays in this run.
export XDG_CONFIG_HOME="$work/config"
app_pid=
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
# Qt's own file dialog, whatever desktop the caller runs.
unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=xcb

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# shellcheck source=tests/e2e/wait-until.sh
. "$(dirname "${BASH_SOURCE[0]}")/wait-until.sh"
# With no window manager the focus is the only notion of the active window.
focused_window() { xdotool getwindowfocus 2>/dev/null; }
focus_is_not() { [ "$(focused_window)" != "$1" ]; }
focus_is() { [ "$(focused_window)" = "$1" ]; }
has_file() { [ -s "$1" ]; }
screenshot() { command -v import >/dev/null && import -window root "$1" || true; }
# Sends keys to whatever window has the focus (X ignores keys sent to a given window).
keys() { xdotool key --delay 60 "$@"; }

# The example table without its last translation, for Parse SQL! to find.
cp "$source/examples/orders.sql" "$work/orders.sql"
grep -v '^UnitPriceBeforeSeasonalDiscountApplied' "$source/examples/orders.ini" >"$work/orders.ini"
DISPLAY='' "$program" /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/expected.sql" /q ||
    { echo "FAIL: batch mode could not write the expected script" >&2; exit 1; }
cmp -s "$work/expected.sql" "$work/orders.sql" && fail "the expected script is not converted"

"$program" /ini "$work/orders.ini" /i "$work/orders.sql" 2>"$work/stderr" &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Tersify$' | head -n 1) ||
    { echo "FAIL: the window did not appear" >&2; cat "$work/stderr" >&2; exit 1; }
xdotool windowfocus --sync "$window"
# The window restarts itself once so that its large buffers get huge pages.
tr '\0' '\n' <"/proc/$app_pid/environ" | grep -qx 'GLIBC_TUNABLES=glibc.malloc.hugetlb=1' ||
    fail "the window did not restart with huge pages for its allocations"

# Saves through the file dialog that the keys open: waits for it, types the path, waits for the
# file.
save_through_dialog() { # path, keys...
    local path=$1
    shift
    keys "$@"
    wait_until 15 focus_is_not "$window" || { fail "no dialog for $*"; return; }
    local dialog
    dialog=$(focused_window)
    keys ctrl+a
    xdotool type --delay 20 "$path"
    keys Return
    wait_until 15 has_file "$path" || fail "nothing saved to $path"
    wait_until 15 focus_is_not "$dialog" || fail "the dialog did not close"
    # No window manager gives the focus back.
    xdotool windowfocus --sync "$window"
}

title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
running() { kill -0 "$app_pid" 2>/dev/null; }
file_holds() { grep -q "$2" "$1" 2>/dev/null; }

keys alt+i
sleep 0.5
screenshot /tmp/tersify-menu.png
keys Escape Escape

# Run! finds the name left out too long: it asks first. Show Check converts nothing; Run anyway
# converts.
keys F5
wait_until 15 focus_is_not "$window" || fail "Run! with an error in the table asked nothing"
sleep 0.5
screenshot /tmp/tersify-run-errors.png
box=$(focused_window)
keys s
wait_until 15 focus_is_not "$box" || fail "Show Check did not close the question"
xdotool windowfocus --sync "$window"
sleep 0.5
screenshot /tmp/tersify-check.png
title_is "orders.sql - Tersify" || fail "Show Check changed the script"
keys F5
wait_until 15 focus_is_not "$window" || fail "the second Run! asked nothing"
box=$(focused_window)
keys r
wait_until 15 title_is "orders.sql* - Tersify" || fail "Run anyway did not convert the script"
wait_until 15 focus_is_not "$box" || fail "Run anyway did not close the question"
xdotool windowfocus --sync "$window"
keys alt+p # Parse SQL!: shows the Long Names
sleep 0.5

# Show the converted script: the tab two to the left of the Long Names.
keys ctrl+shift+Tab ctrl+shift+Tab
sleep 0.5
screenshot /tmp/tersify-window.png

save_through_dialog "$work/out.sql" alt+f a
cmp "$work/out.sql" "$work/expected.sql" || fail "the saved script differs from batch mode's"

# The Long Names editor, through the clipboard into the INI editor and out through its SaveAs.
keys ctrl+Tab ctrl+Tab
xdotool mousemove --window "$window" 340 300 click 1
keys ctrl+a ctrl+c ctrl+shift+Tab
xdotool mousemove --window "$window" 340 300 click 1
keys ctrl+a ctrl+v
save_through_dialog "$work/longnames.txt" alt+i a
ruler=';23456789 123456789 123456789 ^23456789      123456789 123456789 123456789 ^234'
mapfile -t lines < <(tr -d '\r' <"$work/longnames.txt")
[ "${#lines[@]}" -eq 2 ] || fail "Long Names holds ${#lines[@]} lines, expected 2"
[ "${lines[0]:-}" = "$ruler" ] || fail "Long Names line 1: '${lines[0]:-}'"
[[ "${lines[1]:-}" == UnitPriceBeforeSeasonalDiscountApplied\ * ]] ||
    fail "Long Names line 2: '${lines[1]:-}'"

# Ctrl+S on the ini File tab saves the INI text (now longnames.txt), never the script.
cp "$work/out.sql" "$work/out.before"
keys ctrl+End
xdotool type --delay 20 "; saved with Ctrl+S"
keys Return ctrl+s
wait_until 15 file_holds "$work/longnames.txt" "saved with Ctrl+S" || fail "Ctrl+S did not save the INI"
cmp -s "$work/out.sql" "$work/out.before" || fail "Ctrl+S on the ini File tab wrote the script"
[ -e "$work/out.bak" ] && fail "Ctrl+S on the ini File tab made a backup of the script"

# Exit with an unsaved edit asks; Cancel keeps the window, No ends the program.
keys ctrl+shift+Tab
xdotool type --delay 20 -- "-- unsaved"
keys alt+x
wait_until 15 focus_is_not "$window" || fail "Exit with unsaved edits asked nothing"
sleep 0.5
screenshot /tmp/tersify-close.png
keys Escape
sleep 1
running || fail "Cancel on the close question ended the program"
xdotool windowfocus --sync "$window" 2>/dev/null || fail "the window is gone after Cancel"
keys alt+x
wait_until 15 focus_is_not "$window" || fail "the second Exit asked nothing"
keys n
wait_until 15 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "No on the close question did not end the program"
if ! running; then
    wait "$app_pid" || fail "the program exited with status $?"
    app_pid=
fi
cmp -s "$work/out.sql" "$work/out.before" || fail "No saved the script"

# A large script (20 MB of long lines): wrapping turned on, Ctrl+End and Up at once, then a typed
# character must show in the title within a generous bound.
line="INSERT INTO \"OrderLineItemsWithExtendedPricing\" VALUES ($(printf '%0380d' 0));"
awk -v line="$line" 'BEGIN { for (i = 0; i < 50000; i++) print line }' >"$work/large.sql"
"$program" /ini "$work/orders.ini" /i "$work/large.sql" 2>>"$work/stderr" &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'large.sql - Tersify$' | head -n 1) ||
    { fail "the window with the large script did not appear"; window=; }
if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window"
    keys ctrl+shift+Tab alt+e w ctrl+End Up
    keys x
    wait_until 60 title_is "large.sql* - Tersify" || fail "the window did not answer after Ctrl+End"
    sleep 2
    screenshot /tmp/tersify-large.png
    keys alt+x
    wait_until 15 focus_is_not "$window" || fail "Exit with the large script edited asked nothing"
    keys n
    wait_until 30 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the large script's window did not end"
fi
if ! running; then
    wait "$app_pid" || fail "the program exited with status $?"
    app_pid=
fi

if [ "$failures" -ne 0 ]; then
    cat "$work/stderr" >&2
    exit 1
fi
echo "window end to end: OK (screenshots /tmp/tersify-window.png, /tmp/tersify-menu.png," \
    "/tmp/tersify-close.png, /tmp/tersify-large.png)"
