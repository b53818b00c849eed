#!/usr/bin/env bash
# Fails, naming the file and the line, when an include crosses a layer:
#   - engine/ includes something of ours outside engine/;
#   - code outside engine/ (its tests, fuzz targets and benchmark aside) includes engine/internal/;
#   - components/ or platform/ include app/;
#   - anything but platform/qt/ and app/window/ (and their tests, and the window's benchmark)
#     includes Qt or QScintilla;
#   - an engine/internal/ header does not open with the line naming the public header to use.
# Usage: check-layers.sh [FOLDER]  (default: the repository's tracked sources)
set -euo pipefail
if [ $# -gt 0 ]; then
    cd "$1"
    mapfile -t sources < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | sort)
else
    cd "$(dirname "$0")/.."
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
fi

# One pass over every source: each include line, and the first line of each file.
problems=$(awk '
    BEGIN {
        ours = "^(engine|components|platform|app|tests|bench|fuzz)/"
        qt = "^(Qt[A-Za-z]*/|Qsci/|Q[A-Z][A-Za-z]*(\\.h)?$)"
        qtAllowed = "^(platform/qt/|app/window/|tests/platform/qt/|tests/app/window/|tests/qt_test_main\\.cpp$|bench/WindowRun\\.cpp$)"
        internalUsers = "^(engine|tests|fuzz|bench)/"
        opening = "^// Internal to the engine; elsewhere include engine/[A-Za-z]+\\.h"
    }
    function flag(why) { printf "  %s:%d: %s  <- %s\n", FILENAME, FNR, $0, why }
    FNR == 1 && FILENAME ~ /^engine\/internal\/[^\/]*\.h$/ {
        public = ""
        if ($0 ~ opening) {
            public = $0
            sub(/^\/\/ Internal to the engine; elsewhere include /, "", public)
            sub(/\.h.*/, ".h", public)
        }
        if (public == "" || (getline dummy < public) < 0)
            flag("opens with: // Internal to the engine; elsewhere include engine/<Public>.h.")
        if (public != "")
            close(public)
    }
    /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/ {
        target = $0
        sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", target)
        quoted = substr(target, 1, 1) == "\""
        target = substr(target, 2)
        sub(/[>"].*/, "", target)
        if (FILENAME ~ /^engine\//) {
            # An include without a folder resolves beside the file or on the include root: both
            # are ambiguous, so every include of ours names its folder.
            if ((quoted || target ~ ours) && target !~ /^engine\//)
                flag("the engine includes only engine/ and the standard library")
        }
        if (FILENAME ~ /^(components|platform)\// && target ~ /^app\//)
            flag("components/ and platform/ do not include app/")
        if (FILENAME !~ internalUsers && target ~ /^engine\/internal\//)
            flag("engine/internal/ is the engine'"'"'s own")
        if (FILENAME !~ qtAllowed && target ~ qt)
            flag("only platform/qt/ and app/window/ include Qt")
    }
' "${sources[@]}")

if [ -n "$problems" ]; then
    echo "Layer rules broken (see CONTRIBUTING.md):" >&2
    echo "$problems" >&2
    exit 1
fi
echo "Layers: ${#sources[@]} sources keep to their layers."
