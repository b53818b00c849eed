#!/usr/bin/env bash
# The real scripts in tests/realworld/ end to end against a real server whose names may be at
# most 31 bytes. For each: a fresh table gets the program's /suggest proposals, /check reports,
# /q /strict converts, and the converted script is loaded into Firebird 3 (embedded through
# isql-fb: a database file, no server process); /restore must give the converted script back
# byte for byte. What loaded - tables, columns, constraints, indexes, sequences and every row -
# is compared with the original script loaded under neutral names (T1, T2, ... for each name
# over 31 bytes). Both go through the same adaptation to Firebird (firebird/to-firebird.pl),
# which changes no name.
# Usage: realworld.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$(realpath "$1")
source=$(realpath "$2")
corpus=$source/tests/realworld
tools=$source/tests/e2e/firebird

# Scripts today's program does not carry through yet. A listed script that passes fails the
# test, so the list stays true: remove its name when its fix lands.
expected_failures=()

# script (in tests/realworld/, without .sql) and the dialect it is written in
cases=(
    "pgdump_quoted_columns postgresql"
    "pgdump_django_permissions postgresql"
    "gitlab_structure_tables postgresql"
    "mysqldump_seahub mysql"
    "mysqldump_kanboard mysql"
    "mysqldump_adventureworkslt mysql"
    "ef_configuration_db sqlserver"
    "ssms_northwind sqlserver"
)

if ! command -v isql-fb >/dev/null; then
    echo "isql-fb not found: install firebird3.0-server and firebird3.0-utils (scripts/setup.sh does)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
# Embedded Firebird keeps its lock files here rather than in a folder another user may own.
export FIREBIRD_LOCK=$work/lock FIREBIRD_TMP=$work
mkdir "$work/lock"

# Loads a Firebird script into a new database; prints the server's first error, if any.
load() { # script database
    {
        echo "CREATE DATABASE '$2' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
        cat "$1"
        echo "COMMIT;"
    } >"$1.load"
    local status=0
    isql-fb -q -b -ch UTF8 -user SYSDBA -i "$1.load" >/dev/null 2>"$1.err" || status=$?
    if [ -s "$1.err" ]; then
        head -n 6 "$1.err"
    elif [ "$status" -ne 0 ]; then
        echo "isql-fb exited $status"
    fi
}

