#!/usr/bin/env bash
# Fails, listing the files, when a C++ source of the repository is not clang-format clean.
# With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
unclean=()
for f in "${sources[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unclean+=("$f")
done
if ((${#unclean[@]})); then
    echo "Not clang-format clean (run scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${unclean[@]}" >&2
    exit 1
fi
echo "Formatting: ${#sources[@]} sources clang-format clean."
