#!/usr/bin/env bash
# Saves under stress, with the real program: two batch runs saving into one folder at the same
# time, runs killed at several instants of a large conversion, and a file system that fills up.
# The output must always be a complete old or new file, never a mix, and no temporary file may
# outlive the next run, but for the old file's second name (*.old) that a kill between the new
# file taking its place and the backup's rename leaves for the user: it may then be the only copy
# of the old content, so it must hold exactly that.
# Usage: saves.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$(realpath "$1")
source=$(realpath "$2")

work=$(mktemp -d)
mounted=""
cleanup() {
    [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
cp "$source/examples/orders.ini" "$work/"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A script of about $2 MB made of the example, its tables renamed by $3 so that two scripts differ.
make_script() { # file megabytes tag
    sed "s/Orders/Orders$3/g" "$source/examples/orders.sql" >"$1"
    while [ "$(stat -c %s "$1")" -lt $(($2 << 20)) ]; do
        cat "$1" "$1" >"$1.twice"
        mv "$1.twice" "$1"
    done
}

convert() { # input output [more arguments]
    local input=$1 output=$2
    shift 2
    "$program" /ini "$work/orders.ini" /i "$input" /o "$output" /q "$@"
}

temporaries() { find "$1" -name '*.tersify-*' | sort; }
kept_old_files() { find "$1" -name '*.tersify-*.old' | sort; }
abandoned() { find "$1" -name '*.tersify-*' ! -name '*.old' | sort; }

# ---- two runs at once into one folder, each output equal to its single run ----
make_script "$work/a.sql" 2 A
make_script "$work/b.sql" 2 B
mkdir "$work/expected" "$work/out"
convert "$work/a.sql" "$work/expected/a.sql"
convert "$work/b.sql" "$work/expected/b.sql"
cmp -s "$work/expected/a.sql" "$work/expected/b.sql" && fail "the two scripts convert alike"
at_once() { # input1 output1 input2 output2
    convert "$1" "$2" &
    local first=$!
    convert "$3" "$4" &
    local second=$!
    wait "$first" || fail "round $round: the run into $2 failed"
    wait "$second" || fail "round $round: the run into $4 failed"
}
# Two first saves may both find no file to keep: the backup is checked for later saves only.
cp "$work/expected/a.sql" "$work/out/same.sql"
for round in $(seq 8); do
    at_once "$work/a.sql" "$work/out/a.sql" "$work/b.sql" "$work/out/b.sql"
    cmp -s "$work/out/a.sql" "$work/expected/a.sql" || fail "round $round: a.sql mixed or missing"
    cmp -s "$work/out/b.sql" "$work/expected/b.sql" || fail "round $round: b.sql mixed or missing"
    at_once "$work/a.sql" "$work/out/same.sql" "$work/a.sql" "$work/out/same.sql"
    cmp -s "$work/out/same.sql" "$work/expected/a.sql" || fail "round $round: same.sql wrong"
    cmp -s "$work/out/same.bak" "$work/expected/a.sql" || fail "round $round: same.bak wrong"
done
[ -z "$(temporaries "$work/out")" ] || fail "temporary files left: $(temporaries "$work/out")"

# ---- kill -9 at several instants: the output is the complete old or new file ----
make_script "$work/large.sql" 30 L
convert "$work/large.sql" "$work/expected/large.sql"
printf 'the old output\r\n' >"$work/old.sql"
cp "$work/old.sql" "$work/out/large.sql"
outcomes=""
for delay in 0.05 0.2 0.4 0.6 0.8 1.0 1.3 1.6 2.0; do
    # The program itself in the background, not a shell around it: the kill must reach it.
    "$program" /ini "$work/orders.ini" /i "$work/large.sql" /o "$work/out/large.sql" /q \
        2>/dev/null &
    run=$!
    sleep "$delay"
    kill -9 "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    if cmp -s "$work/out/large.sql" "$work/old.sql"; then
        outcomes+=" ${delay}s:old"
    elif cmp -s "$work/out/large.sql" "$work/expected/large.sql"; then
        outcomes+=" ${delay}s:new"
    else
        fail "killed after ${delay}s: the output is neither the old nor the new file"
    fi
    outcomes+="($(temporaries "$work/out" | wc -l) temporary)"
    for kept in $(kept_old_files "$work/out"); do
        cmp -s "$kept" "$work/old.sql" || fail "killed after ${delay}s: $kept is not the old file"
    done
    cp "$work/old.sql" "$work/out/large.sql"
done
echo "killed runs left:$outcomes"
convert "$work/large.sql" "$work/out/large.sql" || fail "the run after the kills failed"
cmp -s "$work/out/large.sql" "$work/expected/large.sql" || fail "the run after the kills: wrong"
[ -z "$(abandoned "$work/out")" ] ||
    fail "temporary files outlived the next run: $(abandoned "$work/out")"

# ---- a full file system: the old output stays, the error names it, no space stays taken ----
mkdir "$work/small"
if mount -t tmpfs -o size=1m tmpfs "$work/small" 2>/dev/null; then
    mounted="$work/small"
    printf 'the old output\r\n' >"$work/small/out.sql"
    set +e
    convert "$work/a.sql" "$work/small/out.sql" 2>"$work/err"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "full disk: exit status $status, expected 1"
    grep -q "^Cannot save \"$work/small/out.sql\": No space left on device" "$work/err" ||
        fail "full disk: message '$(cat "$work/err")'"
    cmp -s "$work/small/out.sql" "$work/old.sql" || fail "full disk: the old output is gone"
    [ -z "$(temporaries "$work/small")" ] || fail "full disk: temporary file left"
    [ "$(df --output=used -k "$work/small" | tail -1 | tr -d ' ')" -lt 512 ] ||
        fail "full disk: the file system stays full"
    umount "$work/small"
    mounted=""
else
    echo "SKIP: full file system: cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "saves: all checks passed"
