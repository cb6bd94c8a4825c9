#!/bin/bash
# Compares two folders of screen-shots picture by picture with ImageMagick and prints the pictures
# that differ: the number of differing pixels exactly and with a 3 % colour tolerance (two runs of
# the same tree differ by a few hundred pixels exactly, where blurred backgrounds drift; by none at
# 3 % except the sign-in screen, whose circles move).
#   tools/screen-shots/compare.sh BEFORE_DIR AFTER_DIR [DIFF_DIR]
set -uo pipefail
before=$1 after=$2 diffs=${3:-}
status=0
while IFS= read -r -d '' picture; do
  name=${picture#"$before"/}
  other="$after/$name"
  if [[ ! -f "$other" ]]; then
    echo "missing  $name"
    status=1
    continue
  fi
  exact=$(compare -metric AE "$picture" "$other" null: 2>&1)
  tolerant=$(compare -metric AE -fuzz 3% "$picture" "$other" null: 2>&1)
  if [[ "$exact" != 0 ]]; then
    printf '%-9s %-9s %s\n' "$exact" "$tolerant" "$name"
    if [[ -n "$diffs" ]]; then
      mkdir -p "$diffs/$(dirname "$name")"
      compare "$picture" "$other" "$diffs/$name" 2>/dev/null
    fi
  fi
  [[ "$tolerant" == 0 ]] || status=1
done < <(find "$before" -name '*.png' -print0 | sort -z)
exit $status
