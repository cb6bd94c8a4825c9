#!/bin/sh
# The UI kit's C++ stands on Qt and the client's core alone: a kit source or header that includes
# a screen's header or the application's fails the build, with the lines that do.
#
#   scripts/check_kit_includes.sh KIT_SOURCE_DIR FILE...
set -eu
kit=$1
shift
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](screens|app)/' "$@"; then
  echo "error: the UI kit ($kit) includes the screens or the application (above)" >&2
  exit 1
fi
