#!/usr/bin/env bash
# Builds the .deb from a clean build folder and checks it as a user would meet it: its files and
# dependencies, lintian (no error, no warning), the menu entry and the man page, then the package
# installed for real and the program run in batch mode by an unprivileged user and by root from
# other folders (the man page's first example works as written, a bare /o name lands in the
# current folder, the default table is read from the user's configuration folder, /? works),
# and purged afterwards. Installing takes root or sudo without a password; without either, and
# when a tersify package is installed already, the installed checks are skipped.
# Usage: scripts/test-package.sh [BUILD_FOLDER]   (default: build-package; it is emptied first)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(realpath -m "${1:-build-package}")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# ---- build the package ----
if [ -d "$build" ] && [ -n "$(ls -A "$build")" ] && [ ! -f "$build/CMakeCache.txt" ]; then
    echo "$build is not a build folder; not emptying it" >&2
    exit 1
fi
rm -rf "$build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERSIFY_TESTS=OFF \
    -DTERSIFY_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/tersify_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; ls "$build"/*.deb >&2 || true; exit 1; }
echo "Built $deb"

# ---- contents and control fields ----
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tersify ./usr/share/doc/tersify/help.html ./usr/share/doc/tersify/copyright \
    ./usr/share/doc/tersify/changelog.gz \
    ./usr/share/doc/tersify/examples/orders.sql ./usr/share/doc/tersify/examples/orders.ini \
    ./usr/share/man/man1/tersify.1.gz ./usr/share/applications/tersify.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tersify.svg \
    ./usr/share/icons/hicolor/48x48/apps/tersify.png \
    ./usr/share/icons/hicolor/256x256/apps/tersify.png; do
    grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done
# The window is a library of its own, which batch runs never load.
grep -qE '^\./usr/lib/(.*/)?tersify/tersify-window\.so$' <<<"$contents" ||
    fail "package lacks the window's library"
grep -q '^./usr/bin/docs' <<<"$contents" && fail "documents among the programs"
info=$(dpkg-deb -I "$deb")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = tersify ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
for library in libqt6widgets6 libqscintilla2-qt6 libstdc++6 libc6; do
    grep -q "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
grep -q 'License: GPL-3.0-or-later' <<<"$info" || fail "no License in the description"
grep -qi 'example\.org' <<<"$info" && fail "a placeholder address: $(field Maintainer)"
for script in postinst postrm preinst prerm; do
    dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx "./$script" && fail "maintainer script $script"
done

# ---- lintian: no error and no warning ----
if command -v lintian >/dev/null; then
    lintian_output=$(lintian "$deb" 2>&1 || true)
    [ -z "$lintian_output" ] || sed 's/^/lintian: /' <<<"$lintian_output"
    grep -qE '^[EW]: ' <<<"$lintian_output" && fail "lintian reports errors or warnings"
else
    fail "lintian is missing (apt: lintian)"
fi

# ---- unpack into a root any user may read ----
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
root="$scratch/root"
dpkg -x "$deb" "$root"
grep -q '^License: GPL-3.0-or-later' "$root/usr/share/doc/tersify/copyright" ||
    fail "no License in copyright"
grep -q '^Copyright: [0-9]' "$root/usr/share/doc/tersify/copyright" ||
    fail "no copyright notice in copyright"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/tersify.desktop" ||
        fail "desktop-file-validate rejects the menu entry"
else
    fail "desktop-file-validate is missing (desktop-file-utils)"
fi
man_page="$root/usr/share/man/man1/tersify.1.gz"
man_warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man warns: $man_warnings"
MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep -q "Tersify $version" ||
    fail "the man page does not show the version"
MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep -q "window.conf" ||
    fail "the man page's FILES do not name window.conf"
# The commands of the man page's first example, as a reader would type them.
first_example=$(zcat "$man_page" |
    awk '/^\.SH EXAMPLES/ { on = 1 } on && /^\.EE/ { exit } on && inside { print } on && /^\.EX/ { inside = 1 }' |
    sed 's/\\-/-/g')
[ -n "$first_example" ] || fail "the man page has no example"

# ---- the package installed ----
installer=()
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then installer=(sudo -n); else installer=(skip); fi
fi
if [ "${installer[0]:-}" = skip ]; then
    echo "SKIP: neither root nor sudo without a password: the package is not installed" >&2
elif dpkg-query -W -f='${Status}' tersify 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: a tersify package is installed already; it is left as it is" >&2
    installer=(skip)
else
    "${installer[@]}" dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    trap '"${installer[@]}" dpkg --purge tersify >/dev/null 2>&1; rm -rf "$scratch"' EXIT
fi
program=/usr/bin/tersify

# ---- the program as an unprivileged user ----
# Runs COMMAND... in FOLDER as that user, with only the environment given: as_user FOLDER
# VAR=value... -- COMMAND...
user_runner=()
if [ "$(id -u)" -ne 0 ]; then
    user_runner=()
elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    user_runner=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
elif command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    user_runner=(runuser -u nobody --)
else
    echo "SKIP: running as root with neither setpriv nor runuser nor a user 'nobody': the" \
        "unpacked program is not run as an unprivileged user" >&2
    user_runner=(skip)
