#!/usr/bin/env bash
# The Windows download as a user meets it: `cpack -G ZIP` in the Windows build folder, the zip
# unpacked into a folder whose name holds spaces and non-ASCII characters, its files there, the
# program stripped with its version resource and manifest, and the README's example run from
# the unpacked folder through Wine's cmd, giving the converted example.
# Usage: zip-windows.sh WINDOWS_BUILD_FOLDER SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
wine=${TERSIFY_WINE:-$(command -v wine || echo /usr/lib/wine/wine64)}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

(cd "$build" && cpack -G ZIP >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="tersify-$version-windows-x64"
zip="$build/$name.zip"
[ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpacked="$work/Données été 日本 ✓"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
folder="$unpacked/$name"
for file in tersify.exe docs/help.html examples/orders.sql examples/orders.ini README.txt \
    LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "the zip lacks $file"
done

exe="$folder/tersify.exe"
x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_' && fail "tersify.exe carries debug information"
# The resource's strings are UTF-16.
for text in ProductName Tersify FileVersion "$version" FileDescription; do
    python3 -c 'import sys; sys.exit(sys.argv[1].encode("utf-16-le") not in open(sys.argv[2], "rb").read())' \
        "$text" "$exe" || fail "the version resource lacks $text"
done
grep -qa 'longPathAware' "$exe" || fail "no longPathAware manifest"
grep -qa '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$exe" || fail "the manifest names no Windows 10/11"
grep -q $'\r$' "$folder/README.txt" || fail "README.txt has no Windows line ends"
grep -qF 'tersify.exe /ini .\examples\orders.ini' "$folder/README.txt" ||
    fail "README.txt shows no Windows command"

# The README's example, typed at a prompt in the unpacked folder.
example=$(grep -F 'tersify.exe /ini .\examples\orders.ini /i examples\orders.sql /o' \
    "$folder/README.txt" | sed 's/^ *//; s/\r$//')
# Wine starts in the Unix current folder; the line goes to cmd as the command line a prompt
# would get (a .bat file would be read in the console's code page, not as typed).
export WINEDEBUG=-all
set +e
(cd "$folder" && "$wine" cmd /c "$example" >"$work/out" 2>"$work/err")
status=$?
set -e
[ "$status" -eq 0 ] || fail "the README's example: exit status $status: $(cat "$work/err")"
cmp -s "$folder/orders_short.sql" "$source/tests/fixtures/orders_converted.sql" ||
    fail "the README's example: orders_short.sql differs from the converted example"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the zip failed" >&2
    exit 1
fi
echo "The Windows zip: $(basename "$zip") unpacked into \"$(basename "$unpacked")\", its example runs."
