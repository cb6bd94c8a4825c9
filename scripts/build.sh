#!/bin/bash
# Configures and builds one preset (default: "default"); extra arguments name targets.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
dir=build
[[ "$preset" == "default" ]] || dir="build-$preset"
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake --preset "$preset" >/dev/null
fi
jobs=${HALCYTE_JOBS:-$(nproc)}
if (($# > 0)); then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
