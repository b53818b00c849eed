#!/usr/bin/env bash
# The words engine/ReservedWords.cpp marks as Firebird's, asked of Firebird 3 itself (embedded
# through isql-fb): each word marked for Firebird must be refused as a table name, and every other
# word of the list accepted (a word longer than Firebird's 31 bytes aside: it is refused for
# its length). The `reserved` check then names exactly the short names the server would refuse.
# Usage: firebird-words.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")

if ! command -v isql-fb >/dev/null; then
    echo "isql-fb not found: install firebird3.0-server and firebird3.0-utils (scripts/setup.sh does)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK=$work/lock FIREBIRD_TMP=$work
mkdir "$work/lock"

# "WORD FLAGS" for each entry of the list.
sed -nE 's/^ *\{"([A-Z0-9_$]+)", ([^}]*)\},?$/\1 \2/p' "$source/engine/ReservedWords.cpp" >"$work/words"
[ "$(wc -l <"$work/words")" -gt 400 ] || { echo "FAIL: the word list was not read" >&2; exit 1; }
{
    echo "CREATE DATABASE '$work/words.fdb' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
    echo "SET BAIL OFF;"
    awk '{ print "CREATE TABLE " $1 " (X INT);" }' "$work/words"
    echo "COMMIT;"
    echo "SELECT TRIM(RDB\$RELATION_NAME) FROM RDB\$RELATIONS WHERE RDB\$SYSTEM_FLAG = 0;"
} >"$work/words.sql"
isql-fb -q -ch UTF8 -user SYSDBA -i "$work/words.sql" >"$work/out" 2>/dev/null || true
awk 'NF == 1 { print $1 }' "$work/out" | sort -u >"$work/accepted"

failures=0
while read -r word flags; do
    accepted=no
    grep -qxF "$word" "$work/accepted" && accepted=yes
    if [[ "$flags" == *kFirebird* ]]; then
        [ "$accepted" = no ] || { echo "FAIL: $word is marked as Firebird's, but Firebird 3 takes it as a name" >&2; failures=$((failures + 1)); }
    elif [ "${#word}" -le 31 ] && [ "$accepted" = no ]; then
        echo "FAIL: Firebird 3 refuses $word as a name, but it is not marked as Firebird's" >&2
        failures=$((failures + 1))
    fi
done <"$work/words"
[ "$failures" -eq 0 ] || exit 1
echo "Firebird's reserved words: $(grep -c kFirebird "$work/words") marked, each refused by Firebird 3; the other $(grep -vc kFirebird "$work/words") taken as names."
