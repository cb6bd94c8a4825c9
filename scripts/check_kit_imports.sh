#!/bin/sh
# The UI kit stands alone: lints each of its QML files with nothing on the import path but the
# kit's build folder and Qt's modules, and fails when a file imports or uses what is not there
# (the screens' module, a screen's type) or imports a folder outside the kit by its path. Each
# file gets a run of its own: qmllint reports a failed import only in the first file that meets
# it, which may be another file that uses the one with the import.
#
#   scripts/check_kit_imports.sh QMLLINT KIT_IMPORT_DIR QT_QML_DIR KIT_SOURCE_DIR REPORTS STAMP FILE...
set -eu
lint=$1 root=$2 qt=$3 kit=$4 reports=$5 stamp=$6
shift 6
rm -rf "$reports" "$stamp"
mkdir -p "$reports"
i=0
for file in "$@"; do
  i=$((i + 1))
  "$lint" --bare -I "$root" -I "$qt" --json "$reports/$i.json" "$file" >/dev/null 2>&1 || true
  test -s "$reports/$i.json" || { echo "qmllint wrote no report for $file" >&2; exit 1; }
done
python3 "$(dirname "$0")/qmllint_filter.py" --imports-only "$kit" "$reports"/*.json
touch "$stamp"
