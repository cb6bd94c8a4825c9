#!/bin/bash
# Fails when a C++ file of ours differs from what clang-format (14, as Debian 12 ships it) makes of it.
#   scripts/check_format.sh          list the files that differ
#   scripts/check_format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench tools server fuzz -name '*.cpp' -o -name '*.h' | sort)
if [[ "${1:-}" == "--fix" ]]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if ((${#differ[@]})); then
  printf 'clang-format: %s differs (scripts/check_format.sh --fix)\n' "${differ[@]}"
  exit 1
fi
echo "clang-format: ${#files[@]} files as formatted"
