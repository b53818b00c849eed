#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree: the clean tree passes, and each planted crossing of a
# layer fails naming its file.
# Usage: check-layers_test.sh SOURCE_DIR
set -eu
check="$(realpath "$1")/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A tree that keeps every rule, including what the rules allow.
clean_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"/{engine/internal,components,platform/qt,app/window,tests/engine}
    cd "$work/tree"
    printf '#pragma once\n' >engine/Public.h
    printf '// Internal to the engine; elsewhere include engine/Public.h.\n#pragma once\n' \
        >engine/internal/Helper.h
    printf '#include "engine/Public.h"\n#include "engine/internal/Helper.h"\n#include <vector>\n' \
        >engine/Public.cpp
    printf '#include "platform/Base.h"\n' >components/Part.cpp
    printf '#pragma once\n#include <string>\n' >platform/Base.h
    printf '#include <QWidget>\n#include <Qsci/qsciscintilla.h>\n#include "platform/Base.h"\n' \
        >platform/qt/Widget.cpp
    printf '#include <QtWidgets/QMainWindow>\n#include "engine/Public.h"\n' >app/window/Main.cpp
    printf '#pragma once\n#include "components/Part.h"\n' >app/Form.h
    printf '#include "engine/internal/Helper.h"\n' >tests/engine/Helper_test.cpp
    cd - >/dev/null
}

clean_tree
"$check" "$work/tree" >/dev/null 2>&1 || fail "the clean tree is refused"

# file | text planted (appended; an internal header's text replaces it) | what it breaks
cases=(
    'engine/Public.cpp|#include "platform/Base.h"|the engine includes a platform header'
    'engine/Public.cpp|#include <components/Part.h>|the engine includes ours in angle brackets'
    'engine/Public.cpp|#include "Public.h"|the engine includes without naming the folder'
    'components/Part.cpp|#include "app/Form.h"|components include app'
    'platform/Base.h|#include "app/Form.h"|platform includes app'
    'app/Form.h|#include <QString>|app outside app/window includes Qt'
    'engine/Public.cpp|#include <QtCore/QObject>|the engine includes Qt'
    'platform/Base.h|#include <Qsci/qsciscintilla.h>|platform outside platform/qt includes QScintilla'
    'tests/engine/Helper_test.cpp|#include <QTest>|a test outside the Qt layers includes Qt'
    'app/Form.h|#include "engine/internal/Helper.h"|app includes an engine internal header'
    'engine/internal/Helper.h|#pragma once|an internal header without its opening line'
    'engine/internal/Helper.h|// Internal to the engine; elsewhere include engine/Gone.h.|an internal header naming no public header'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file text why <<<"$c"
    clean_tree
    if [[ "$file" == engine/internal/* ]]; then
        printf '%s\n' "$text" >"$work/tree/$file"
    else
        printf '%s\n' "$text" >>"$work/tree/$file"
    fi
    if "$check" "$work/tree" >"$work/out" 2>&1; then
        fail "passed though $why"
    elif ! grep -q "$file" "$work/out"; then
        fail "$why: the message does not name $file: $(cat "$work/out")"
    fi
done

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "check-layers: the clean tree passes and all ${#cases[@]} planted crossings fail."