# The description of a database with every name put back to the long name it stands for
# (names the map does not hold stay as they are), schema facts sorted, rows in load order.
canonical() { # database map(short<TAB>long)
    bash "$tools/describe.sh" "$1" | perl -e '
        my %long;
        open my $map, "<", $ARGV[0] or die "$ARGV[0]: $!\n";
        while (<$map>) { chomp; my ($short, $long) = split /\t/; $long{uc $short} = uc $long }
        my (@schema, @rows);
        while (<STDIN>) {
            chomp;
            if (/^(table|column|constraint|reference|index|key|sequence)\|/) {
                push @schema, join "|", map { $long{uc $_} // $_ } split /\|/, $_, -1;
            } elsif (s/^(TBL\s+rows\|)(.*)$/$1 . ($long{uc $2} \/\/ $2)/e) {
                push @rows, $_;
            } else {
                push @rows, $_;
            }
        }
        print "$_\n" for sort(@schema), @rows;
    ' "$2"
}

# The table's [LongStrings] entries as short<TAB>long lines.
table_map() { # ini
    awk '/^\[/ { in_section = ($0 == "[LongStrings]"); next }
         in_section && !/^;/ && match($0, /[ \t]+=[ \t]*/) {
             print substr($0, RSTART + RLENGTH) "\t" substr($0, 1, RSTART - 1) }' "$1"
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for case in "${cases[@]}"; do
    read -r name dialect <<<"$case"
    dir=$work/$name
    mkdir "$dir"
    original=$corpus/$name.sql
    printf '[General]\nmax_len = 31\nspacing = 42\n\n[LongStrings]\n' >"$dir/table.ini"

    status=0
    "$program" /ini "$dir/table.ini" /i "$original" /suggest >>"$dir/table.ini" 2>"$dir/suggest.err" || status=$?
    [ "$status" -eq 0 ] || fail "$name: /suggest exited $status: $(cat "$dir/suggest.err")"
    status=0
    "$program" /ini "$dir/table.ini" /i "$original" /check >"$dir/check.txt" 2>&1 || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "$name: /check exited $status"
    status=0
    "$program" /ini "$dir/table.ini" /i "$original" /o "$dir/converted.sql" /q /strict \
        2>"$dir/convert.err" || status=$?

    # The reference: the original under neutral names. It must load, or the case is broken.
    perl "$tools/to-firebird.pl" --neutral-names "$dir/neutral.map" "$dialect" \
        <"$original" >"$dir/reference.fb.sql"
    reference_error=$(load "$dir/reference.fb.sql" "$dir/reference.fdb")
    if [ -n "$reference_error" ]; then
        fail "$name: the original under neutral names does not load: $reference_error"
        continue
    fi

    # The way back: /restore reads the converted script by the dialect the conversion read it by.
    if [ "$status" -eq 0 ]; then
        "$program" /ini "$dir/table.ini" /i "$dir/converted.sql" /o "$dir/restored.sql" /restore \
            2>"$dir/restore.err" || fail "$name: /restore exited $?: $(cat "$dir/restore.err")"
        cmp -s "$original" "$dir/restored.sql" ||
            fail "$name: /restore does not give the script back: $(tail -n 1 "$dir/restore.err")"
    fi

    loaded=no schema=- rows=- error=
    if [ "$status" -eq 3 ]; then
        error="/strict refused to convert"
    elif [ "$status" -ne 0 ]; then
        error="the conversion exited $status: $(cat "$dir/convert.err")"
    else
        perl "$tools/to-firebird.pl" "$dialect" <"$dir/converted.sql" >"$dir/converted.fb.sql"
        error=$(load "$dir/converted.fb.sql" "$dir/converted.fdb")
    fi
    if [ -z "$error" ]; then
        loaded=yes
        table_map "$dir/table.ini" >"$dir/table.map"
        canonical "$dir/converted.fdb" "$dir/table.map" >"$dir/converted.txt"
        canonical "$dir/reference.fdb" "$dir/neutral.map" >"$dir/reference.txt"
        schema=same rows=same
        diff <(grep -v '^TBL\|^C[0-9]' "$dir/reference.txt") <(grep -v '^TBL\|^C[0-9]' "$dir/converted.txt") \
            >"$dir/schema.diff" || schema=differs
        diff <(grep '^TBL\|^C[0-9]' "$dir/reference.txt") <(grep '^TBL\|^C[0-9]' "$dir/converted.txt") \
            >"$dir/rows.diff" || rows=differs
    fi

    echo "== $name ($dialect): loaded $loaded, schema $schema, rows $rows; check: $(tail -n 1 "$dir/check.txt")"
    sed 's/^/   check: /' "$dir/check.txt" | head -n -1
    [ -z "$error" ] || echo "$error" | sed 's/^/   load: /'
    [ "$schema" != differs ] || head -n 20 "$dir/schema.diff" | sed 's/^/   schema: /'
    [ "$rows" != differs ] || head -n 20 "$dir/rows.diff" | sed 's/^/   rows: /'

    passed=no
    [ "$loaded/$schema/$rows" = yes/same/same ] && passed=yes
    expected=yes
    for x in "${expected_failures[@]}"; do [ "$x" = "$name" ] && expected=no; done
    if [ "$passed" = no ] && [ "$expected" = yes ]; then
        fail "$name: the converted script does not load with the original's schema and rows"
    elif [ "$passed" = yes ] && [ "$expected" = no ]; then
        fail "$name: passes now; remove it from expected_failures in $0"
    elif [ "$passed" = no ]; then
        echo "   (expected to fail today)"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "real-world scripts: all as expected"
