#!/usr/bin/env bash
# Screenshots of the three hotspot login pages as the stand-in service installs them: starts
# halcyte-server with the demo account on loopback, installs each template on its own router
# through the API, and photographs every page in headless Chromium at a phone's size.
#
#   server/tools/login-page-shots.sh [SERVER_BINARY] [OUTPUT_DIR]
#
# Chromium is installed from Debian when it is missing (it is large, so it is not part of
# scripts/install-deps.sh). The session token stays in a private file and is never printed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SERVER="${1:-$ROOT/build/bin/halcyte-server}"
OUT="${2:-$(mktemp -d /tmp/login-page-shots.XXXXXX)}"
mkdir -p "$OUT"
if [[ ! -x "$SERVER" ]]; then
  echo "no server program at $SERVER; build it first: cmake --build build --target halcyte-server" >&2
  exit 1
fi

if ! command -v chromium >/dev/null 2>&1; then
  echo "installing chromium (Debian package)..." >&2
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi

WORK="$(mktemp -d /tmp/login-page-shots-work.XXXXXX)"
chmod 700 "$WORK"
SERVER_PID=""
cleanup() {
  [[ -n "$SERVER_PID" ]] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# A throw-away demo password for this run only.
PASSWORD="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
HALCYTE_DEMO_PASSWORD="$PASSWORD" "$SERVER" --listen 127.0.0.1:0 --data "$WORK/data" \
  --seed-demo --quiet >"$WORK/stdout" 2>"$WORK/stderr" &
SERVER_PID=$!
for _ in $(seq 1 300); do
  grep -q '^listening on ' "$WORK/stdout" 2>/dev/null && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$WORK/stderr" >&2; exit 1; }
  sleep 0.1
done
BASE="$(sed -n 's/^listening on //p' "$WORK/stdout")"
[[ -n "$BASE" ]] || { echo "the server printed no address" >&2; exit 1; }
API="$BASE/api/mobile/v1"

# Log in; the token goes straight into a header file that curl reads.
python3 -c 'import json,sys; print(json.dumps({"username": "demo", "password": sys.argv[1]}))' \
  "$PASSWORD" >"$WORK/login.json"
curl -fsS -H 'Content-Type: application/json' --data-binary @"$WORK/login.json" "$API/login" |
  python3 -c 'import json,sys; print("Authorization: Bearer " + json.load(sys.stdin)["data"]["token"])' \
    >"$WORK/auth.header"
call() { # METHOD PATH [BODY_FILE]
  local args=(-fsS -X "$1" -H @"$WORK/auth.header" -H 'Content-Type: application/json'
    -H 'Accept: application/json')
  [[ $# -ge 3 ]] && args+=(--data-binary @"$3")
  curl "${args[@]}" "$API$2"
}
mapfile -t ROUTERS < <(call GET /routers | python3 -c 'import json,sys; [print(r["id"]) for r in json.load(sys.stdin)["data"]]')

NAMES=(vip-card window hud-panel)
shoot() { # URL FILE
  timeout 90 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$(mktemp -d "$WORK/profile.XXXXXX")" --hide-scrollbars \
    --screenshot="$2" --window-size=420,800 "$1" >/dev/null 2>&1 && [[ -s "$2" ]] ||
    { echo "chromium took no screenshot of $1" >&2; exit 1; }
}
for template in 0 1 2; do
  router="${ROUTERS[$template]}"
  username_only=$([[ $template -eq 0 ]] && echo true || echo false)
  cat >"$WORK/page.json" <<JSON
{"router_id": $router, "template_id": $template, "is_username_only": $username_only,
 "primary_color": "ff18ffff", "welcome_text": "أهلاً وسهلاً بك في شبكتنا",
 "contact_phone": "+249 912 345 678", "logo_url": ""}
JSON
  url="$(call POST /hotspot-settings "$WORK/page.json" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["url"])')"
  shoot "$url" "$OUT/${NAMES[$template]}.png"
  echo "template $template (${NAMES[$template]}): $OUT/${NAMES[$template]}.png"
  if [[ $template -eq 0 ]]; then
    # The card's back, with the login form, is shown when the address names it.
    shoot "$url#login" "$OUT/vip-card-back.png"
    echo "template 0 (vip-card, back): $OUT/vip-card-back.png"
  fi
done
echo "screenshots in $OUT"
