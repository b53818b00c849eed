#!/usr/bin/env bash
# Batch mode of the Windows program end to end, through Wine's own shell (wine cmd /c running a
# .bat file, so the command lines are exactly what a user types at a Windows prompt): quoted
# paths with spaces, relative paths after "cd /d", LF, CR LF and Ctrl-Z scripts. Every output
# file, exit status and help text must equal, byte for byte, what the Linux program gives.
# Usage: batch-windows.sh WINDOWS_PROGRAM LINUX_PROGRAM SOURCE_DIR
set -euo pipefail
windows_program=$(realpath "$1")
linux_program=$(realpath "$2")
source=$(realpath "$3")
wine=${TERSIFY_WINE:-$(command -v wine || echo /usr/lib/wine/wine64)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
linux="$work/linux"
windows="$work/win dir"
mkdir -p "$linux" "$windows/my data"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=tests/e2e/windows-path.sh
. "$(dirname "${BASH_SOURCE[0]}")/windows-path.sh"

# The scripts: the example as it is (CR LF), with LF line ends, and with a Ctrl-Z inside a
# comment (a C runtime reading in text mode ends the file there).
sed 's/\r$//' "$source/examples/orders.sql" >"$work/lf.sql"
cp "$source/examples/orders.sql" "$work/crlf.sql"
sed '3s/$/ \/* page break \x1a here *\//' "$source/examples/orders.sql" >"$work/ctrlz.sql"
grep -q $'\x1a' "$work/ctrlz.sql" || fail "no Ctrl-Z in the test script"
for dir in "$linux" "$windows/my data"; do
    cp "$work/lf.sql" "$work/crlf.sql" "$work/ctrlz.sql" "$source/examples/orders.ini" "$dir/"
done

# Runs the Linux program; status in $linux_status, standard output in $linux/.out.
run_linux() {
    set +e
    "$linux_program" "$@" >"$linux/.out" 2>"$linux/.err"
    linux_status=$?
    set -e
}

# Runs the lines given as one .bat file under "wine cmd /c"; status in $windows_status,
# standard output in $work/.out, standard error in $work/.err.
run_windows() {
    {
        echo "@echo off"
        # Start on another drive, so that "cd /d" has a drive to change.
        echo "cd /d C:\\"
        echo "cd /d \"$(windows_path "$windows")\""
        printf '%s\n' "$@"
        echo "exit /b %errorlevel%"
    } | sed 's/$/\r/' >"$work/run.bat"
    set +e
    "$wine" cmd /c "$(windows_path "$work/run.bat")" >"$work/.out" 2>"$work/.err"
    windows_status=$?
    set -e
}

exe="\"$(windows_path "$windows_program")\""

# ---- the conversion: relative paths after cd /d, then absolute quoted paths with spaces ----
for script in lf crlf ctrlz; do
    run_linux /ini "$linux/orders.ini" /i "$linux/$script.sql" /o "$linux/$script out.sql" /q
    [ "$linux_status" -eq 0 ] || fail "$script: the Linux program failed: $(cat "$linux/.err")"
    run_windows "$exe /ini \"my data\\orders.ini\" /i \"my data\\$script.sql\" /o \"my data\\$script out.sql\" /q"
    [ "$windows_status" -eq 0 ] || fail "$script: exit status $windows_status: $(cat "$work/.err")"
    cmp "$windows/my data/$script out.sql" "$linux/$script out.sql" ||
        fail "$script: the Windows output differs from the Linux output"
    cmp "$windows/my data/$script.sql" "$work/$script.sql" || fail "$script: the input was changed"
done

# A second run, with absolute paths, keeps the first output as the backup.
data=$(windows_path "$windows/my data")
run_linux /ini "$linux/orders.ini" /i "$linux/lf.sql" /o "$linux/lf out.sql" /q
run_windows "$exe /ini \"$data\\orders.ini\" /i \"$data\\lf.sql\" /o \"$data\\lf out.sql\" /q"
[ "$windows_status" -eq "$linux_status" ] || fail "second run: exit status $windows_status"
cmp "$windows/my data/lf out.sql" "$linux/lf out.sql" || fail "second run: the output differs"
cmp "$windows/my data/lf out.bak" "$linux/lf out.bak" || fail "second run: the backup differs"

# The script converted in place: the run reads it through a mapped view, which Windows lets no
# rename replace, so it must have let go by the time the save puts the new file there.
cp "$work/crlf.sql" "$linux/in place.sql"
cp "$work/crlf.sql" "$windows/my data/in place.sql"
run_linux /ini "$linux/orders.ini" /i "$linux/in place.sql" /o "$linux/in place.sql" /q
run_windows "$exe /ini \"my data\\orders.ini\" /i \"my data\\in place.sql\" /o \"my data\\in place.sql\" /q"
[ "$windows_status" -eq "$linux_status" ] || fail "in place: exit status $windows_status: $(cat "$work/.err")"
cmp "$windows/my data/in place.sql" "$linux/in place.sql" || fail "in place: the output differs"
cmp "$windows/my data/in place.bak" "$work/crlf.sql" || fail "in place: the backup is not the script"

# ---- names outside the ANSI code page: a folder of scripts and a pattern, each converted into
# an output folder (run by Wine directly: cmd reads a .bat file in the OEM code page) ----
intl_name="Données été 日本"
for dir in "$linux" "$windows"; do
    mkdir -p "$dir/$intl_name"
    cp "$work/lf.sql" "$dir/$intl_name/été.sql"
    cp "$work/crlf.sql" "$dir/$intl_name/日本.sql"
done
run_wine() {
    set +e
    LC_ALL=C.UTF-8 "$wine" "$windows_program" "$@" >"$work/.out" 2>"$work/.err"
    windows_status=$?
    set -e
}
ini=$(windows_path "$windows/my data/orders.ini")
intl=$(windows_path "$windows/$intl_name")
for given in folder pattern; do
    input=$intl
    linux_input="$linux/$intl_name"
    if [ "$given" = pattern ]; then
        input="$intl\\*.sql"
        linux_input="$linux/$intl_name/*.sql"
    fi
    run_linux /ini "$linux/orders.ini" /i "$linux_input" /o "$linux/sortie $given" /q
    [ "$linux_status" -eq 0 ] || fail "$given: the Linux program failed: $(cat "$linux/.err")"
    run_wine /ini "$ini" /i "$input" /o "$(windows_path "$windows")\\sortie $given" /q
    [ "$windows_status" -eq 0 ] || fail "$given: exit status $windows_status: $(cat "$work/.err")"
    for script in été 日本; do
        cmp "$windows/sortie $given/$script.sql" "$linux/sortie $given/$script.sql" ||
            fail "$given: $script.sql differs from the Linux output, or is missing"
    done
done

# ---- help and errors: the same status and standard output as on Linux, nothing written ----
before=$(cd "$windows/my data" && ls -A)
# The help names the places as each system names them and writes paths with the system's own
# separator; every other line is the same.
same_but_places() {
    diff <(grep -v -e 'installed' -e 'elsewhere' -e 'XDG_CONFIG_HOME' "$1" | tr '\\' /) \
        <(grep -v -e 'installed' -e 'elsewhere' -e 'XDG_CONFIG_HOME' "$2") >/dev/null
}
compare_run() { # name, windows command line, linux arguments...
    local name=$1 line=$2
    shift 2
    run_linux "$@"
    run_windows "$line"
    [ "$windows_status" -eq "$linux_status" ] ||
        fail "$name: exit status $windows_status, the Linux program gave $linux_status"
    same_but_places "$work/.out" "$linux/.out" ||
        fail "$name: standard output differs from the Linux program's"
    [ "$(cd "$windows/my data" && ls -A)" = "$before" ] || fail "$name: files were written"
}
compare_run "help asked for" "$exe /?" /?
grep -qF '%APPDATA%\tersify\' "$work/.out" || fail "help: no Windows configuration folder"
grep -qF '.\orders.ini' "$work/.out" || fail "help: the examples do not use \\"
grep -qE '\./|tersify/|\$XDG' "$work/.out" && fail "help: a POSIX place on Windows"
compare_run "help for an option that is not allowed" \
    "$exe /q /x /ini \"my data\\orders.ini\"" /q /x /ini "$linux/orders.ini"
compare_run "missing input" \
    "$exe /ini \"my data\\orders.ini\" /i \"my data\\none.sql\" /o \"my data\\x.sql\" /q" \
    /ini "$linux/orders.ini" /i "$linux/none.sql" /o "$linux/x.sql" /q
grep -q "none.sql" "$work/.err" || fail "missing input: the message does not name the file"

# A path typed with "/" is cut into options there, as the command-line rules say: the help
# shows, exit 2, nothing is written.
run_windows "$exe /ini \"my data\\orders.ini\" /i my data/lf.sql /o \"my data\\x.sql\" /q"
[ "$windows_status" -eq 2 ] || fail "a path with /: exit status $windows_status, expected 2"
[ "$(cd "$windows/my data" && ls -A)" = "$before" ] || fail "a path with /: files were written"

# ---- asked for the window: a build without one says so, and how to convert (a build with the
# window opens it: tests/e2e/window-windows.sh drives it) ----
if [ ! -f "$(dirname "$windows_program")/tersify-window.dll" ]; then
    run_windows "$exe /i \"my data\\lf.sql\""
    [ "$windows_status" -eq 1 ] || fail "window: exit status $windows_status, expected 1"
    grep -q "has no window" "$work/.err" || fail "window: '$(cat "$work/.err")'"
    grep -q "/q" "$work/.err" || fail "window: no word on how to convert"
fi

# ---- a held output: another program has it open (cmd's handle 3 holds it for the run and
# lets nobody replace it); the save fails and the output and its old backup stay as they were ----
printf 'old output\r\n' >"$windows/my data/held.sql"
printf 'older backup\r\n' >"$windows/my data/held.bak"
run_windows "$exe /ini \"my data\\orders.ini\" /i \"my data\\lf.sql\" /o \"my data\\held.sql\" /q 3>>\"my data\\held.sql\""
[ "$windows_status" -eq 1 ] || fail "held output: exit status $windows_status, expected 1"
[ "$(cat "$windows/my data/held.sql")" = $'old output\r' ] || fail "held output: the output changed"
[ "$(cat "$windows/my data/held.bak")" = $'older backup\r' ] ||
    fail "held output: the old backup was not kept"
ls -A "$windows/my data" | grep -q 'tersify-' && fail "held output: files of the save were left"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "batch mode on Windows: all checks passed, output equal to the Linux program's"