fi
as_user() {
    local folder=$1
    shift
    local environment=()
    while [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    set +e
    (cd "$folder" && "${user_runner[@]}" env -i PATH=/usr/bin:/bin "${environment[@]}" "$@" \
        >"$scratch/out" 2>"$scratch/err")
    status=$?
    set -e
}

if [ "${installer[0]:-}" = skip ]; then
    user_runner=(skip)
fi
if [ "${user_runner[0]:-}" != skip ]; then
    home="$scratch/home"
    work="$scratch/work"
    xdg="$scratch/xdg"
    mkdir -p "$home/.config/tersify" "$work" "$xdg/tersify"
    cp examples/orders.sql "$work/"
    cp examples/orders.ini "$home/.config/tersify/tersify.ini"
    cp examples/orders.ini "$xdg/tersify/table.ini"
    if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$home" "$work" "$xdg"; fi
    expected="$source_dir/tests/fixtures/orders_converted.sql"

    as_user "$work" HOME="$home" -- "$program" /?
    [ "$status" -eq 0 ] || fail "/? exit status $status: $(cat "$scratch/err")"
    grep -q '^Command line options:' "$scratch/out" || fail "/? shows no help"
    grep -q "Tersify $version" "$scratch/out" || fail "/? shows no version"

    # No XDG_CONFIG_HOME: the default table comes from ~/.config/tersify.
    as_user "$work" HOME="$home" -- "$program" /i orders.sql /o out.sql /q
    [ "$status" -eq 0 ] || fail "default table: exit status $status: $(cat "$scratch/err")"
    cmp -s "$work/out.sql" "$expected" || fail "default table: out.sql in the current folder differs"
    rm -f "$work/out.sql"

    # XDG_CONFIG_HOME set: a bare /ini name is looked for there.
    as_user "$work" HOME="$home" XDG_CONFIG_HOME="$xdg" -- \
        "$program" /ini table.ini /i orders.sql /o out.sql /q
    [ "$status" -eq 0 ] || fail "XDG_CONFIG_HOME: exit status $status: $(cat "$scratch/err")"
    cmp -s "$work/out.sql" "$expected" || fail "XDG_CONFIG_HOME: out.sql differs"

    # A missing default table is named where it was looked for.
    as_user "$work" HOME="$home" XDG_CONFIG_HOME="$scratch/empty" -- \
        "$program" /i orders.sql /o other.sql /q
    [ "$status" -eq 1 ] || fail "missing table: exit status $status"
    grep -qF "$scratch/empty/tersify/tersify.ini" "$scratch/err" ||
        fail "missing table not named: $(cat "$scratch/err")"
    [ ! -e "$work/other.sql" ] || fail "missing table: a file was written"
    [ ! -e /usr/bin/other.sql ] || fail "a file beside the installed program"

    # The man page's first example, as written.
    example="$scratch/example-user"
    mkdir -p "$example"
    [ "$(id -u)" -ne 0 ] || chown nobody "$example"
    as_user "$example" HOME="$home" -- sh -ec "$first_example"
    [ "$status" -eq 0 ] || fail "the man page's first example as a user: exit status $status: $(cat "$scratch/err")"
    cmp -s "$example/orders_short.sql" "$expected" ||
        fail "the man page's first example as a user: orders_short.sql differs"

    # The installed program finds its window's library: the window stays open until stopped.
    as_user "$work" HOME="$home" QT_QPA_PLATFORM=offscreen -- timeout 5 "$program"
    [ "$status" -eq 124 ] || fail "the window did not open: exit status $status: $(cat "$scratch/err")"
fi

# ---- the program as root: installed all the same ----
if [ "${installer[0]:-}" != skip ] && [ "$(id -u)" -eq 0 ]; then
    root_home="$scratch/root-home"
    example="$scratch/example-root"
    mkdir -p "$root_home" "$example"
    (cd "$example" && env -i PATH=/usr/bin:/bin HOME="$root_home" sh -ec "$first_example" \
        >"$scratch/out" 2>"$scratch/err") ||
        fail "the man page's first example as root: $(cat "$scratch/err")"
    cmp -s "$example/orders_short.sql" "$source_dir/tests/fixtures/orders_converted.sql" ||
        fail "the man page's first example as root: orders_short.sql differs"
    (cd "$example" && env -i PATH=/usr/bin:/bin HOME="$root_home" \
        tersify /ini ./orders.ini /i orders.sql /o root_bare.sql /q >/dev/null 2>&1) ||
        fail "a bare /o name as root failed"
    [ -f "$example/root_bare.sql" ] || fail "a bare /o name as root did not land in the current folder"
    [ ! -e /usr/bin/root_bare.sql ] || fail "a bare /o name as root was written beside the program"
    (cd "$example" && env -i PATH=/usr/bin:/bin HOME="$root_home" \
        tersify /i orders.sql /o other.sql /q >/dev/null 2>"$scratch/err") || true
    grep -qF "$root_home/.config/tersify/tersify.ini" "$scratch/err" ||
        fail "root's default table is not looked for in its configuration folder: $(cat "$scratch/err")"
fi
if [ "${installer[0]:-}" != skip ]; then
    "${installer[@]}" dpkg --purge tersify >/dev/null || fail "dpkg --purge failed"
    [ ! -e /usr/bin/tersify ] && [ ! -e /usr/share/doc/tersify ] || fail "the purge left files"
fi

if ((failures)); then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "Package checks passed."
