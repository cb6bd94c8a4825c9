#!/bin/bash
# Runs a command the way the benchmarks need it: a private home with no session token, a
# virtual display, and a D-Bus session with an unlocked keyring (as on an operator's desktop).
#   bench/env.sh COMMAND [ARGS...]
set -euo pipefail
scratch=$(mktemp -d /tmp/halcyte-bench.XXXXXX)
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
export HALCYTE_BENCH_ENV=1 QT_QUICK_CONTROLS_STYLE=Material
unset QT_QPA_PLATFORM

display=$((500 + RANDOM % 400))
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do
  [[ -e "/tmp/.X11-unix/X$display" ]] && break
  sleep 0.1
done

dbus-run-session -- bash -c '
  echo -n halcyte-bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  exec "$@"
' bash "$@"
