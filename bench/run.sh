#!/usr/bin/env bash
# Benchmarks the name conversion on generated exported scripts against baselines run in the same
# run: the kernel's file copy, the conversion's own reading and writing with nothing converted,
# GNU sed with one substitution per name, and perl with one alternation of all names. Prints wall
# time, MB/s and peak memory per row. Then the table check next to the scan, and the suggestions for
# many names on their own script.
#
#   bench/run.sh                 1 MB and 10 MB scripts with 1,000 names
#   bench/run.sh --large         adds the 100 MB script
#   bench/run.sh --huge          only the 1 GB script, without sed and perl (give BENCH_TIMEOUT room)
#   bench/run.sh --sizes "5 50" --names 2000
#   bench/run.sh --window        only the window row: open, Ctrl+End, scrolling, Parse SQL!, Run!
#                                on a 20 MB script in the real window (under xvfb-run)
#   bench/run.sh --only-checks   only the scan, check and suggest rows (no conversion baselines)
#   --shape varied               the script's shape: standard (the default), varied, extended, copy,
#                                procedures (see ScriptShapes.h), or all of them one after another
#   --no-line-heads, --heads-always, --one-stretch, --no-search-ahead, --no-chunks,
#   --no-straight-pieces
#                                switch a speed trick off in the ConvertNames, scan and check rows, to
#                                measure again the gain its comment names
#   --no-baselines               leave out the sed and perl rows (minutes each at 100 MB)
#   --suggest-names 10000        names of the suggestions' script (default 10000; 0 leaves it out)
#   --readable-only              only the suggest row on the real scripts of tests/realworld
#   BENCH_TIMEOUT=600            seconds before a row is given up (default 900)
#   BENCH_RUNS=5                 runs of each row but sed and perl (default 3; the median is shown)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
SIZES="1 10"
SHAPES=standard
NAMES=1000
WINDOW=
SUGGEST_NAMES=10000
ONLY_CHECKS=
READABLE_ONLY=
NO_BASELINES=
TRICKS=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --large) SIZES="1 10 100" ;;
    --huge) SIZES=1000 NO_BASELINES=1 ;;
    --sizes) SIZES=$2; shift ;;
    --names) NAMES=$2; shift ;;
    --shape) SHAPES=$2; shift ;;
    --window) WINDOW=1 ;;
    --suggest-names) SUGGEST_NAMES=$2; shift ;;
    --only-checks) ONLY_CHECKS=1 ;;
    --readable-only) READABLE_ONLY=1 ;;
    --no-baselines) NO_BASELINES=1 ;;
    --no-line-heads | --heads-always | --one-stretch | --no-search-ahead | --no-chunks | \
        --no-straight-pieces) TRICKS+=("$1") ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
[[ $SHAPES == all ]] && SHAPES="standard varied extended copy procedures"
TIMEOUT=${BENCH_TIMEOUT:-900}
RUNS=${BENCH_RUNS:-3} # runs of each fast row; the table shows the median

cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
# Suggest on real public scripts: how readable the proposals are (share of proposals with three or
# more words cut to two letters or fewer, target at most 5 % on every script), their mean length,
# and whether each script's table of proposals passes the check; exit 3 otherwise.
suggest_readable() {
    ninja -C "$BUILD" -j2 tersify_bench_suggest >/dev/null
    echo "suggest (readable, real scripts of tests/realworld, limit 31):"
    "$BUILD/bench/tersify_bench_suggest" --limit 31 "$ROOT"/tests/realworld/*.sql
}
if [[ -n $READABLE_ONLY ]]; then
    suggest_readable
    exit
fi
ninja -C "$BUILD" -j2 tersify tersify_bench_generate tersify_bench_convert tersify_bench_measure >/dev/null
BENCH=$BUILD/bench
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tersify-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# One case-insensitive substitution per name; the comment goes before a line's CR as the
# program does.
make_sed_script() {
    awk -F= '/^\[/ { names = ($0 ~ /^\[LongStrings\]/); next }
        names && NF > 1 {
            key = $1; value = $2
            gsub(/[ \t\r]/, "", key); gsub(/[ \t\r]/, "", value)
            printf "s/\\(%s\\)\\([^\\r]\\?\\)/%s\\2 \\/* shortened from - \\1 *\\//gI\n", key, value
        }' "$1"
}

cat >"$WORK/alternation.pl" <<'PERL'
# One alternation of every name, longest first, case-insensitive, one pass per line.
my %short;
BEGIN {
    open(my $ini, '<', shift @ARGV) or die;
    my $in = 0;
    while (<$ini>) {
        s/\r?\n$//;
        if (/^\[(.*)\]/) { $in = lc $1 eq 'longstrings'; next }
        $short{uc $1} = $2 if $in && /^\s*(.*?)\s*=\s*(.*?)\s*$/;
    }
    my $alternation = join '|', map { quotemeta } sort { length $b <=> length $a } keys %short;
    $main::names = qr/($alternation)([^\r\n]?)/i;
}
s/$main::names/$short{uc $1}$2 \/* shortened from - $1 *\//g;
PERL

# row RUNS NAME COMMAND...: runs the command RUNS times under the meter and prints one line of the
# table with the median wall time and the largest peak memory. Every run starts with no output
# files, so none pays for replacing an earlier run's output.
row() {
    local runs=$1 name=$2
    shift 2
    local times=() peak=0 result seconds kib code
    for ((run = 0; run < runs; run++)); do
        rm -f "$WORK/out.sql" "$WORK/batch.sql" "$WORK/batch.bak" "$WORK/baseline.sql" \
            "$WORK/restored.sql" "$WORK/restored.bak"
        result=$(timeout "$TIMEOUT" "$BENCH/tersify_bench_measure" "$@" 2>/dev/null || true)
        read -r seconds kib code <<<"${result:-0 0 124}"
        if [[ $code == 124 || -z $result ]]; then
            printf '%-8s %-30s %10s\n' "$MB MB" "$name" "gave up after ${TIMEOUT}s"
            LAST=0 PEAK=0
            return
        fi
        if [[ $code != 0 ]]; then
            printf '%-8s %-30s %10s\n' "$MB MB" "$name" "failed ($code)"
            LAST=0 PEAK=0
            return
        fi
        times+=("$seconds")
        ((kib > peak)) && peak=$kib
    done
    seconds=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    awk -v mb="$MB" -v name="$name" -v s="$seconds" -v kib="$peak" -v floor="${FLOOR:-0}" 'BEGIN {
        rate = s > 0 ? mb / s : 0
        ratio = floor > 0 ? sprintf("%.1f", s / floor) : "-"
        printf "%-8s %-30s %9.3f %9.1f %10.1f %9s\n", mb " MB", name, s, rate, kib / 1024, ratio
    }'
    LAST=$seconds
    PEAK=$peak
}

if [[ -n $WINDOW ]]; then
    ninja -C "$BUILD" -j2 tersify_bench_window >/dev/null
    for SHAPE in $SHAPES; do
        echo "shape: $SHAPE"
        "$BENCH/tersify_bench_generate" "$WORK/in-20.sql" "$WORK/t-20.ini" 20 "$NAMES" "$SHAPE" >/dev/null
        run_window=("$BENCH/tersify_bench_window" /ini "$WORK/t-20.ini" /i "$WORK/in-20.sql")
        if [[ -z ${DISPLAY:-} ]]; then
            run_window=(xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "${run_window[@]}")
        fi
        "${run_window[@]}" 2>/dev/null
    done
    exit
fi
# The scan and the table check on the same script and table; the check's target is 3 times the
# scan's time.
check_rows() {
    row "$RUNS" "scan (Parse SQL!)" "$BENCH/tersify_bench_convert" "${TRICKS[@]}" --scan "$SQL" "$INI"
    local scan=$LAST
    row "$RUNS" "check (Check!, $NAMES names)" "$BENCH/tersify_bench_convert" "${TRICKS[@]}" --check "$SQL" "$INI"
    awk -v c="$LAST" -v s="$scan" 'BEGIN { if (s > 0) printf "%-8s %-30s %9.1f x the scan (target: at most 3)\n", "", "check / scan", c / s }'
}

printf '%-8s %-30s %9s %9s %10s %9s\n' size row "wall s" "MB/s" "peak MB" "x floor"
for SHAPE in $SHAPES; do
[[ $SHAPE == standard ]] || echo "shape: $SHAPE"
for MB in $SIZES; do
    SQL=$WORK/in-$MB.sql
    INI=$WORK/t-$MB.ini
    "$BENCH/tersify_bench_generate" "$SQL" "$INI" "$MB" "$NAMES" "$SHAPE" >/dev/null
    make_sed_script "$INI" >"$WORK/names.sed"
    cat "$SQL" >/dev/null # every row starts with the script in the page cache
    FLOOR=
    row "$RUNS" "cp (plain copy, the floor)" cp "$SQL" "$WORK/out.sql"
    FLOOR=$LAST
    row "$RUNS" "cp + sync (copy on the disk)" sh -c 'cp "$1" "$2" && exec sync "$2"' sh "$SQL" "$WORK/out.sql"
    SYNC_FLOOR=$LAST
    if [[ -n $ONLY_CHECKS ]]; then
        check_rows
        continue
    fi
    row "$RUNS" "same I/O, nothing converted" "$BENCH/tersify_bench_convert" --copy "$SQL" "$WORK/out.sql"
    row "$RUNS" "ConvertNames ($NAMES names)" "$BENCH/tersify_bench_convert" "${TRICKS[@]}" "$SQL" "$INI" "$WORK/out.sql"
    mv "$WORK/out.sql" "$WORK/converted.sql"
    row "$RUNS" "tersify batch /q" "$BUILD/tersify" /ini "$INI" /i "$SQL" /o "$WORK/batch.sql" /q
    awk -v b="$LAST" -v s="$SYNC_FLOOR" -v mb="$MB" -v kib="$PEAK" 'BEGIN { if (s > 0 && b > 0) printf "%-8s %-30s %9.1f x cp + sync (target: at most 3); peak %.0f MB over the script (target: at most 64)\n", "", "batch / (cp + sync)", b / s, kib / 1024 - mb }'
    cmp -s "$WORK/converted.sql" "$WORK/batch.sql" || echo "!! batch output differs from ConvertNames" >&2
    row "$RUNS" "tersify /restore" "$BUILD/tersify" /ini "$INI" /restore /i "$WORK/converted.sql" /o "$WORK/restored.sql"
    cmp -s "$SQL" "$WORK/restored.sql" || echo "!! the restore does not give the script back" >&2
    rm -f "$WORK/converted.sql" "$WORK/restored.sql" "$WORK/restored.bak"
    check_rows
    [[ -n $NO_BASELINES ]] && continue
    row 1 "sed, one s///I per name" sh -c 'exec sed -f "$1" "$2" >"$3"' sh "$WORK/names.sed" "$SQL" "$WORK/baseline.sql"
    row 1 "perl, one alternation" sh -c 'exec perl -p "$1" "$2" "$3" >"$4"' sh "$WORK/alternation.pl" "$INI" "$SQL" "$WORK/baseline.sql"
    rm -f "$WORK/out.sql" "$WORK/batch.sql" "$WORK/batch.bak" "$WORK/baseline.sql"
done
done

# Suggest for many names, with a table that shortens none of them: the row fails (exit 3) when a
# proposal is too long, shared or already a name in the script.
if ((SUGGEST_NAMES > 0)); then
    MB=10
    SQL=$WORK/suggest.sql
    "$BENCH/tersify_bench_generate" "$SQL" "$WORK/suggest-table.ini" "$MB" "$SUGGEST_NAMES" >/dev/null
    sed '/^\[LongStrings\]/q' "$WORK/suggest-table.ini" >"$WORK/general.ini"
    cat "$SQL" >/dev/null
    FLOOR=
    row "$RUNS" "suggest ($SUGGEST_NAMES names)" "$BENCH/tersify_bench_convert" --suggest "$SQL" "$WORK/general.ini"
    "$BENCH/tersify_bench_convert" --suggest-check "$SQL" "$WORK/general.ini" 2>&1 | tail -n 1 ||
        echo "!! proposals that are too long, shared or already names in the script" >&2
    suggest_readable || echo "!! proposals cut too far, or a table of proposals that fails the check" >&2
fi
