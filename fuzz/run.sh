#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# into build-fuzz/, replays the seed corpora, then fuzzes each harness for SECONDS (default 60),
# two at a time. A crash, a sanitizer report, a hang or a broken property fails the run and
# prints the input, minimized.
#   fuzz/run.sh [SECONDS] [HARNESS...]      e.g. fuzz/run.sh 3600 ini_roundtrip
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all=(ini_roundtrip command_line name_conversion name_restore long_name_scan survey_heads sql_reader table_check
    suggest batch_mode save_faults)
harnesses=("${@:-${all[@]}}")
build=build-fuzz
work=$build/fuzz/work

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTERSIFY_SANITIZE=ON -DTERSIFY_FUZZ=ON -DTERSIFY_GUI=OFF -DTERSIFY_TESTS=OFF -DTERSIFY_BENCH=OFF \
    >/dev/null
cmake --build "$build" --target "${harnesses[@]/#/fuzz_}"
echo "Fuzz harnesses built in ${SECONDS}s."

# The round trip saves files many times per input: in memory where the system has a place.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
rm -rf "$work"

# Prints the harness's report and its input, minimized, then fails.
report() {
    local name=$1 log=$2 binary=$build/fuzz/fuzz_$1
    echo "---- fuzz_$name failed; its report:" >&2
    tail -n 60 "$log" >&2
    local artifact
    artifact=$(ls -t "$work/$name/artifacts/"* 2>/dev/null | head -n 1 || true)
    if [ -n "$artifact" ]; then
        "$binary" -minimize_crash=1 -max_total_time=60 -timeout=10 -exact_artifact_path="$artifact.min" \
            "$artifact" >/dev/null 2>&1 || true
        [ -s "$artifact.min" ] && artifact=$artifact.min
        echo "---- the input ($artifact), as bytes:" >&2
        od -A d -c "$artifact" | head -n 80 >&2
    fi
    return 1
}

# One harness: replays its seeds, then fuzzes from them into a corpus of its own.
run() {
    local name=$1 binary=$build/fuzz/fuzz_$1 seeds=fuzz/corpus/$1
    local dir=$work/$name
    mkdir -p "$dir/corpus" "$dir/artifacts"
    "$binary" -artifact_prefix="$dir/artifacts/" "$seeds"/* >"$dir/replay.log" 2>&1 ||
        report "$name" "$dir/replay.log" || return 1
    "$binary" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/" "$dir/corpus" "$seeds" >"$dir/fuzz.log" 2>&1 ||
        report "$name" "$dir/fuzz.log" || return 1
    echo "fuzz_$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz.log" |
        grep -o '[0-9]*$') runs in ${seconds}s, no failure"
}

status=0
for ((i = 0; i < ${#harnesses[@]}; i += 2)); do
    pids=()
    for name in "${harnesses[@]:i:2}"; do
        run "$name" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
done
echo "Fuzzing took ${SECONDS}s in all."
exit $status
