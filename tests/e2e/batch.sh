#!/usr/bin/env bash
# Batch mode end to end, with no display: the real program converts the example script with
# the example table, keeps a backup of an output it replaces, and on every error exits 1 with
# a message naming the problem and writes nothing.
# Usage: batch.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$(realpath "$1")
source=$(realpath "$2")
expected="$source/tests/fixtures/orders_converted.sql"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/orders.sql" "$source/examples/orders.ini" "$work/"
unset DISPLAY WAYLAND_DISPLAY

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the program; leaves its exit status in $status and its output in $work/.out, $work/.err.
run() {
    set +e
    "$program" "$@" >"$work/.out" 2>"$work/.err"
    status=$?
    set -e
}

files() { (cd "$work" && ls -A | grep -v '^\.out$\|^\.err$' || true); }

expect() { # status stdout-file-or-empty stderr-text
    local want_status=$1 want_err=$2
    [ "$status" -eq "$want_status" ] || fail "exit status $status, expected $want_status"
    [ "$(cat "$work/.err")" = "$want_err" ] || fail "stderr: '$(cat "$work/.err")', expected '$want_err'"
}

# ---- the conversion ----
run /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/out.sql" /q
expect 0 ""
[ ! -s "$work/.out" ] || fail "unexpected output: $(cat "$work/.out")"
cmp "$work/out.sql" "$expected" || fail "converted script differs from $expected"
cmp "$work/orders.sql" "$source/examples/orders.sql" || fail "the input was changed"

# ---- a second run keeps the first output as the backup ----
printf 'older\r\n' >"$work/out.sql"
run /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/out.sql" /q
expect 0 ""
cmp "$work/out.sql" "$expected" || fail "second run: converted script differs"
[ "$(cat "$work/out.bak")" = $'older\r' ] || fail "the replaced output was not kept as out.bak"
rm "$work/out.sql" "$work/out.bak"

# ---- errors: exit 1, a message naming the problem, nothing written ----
before=$(files)
check_error() { # message, arguments...
    local message=$1
    shift
    run "$@"
    expect 1 "$message"
    [ "$(files)" = "$before" ] || fail "files written on error '$message': $(files)"
}
check_error "input file not found: $work/none.sql" \
    /ini "$work/orders.ini" /i "$work/none.sql" /o "$work/out.sql" /q
check_error "no input file: give /i filename" \
    /ini "$work/orders.ini" /o "$work/out.sql" /q
check_error "ini file not found: $work/none.ini" \
    /ini "$work/none.ini" /i "$work/orders.sql" /o "$work/out.sql" /q
check_error "no output file: give /o filename" \
    /ini "$work/orders.ini" /i "$work/orders.sql" /q
default_ini="$(dirname "$program")/tersify.ini"
if [ ! -e "$default_ini" ]; then
    check_error "ini file not found: $default_ini" /i "$work/orders.sql" /o "$work/out.sql" /q
fi

# ---- help: on stdout; exit 0 when asked for, 2 for an option that is not allowed ----
for case in "0 /?" "2 /x"; do
    set -- $case
    run /q "$2" /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/out.sql"
    expect "$1" ""
    [ "$(head -n 1 "$work/.out")" = "Command line options:" ] || fail "help not shown for $2"
    [ "$(sed -n 6p "$work/.out")" = $'   /?           \t- Gets this help' ] ||
        fail "help for $2 lacks the option lines"
    tail -n 1 "$work/.out" | grep -Eqx 'Tersify [0-9]+(\.[0-9]+)*' ||
        fail "help for $2 does not end with the version"
    [ "$(files)" = "$before" ] || fail "files written after help for $2: $(files)"
done

# ---- without /q and without a display: the help still prints, anything else says what to do ----
run /?
expect 0 ""
[ "$(head -n 1 "$work/.out")" = "Command line options:" ] || fail "help not shown for /? alone"
run /i "$work/orders.sql"
[ "$status" -eq 1 ] || fail "window without a display: exit status $status, expected 1"
grep -q "no display\|has no window" "$work/.err" || fail "window without a display: '$(cat "$work/.err")'"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "batch mode: all checks passed"
