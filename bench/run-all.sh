#!/bin/bash
# Runs every benchmark once and prints a table: figure / target / pass.
#   bench/run-all.sh            (build folder: HALCYTE_BENCH_BUILD, default build-bench)
# Builds what is missing first. The stand-in's own figures come from halcyte-server-bench.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${HALCYTE_BENCH_BUILD:-build-bench}
export HALCYTE_BENCH_BUILD=$build
if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset bench -B "$build" >/dev/null || exit 1
fi
nice ninja -C "$build" halcyte halcyte-server halcyte-server-bench halcyte-startup-floor \
  halcyte-request-probe halcyte-big-lists halcyte-batch-print-probe halcyte-desk-probe bench_printer \
  bench_api_answers >/dev/null || exit 1

results=$(mktemp)
trap 'rm -f "$results"' EXIT
run() {
  echo "== $*"
  "$@" 2>&1 | tee -a "$results" | grep -v '^RESULT|'
  local status=${PIPESTATUS[0]}
  ((status == 0)) || echo "RESULT|$*|failed to run|-|FAIL" | tee -a "$results" >/dev/null
}

# The ones that draw share one private display and keyring session.
run bench/env.sh /usr/bin/python3 bench/startup.py
run bench/env.sh /usr/bin/python3 bench/memory.py
run bench/env.sh /usr/bin/python3 bench/big_lists.py
run bench/env.sh /usr/bin/python3 bench/idle.py
run /usr/bin/python3 bench/requests.py
run /usr/bin/python3 bench/printing.py
run bench/env.sh /usr/bin/python3 bench/desk.py
run "$build/bin/halcyte-server-bench" --server "$build/bin/halcyte-server"

# The stand-in's figures end in "(limit …: within the limit)".
grep -E '\((limits?) [^:]*: [^)]*\)$' "$results" | grep -v '^RESULT|' |
  sed -E 's/^([^:]*): (.*) \((limits? [^:]*): ([^)]*)\)$/\1|\2|\3|\4/' |
  while IFS='|' read -r figure value target verdict; do
    [[ "$verdict" == "within the limit" ]] && verdict=pass || verdict=FAIL
    echo "RESULT|stand-in: $figure|${value:0:40}|$target|$verdict" >>"$results"
  done

echo
printf '%-52s | %-16s | %-22s | %s\n' figure value target pass
printf '%s\n' "$(printf -- '-%.0s' {1..104})"
grep '^RESULT|' "$results" | while IFS='|' read -r _ figure value target pass; do
  printf '%-52s | %-16s | %-22s | %s\n' "$figure" "$value" "$target" "$pass"
done
! grep -q '^RESULT|.*|FAIL$' "$results"
