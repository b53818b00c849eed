#!/usr/bin/env bash
# Batch mode against what a hostile user or machine hands it, end to end with the real program:
# a script that changes while it is converted, and runs short of memory at every step. Each
# ends with exit 1, one message naming the step and the file, and nothing written: no output,
# no temporary file.
# Usage: batch-hostile.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
files() { (cd "$work" && ls -A | grep -v '^\.out$\|^\.err$' || true); }

printf '[LongStrings]\r\nCustomerAddress = CustAddr\r\n' >"$work/t.ini"

# ---- the script changes while it is converted ----
# Large enough that the run is still reading when the change comes; the change waits until the
# program has the script mapped.
make_script() {
    yes 'SELECT "CustomerAddress", OrderLineDescription FROM CustomerOrders;' |
        head -c 100000000 >"$work/in.sql" || true # yes ends on the broken pipe
    touch -d '1 hour ago' "$work/in.sql"
}
for change in "truncate -s 4096" "dd if=/dev/zero bs=1M count=1 conv=notrunc status=none of="; do
    make_script
    printf 'older\r\n' >"$work/out.sql"
    before=$(files)
    "$program" /ini "$work/t.ini" /i "$work/in.sql" /o "$work/out.sql" /q \
        >"$work/.out" 2>"$work/.err" &
    pid=$!
    for _ in $(seq 2000); do
        grep -q "$work/in.sql" "/proc/$pid/maps" 2>/dev/null && break
        sleep 0.005
    done
    case $change in
    *of=) ${change}"$work/in.sql" ;;
    *) $change "$work/in.sql" ;;
    esac
    set +e
    wait "$pid"
    status=$?
    set -e
    want="\"$work/in.sql\" changed while it was being converted; nothing was written"
    [ "$status" -eq 1 ] || fail "$change: exit status $status, expected 1"
    [ "$(cat "$work/.err")" = "$want" ] || fail "$change: stderr '$(head -c 300 "$work/.err")'"
    [ "$(cat "$work/out.sql")" = $'older\r' ] || fail "$change: the old output was replaced"
    [ "$(files)" = "$before" ] || fail "$change: files left: $(files)"
done
rm -f "$work/in.sql" "$work/out.sql"

# ---- out of memory at every step ----
# A table of 20,000 keys and a script of 20 MB, under address-space limits from too small to
# start up to enough: every run either converts or says which step ran out, naming its files.
awk 'BEGIN { print "[LongStrings]"; for (i = 0; i < 20000; i++)
    printf "CustomerAddressNumber%07d = CA%07d\n", i, i }' >"$work/big.ini"
yes 'SELECT CustomerAddressNumber0000042, OrderLineDescription FROM CustomerOrders;' |
    head -c 20000000 >"$work/in.sql" || true
before=$(files)
steps=""
for megabytes in 30 45 60 80 100 130 160 240; do
    set +e
    prlimit --as=$((megabytes << 20)) "$program" /ini "$work/big.ini" /i "$work/in.sql" \
        /o "$work/out.sql" /q >"$work/.out" 2>"$work/.err"
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        [ -s "$work/out.sql" ] || fail "$megabytes MB: exit 0 without the output"
        rm -f "$work/out.sql"
        continue
    fi
    message=$(cat "$work/.err")
    [ "$status" -eq 1 ] || fail "$megabytes MB: exit status $status ($message)"
    [ "$(wc -l <"$work/.err")" -eq 1 ] || fail "$megabytes MB: not one message: '$message'"
    case $message in
    "not enough memory to read $work/big.ini"* | "not enough memory to read $work/in.sql"* | \
        "not enough memory to check $work/in.sql against $work/big.ini" | \
        "not enough memory to convert $work/in.sql with $work/big.ini" | \
        "not enough memory to save $work/out.sql") steps="$steps ${message:21:5}" ;;
    *) fail "$megabytes MB: '$message'" ;;
    esac
    [ "$(files)" = "$before" ] || fail "$megabytes MB: files left: $(files)"
done
echo "steps that ran out:$steps"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "batch mode held against hostile input"
