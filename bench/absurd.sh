#!/usr/bin/env bash
# The check (tersify /check) and the scan on absurd input next to a normal script of the same size:
# a script that is one token of SIZE MB, a table of 1,000,000 keys, a table with a 50 MB key.
# Prints wall time, peak memory and CPU time of each run; on a busy machine compare CPU times.
#
#   bench/absurd.sh            200 MB scripts
#   bench/absurd.sh --size 50
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
SIZE=200
[[ ${1:-} == --size ]] && SIZE=$2

cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
ninja -C "$BUILD" -j2 tersify tersify_bench_generate tersify_bench_convert >/dev/null
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tersify-absurd.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

"$BUILD/bench/tersify_bench_generate" normal.sql normal.ini "$SIZE" 1000 >/dev/null
python3 - "$SIZE" <<'PY'
import sys
size = int(sys.argv[1])
with open("token.sql", "wb") as f:
    f.write(b"SELECT ")
    for _ in range(size):
        f.write(b"A" * (1 << 20))
    f.write(b" FROM t;\r\n")
with open("one.ini", "w") as f:
    f.write("[General]\r\nmax_len = 31\r\n[LongStrings]\r\nCustomerAddress = CustAddr\r\n")
with open("million.ini", "w") as f:
    f.write("[General]\r\nmax_len = 31\r\n[LongStrings]\r\n")
    for i in range(1000000):
        f.write("LongKeyNumber%07d = K%07d\r\n" % (i, i))
with open("bigkey.ini", "wb") as f:
    f.write(b"[General]\r\nmax_len = 31\r\n[LongStrings]\r\n" + b"K" * (50 << 20) + b" = BK\r\n")
with open("small.sql", "w") as f:
    f.write("SELECT LongKeyNumber0000001 FROM t;\r\n")
PY

row() {
    local name=$1
    shift
    /usr/bin/time -f "%e %M %U %S" -o time.txt "$@" >lines.txt 2>/dev/null || true
    read -r wall kb user sys < <(tail -n 1 time.txt)
    printf '%-28s %7.2f s %6d MB %7.2f s CPU %6d lines %9d bytes\n' "$name" "$wall" \
        $((kb / 1024)) "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
        "$(wc -l <lines.txt)" "$(wc -c <lines.txt)"
}
T=$BUILD/tersify
echo "row, wall time, peak memory, CPU time (user + sys), the report's lines and bytes"
row "check, normal ${SIZE} MB" "$T" /ini "$PWD/normal.ini" /i "$PWD/normal.sql" /check
row "check, one ${SIZE} MB token" "$T" /ini "$PWD/one.ini" /i "$PWD/token.sql" /check
row "scan, normal ${SIZE} MB" "$BUILD/bench/tersify_bench_convert" --scan "$PWD/normal.sql" "$PWD/normal.ini"
row "scan, one ${SIZE} MB token" "$BUILD/bench/tersify_bench_convert" --scan "$PWD/token.sql" "$PWD/one.ini"
row "check, 1,000,000 keys" "$T" /ini "$PWD/million.ini" /i "$PWD/small.sql" /check
row "check, a 50 MB key" "$T" /ini "$PWD/bigkey.ini" /i "$PWD/small.sql" /check
