#!/bin/bash
# Brings the English catalogue in step with the sources: lupdate reads every C++ and QML file
# under src/, adds their new texts to i18n/halcyte_en.ts as unfinished, drops the texts that are
# gone and keeps every translation. Without line numbers, so that the file changes only where
# texts do.
#   scripts/update_translations.sh                      updates i18n/halcyte_en.ts
#   scripts/update_translations.sh [--keep-vanished] FILE.ts
#       updates FILE.ts instead (a scratch copy); --keep-vanished marks the texts that are gone
#       as vanished instead of dropping them (style.translations reads them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
obsolete=-no-obsolete
if [[ "${1:-}" == "--keep-vanished" ]]; then
  obsolete=""
  shift
fi
ts=$(realpath -m "${1:-$root/i18n/halcyte_en.ts}")
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
cd "$root"
find src \( -name '*.cpp' -o -name '*.h' -o -name '*.qml' \) | LC_ALL=C sort >"$sources"
/usr/lib/qt6/bin/lupdate -silent -locations none -no-ui-lines $obsolete -source-language ar \
  -target-language en -I src "@$sources" -ts "$ts"
