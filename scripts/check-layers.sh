#!/usr/bin/env bash
# Fails, naming the file and the line, when an include crosses a layer:
#   - engine/ includes something of ours outside engine/;
#   - code outside engine/ (its tests, fuzz targets and benchmark aside) includes engine/internal/;
#   - components/ or platform/ include app/;
#   - anything but platform/qt/ and app/window/ (and their tests, and the window's benchmark)
#     includes Qt or QScintilla;
#   - an engine/internal/ header does not open with the line naming the public header to use.
# Usage: check-layers.sh [FOLDER]  (default: the repository's tracked sources)
set -eu
if [ $# -gt 0 ]; then
    cd "$1"
    mapfile -t sources < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | sort)
else
    cd "$(dirname "$0")/.."
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
fi

ours='(engine|components|platform|app|tests|bench|fuzz)/'
qt='[<"](Qt[A-Za-z]*/|Qsci/|Q[A-Z][A-Za-z]*(\.h)?[>"])'
qt_allowed='^(platform/qt/|app/window/|tests/platform/qt/|tests/app/window/|tests/qt_test_main\.cpp$|bench/WindowRun\.cpp$)'
internal_users='^(engine|tests|fuzz|bench)/'

problems=()
# Lines "file:line:text" of the includes in file $1 whose quoted or bracketed target matches the
# extended pattern $2 (which starts at the opening quote or bracket).
includes() {
    grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$2" "$1" | sed "s|^|$1:|" || true
}
flag() {
    local why=$1 hit
    while IFS= read -r hit; do
        [ -n "$hit" ] && problems+=("$hit  <- $why")
    done
}

engine_rule="the engine includes only engine/ and the standard library"
for f in "${sources[@]}"; do
    case "$f" in
    engine/*)
        # An include without a folder resolves beside the file or on the include root: both
        # are ambiguous, so every include of ours names its folder.
        flag "$engine_rule" < <(includes "$f" '"' | grep -vE '"engine/')
        flag "$engine_rule" < <(includes "$f" "<$ours" | grep -vE '<engine/')
        ;;
    components/* | platform/*)
        flag "components/ and platform/ do not include app/" < <(includes "$f" '[<"]app/')
        ;;
    esac
    if ! [[ "$f" =~ $internal_users ]]; then
        flag "engine/internal/ is the engine's own" < <(includes "$f" '[<"]engine/internal/')
    fi
    if ! [[ "$f" =~ $qt_allowed ]]; then
        flag "only platform/qt/ and app/window/ include Qt" < <(includes "$f" "$qt")
    fi
    if [[ "$f" == engine/internal/*.h ]]; then
        first=$(head -n 1 "$f")
        public=$(sed -nE 's|^// Internal to the engine; elsewhere include (engine/[A-Za-z]+\.h).*|\1|p' <<<"$first")
        if [ -z "$public" ] || ! [ -f "$public" ]; then
            problems+=("$f:1: $first  <- opens with: // Internal to the engine; elsewhere include engine/<Public>.h.")
        fi
    fi
done

if ((${#problems[@]})); then
    echo "Layer rules broken (see CONTRIBUTING.md):" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "Layers: ${#sources[@]} sources keep to their layers."
