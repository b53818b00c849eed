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

# ---- help: alone on stdout; exit 0 when asked for, 2 for an option that is not allowed, which
# stderr names ----
for case in "0 /? " "2 /x Option_/x_is_not_allowed."; do
    set -- $case
    run /q "$2" /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/out.sql"
    expect "$1" "${3:+${3//_/ }}"
    [ "$(head -n 1 "$work/.out")" = "Command line options:" ] ||
        fail "help for $2 starts '$(head -n 1 "$work/.out")'"
    grep -qx "Command line options:" "$work/.out" || fail "help not shown for $2"
    grep -qxF $'   /?           \t- Gets this help' "$work/.out" ||
        fail "help for $2 lacks the option lines"
    tail -n 2 "$work/.out" | head -n 1 | grep -Eqx 'Tersify [0-9]+(\.[0-9]+)*' ||
        fail "help for $2 does not show the version"
    tail -n 1 "$work/.out" | grep -q 'GPL-3.0-or-later' ||
        fail "help for $2 does not end with the licence"
    for option in /ini /i /o /q /check /suggest /strict; do
        grep -q "^   $option" "$work/.out" || fail "help for $2 does not list $option"
    done
    [ "$(files)" = "$before" ] || fail "files written after help for $2: $(files)"
done

# ---- an option without its value: exit 1, named, no placeholder file anywhere ----
check_error "no value for /o: give /o filename" \
    /ini "$work/orders.ini" /i "$work/orders.sql" /o /q
[ ! -e "$(dirname "$program")/NullValue_xx" ] || fail "a placeholder file was written"

# ---- inputs are never destroyed; what is not a file is refused ----
mkfifo "$work/fifo"
before=$(files)
check_error "Cannot read \"$work/fifo\": it is a FIFO, not a file" \
    /ini "$work/orders.ini" /i "$work/fifo" /o "$work/out.sql" /q
check_error "Cannot save \"$work/fifo\": it is a FIFO, not a file" \
    /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/fifo" /q
check_error "Cannot save \"$work/orders.ini\": it is the ini file \"$work/orders.ini\"" \
    /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/orders.ini" /q
cp "$work/orders.sql" "$work/script.bak"
before=$(files)
check_error "Cannot save \"$work/script.sql\": its backup \"$work/script.bak\" is the script \"$work/script.bak\"" \
    /ini "$work/orders.ini" /i "$work/script.bak" /o "$work/script.sql" /q
rm "$work/fifo" "$work/script.bak"

# ---- /o that starts with "/" right after /o; a symlink is written through; modes are kept ----
mkdir "$work/real"
ln -s "$work/real/target.sql" "$work/link.sql"
printf 'old\r\n' >"$work/real/target.sql"
chmod 640 "$work/real/target.sql"
run /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/link.sql" /q
expect 0 ""
[ -L "$work/link.sql" ] || fail "the link was replaced"
cmp "$work/real/target.sql" "$expected" || fail "the link's target was not written"
[ "$(stat -c %a "$work/real/target.sql")" = 640 ] || fail "mode not kept: $(stat -c %a "$work/real/target.sql")"
[ "$(cat "$work/real/target.bak")" = $'old\r' ] || fail "no backup beside the link's target"
rm -r "$work/real" "$work/link.sql"

# ---- /check, /suggest and /strict: headless, with their exit statuses ----
status_is() { [ "$status" -eq "$1" ] || fail "$2: exit status $status, expected $1"; }
printf '[LongStrings]\r\nPreferredShippingMethodForCustomer = CompanyName\r\n' >"$work/bad.ini"
printf '[General]\r\nmax_len = 31\r\n\r\n[LongStrings]\r\nUnitPriceBeforeSeasonalDiscountApplied = UnitPrice\r\n' \
    >"$work/part.ini"
before=$(files)

run /ini "$work/orders.ini" /i "$work/orders.sql" /check
expect 0 ""
[ "$(cat "$work/.out")" = $'dialect standard (auto)\n0 errors, 0 warnings' ] ||
    fail "check of the example: $(cat "$work/.out")"

run /ini "$work/bad.ini" /i "$work/orders.sql" /check
status_is 3 "check with errors"
grep -q '^clash 4:4 short name CompanyName for PREFERREDSHIPPINGMETHODFORCUSTOMER' "$work/.out" ||
    fail "check: no clash reported: $(cat "$work/.out")"
[ "$(tail -n 1 "$work/.out")" = "4 errors, 0 warnings" ] || fail "check counts: $(tail -n 1 "$work/.out")"
[ ! -s "$work/.err" ] || fail "check wrote to standard error: $(cat "$work/.err")"

run /ini "$work/bad.ini" /i "$work/orders.sql" /o "$work/out.sql" /q /strict
status_is 3 "strict with errors"
grep -q '^clash ' "$work/.err" || fail "strict: no report on standard error"
[ "$(files)" = "$before" ] || fail "files written by check or strict: $(files)"

