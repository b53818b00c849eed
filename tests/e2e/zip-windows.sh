#!/usr/bin/env bash
# The Windows download as a user meets it: `cpack -G ZIP` in the Windows build folder, the zip
# unpacked into a folder whose name holds spaces and non-ASCII characters, its files there, the
# program stripped with its version resource and manifest, and the README's example run from
# the unpacked folder through Wine's cmd, giving the converted example. With the window: every
# DLL the program and its window load is in the zip or is Windows' own, and the window, started
# from the unpacked folder, converts and saves a script (window-windows.sh, against the Linux
# program LINUX_PROGRAM).
# Usage: zip-windows.sh WINDOWS_BUILD_FOLDER SOURCE_DIR [LINUX_PROGRAM]
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
linux_program=${3:+$(realpath "$3")}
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

# Windows' own DLLs, which a folder must not carry: what the program and Qt import beyond
# the shipped ones.
system_dll='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|winmm|ws2_32|imm32|dwmapi|uxtheme|version|winspool|shlwapi|setupapi|netapi32|userenv|wtsapi32|mpr|authz|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|dcomp|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|bcrypt|crypt32|secur32|cfgmgr32|ntdll|rpcrt4|powrprof|shcore)\.(dll|drv)$'
if [ -f "$folder/tersify-window.dll" ]; then
    for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll libqscintilla2_qt6.dll \
        platforms/qwindows.dll; do
        [ -f "$folder/$file" ] || fail "the zip lacks $file"
    done
    while IFS= read -r binary; do
        for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            [ -f "$folder/$dll" ] || echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dll" ||
                fail "$(basename "$binary") needs $dll, which is neither in the zip nor Windows' own"
        done
    done < <(find "$folder" -name '*.exe' -o -name '*.dll')
    extra=$(cd "$folder" && find . -name '*.dll' | grep -Ev '^\./(tersify-window|Qt6(Core|Gui|Widgets|PrintSupport)|libqscintilla2_qt6|libstdc\+\+-6|libgcc_s_seh-1|libwinpthread-1|platforms/qwindows|styles/qwindowsvistastyle)\.dll$' || true)
    [ -z "$extra" ] || fail "the zip carries DLLs it does not need: $extra"
    if [ -n "$linux_program" ]; then
        bash "$source/tests/e2e/window-windows.sh" "$exe" "$source" "$linux_program" ||
            fail "the window from the unpacked zip"
    fi
elif [ -n "$linux_program" ]; then
    fail "the zip has no window (tersify-window.dll)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the zip failed" >&2
    exit 1
fi
echo "The Windows zip: $(basename "$zip") unpacked into \"$(basename "$unpacked")\", its example runs."