run /ini "$work/bad.ini" /i "$work/orders.sql" /o "$work/out.sql" /q
status_is 0 "q with check errors"
grep -q '^clash ' "$work/.err" || fail "q: no report on standard error after writing"
[ -s "$work/out.sql" ] || fail "q with check errors wrote nothing"
rm -f "$work/out.sql"

run /ini "$work/orders.ini" /i "$work/orders.sql" /o "$work/out.sql" /q /strict
expect 0 ""
cmp "$work/out.sql" "$expected" || fail "strict with a clean table: converted script differs"
rm -f "$work/out.sql"

# The proposals, appended under [LongStrings], leave the check without errors.
run /ini "$work/part.ini" /i "$work/orders.sql" /suggest
expect 0 ""
[ "$(grep -vc '^;' "$work/.out")" -eq 3 ] || fail "suggest: expected 3 proposals: $(cat "$work/.out")"
head -n 1 "$work/.out" | grep -q '^; \[Abbreviations\] CUSTOMER = Cust' ||
    fail "suggest: no comment line naming the abbreviations: $(cat "$work/.out")"
grep -q '^CustomerLoyaltyProgramEnrollmentDate  *= [A-Za-z]' "$work/.out" ||
    fail "suggest: no proposal for CustomerLoyaltyProgramEnrollmentDate: $(cat "$work/.out")"
cat "$work/.out" >>"$work/part.ini"
run /ini "$work/part.ini" /i "$work/orders.sql" /check
expect 0 ""
[ "$(tail -n 1 "$work/.out")" = "0 errors, 0 warnings" ] || fail "check after suggest: $(cat "$work/.out")"

run /ini "$work/none.ini" /i "$work/orders.sql" /suggest
expect 1 "ini file not found: $work/none.ini"
rm -f "$work/bad.ini" "$work/part.ini"

# ---- pipes: standard input to standard output, a 3 MB script, then back with /restore ----
# 4096 copies of the example (5 MB), and of its converted form for the expected output.
double12() { # from to
    cp "$1" "$2"
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do cat "$2" "$2" >"$2.next" && mv "$2.next" "$2"; done
}
double12 "$source/examples/orders.sql" "$work/big.sql"
double12 "$expected" "$work/big_expected.sql"
[ "$(stat -c %s "$work/big.sql")" -gt 3000000 ] || fail "pipes: the script is under 3 MB"
set +e
"$program" /ini "$work/orders.ini" /i - /o - /q <"$work/big.sql" 2>"$work/.err" | gzip >"$work/big.sql.gz"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || fail "pipe: exit status $status: $(cat "$work/.err")"
gunzip -c "$work/big.sql.gz" | cmp - "$work/big_expected.sql" ||
    fail "pipe: the converted script differs from the file conversion's"
set +e
gunzip -c "$work/big.sql.gz" | "$program" /i - /o - /restore 2>"$work/.err" >"$work/back.sql"
status=${PIPESTATUS[1]}
set -e
[ "$status" -eq 0 ] || fail "restore from a pipe: exit status $status: $(cat "$work/.err")"
cmp "$work/back.sql" "$work/big.sql" || fail "restore from a pipe: not the original script"
[ "$(cat "$work/.err")" = "-: 0 names restored, 0 comments kept" ] ||
    [ "$(tail -n 1 "$work/.err" | grep -c 'names restored, 0 comments kept')" -eq 1 ] ||
    fail "restore from a pipe: report '$(cat "$work/.err")'"
# A reader that went away: exit 1 and a message, no silent death by a signal.
set +e
"$program" /ini "$work/orders.ini" /i - /o - /q <"$work/big.sql" 2>"$work/.err" | head -c 10 >/dev/null
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 1 ] || fail "closed stdout: exit status $status, expected 1"
grep -q "cannot write to standard output" "$work/.err" || fail "closed stdout: '$(cat "$work/.err")'"
set +e
"$program" /ini "$work/orders.ini" /i "$work/orders.sql" /o - /q 2>"$work/.err" >&-
status=$?
set -e
[ "$status" -eq 1 ] || fail "stdout closed before the run: exit status $status, expected 1"
# /strict reads standard input for its check and again for the conversion: both see the script.
"$program" /ini "$work/orders.ini" /i - /o - /q /strict <"$source/examples/orders.sql" \
    >"$work/strict_pipe.sql" 2>"$work/.err" || fail "strict from a pipe: $(cat "$work/.err")"
cmp "$work/strict_pipe.sql" "$expected" || fail "strict from a pipe: not the converted script"
rm -f "$work/strict_pipe.sql"
rm -f "$work/big.sql" "$work/big.sql.gz" "$work/back.sql" "$work/big_expected.sql"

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
