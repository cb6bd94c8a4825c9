#!/bin/bash
# Builds the fuzz preset and runs the libFuzzer targets.
#   fuzz/run.sh                 every target, 10 million executions each
#   fuzz/run.sh --smoke         every target briefly (20,000 executions or 20 s), as ./test does
#   fuzz/run.sh records answer  only the named targets
# First each target replays its saved crash inputs (fuzz/regressions/<target>/), then fuzzes from
# its seed corpus (fuzz/corpus/<target>/) plus what earlier runs found (build-fuzz/fuzz/corpus-*).
# Prints per target the executions and the findings; exits non-zero when there is any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${HALCYTE_FUZZ_BUILD:-$root/build-fuzz} # another folder for a cold-build timing

runs=10000000
max_time=0
targets=()
while (($#)); do
  case "$1" in
    --smoke) runs=20000 max_time=20 ;;
    --runs=*) runs=${1#--runs=} ;;
    -h | --help) sed -n '2,9p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
((${#targets[@]})) || targets=(answer records json_text)

if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset fuzz -B "$build" >/dev/null
fi
# A failed build stops here, also when an older binary of a target is still in the folder.
if ! nice ninja -C "$build" -j "${HALCYTE_JOBS:-$(nproc)}" "${targets[@]/#/fuzz_}" >"$build/fuzz-build.log" 2>&1; then
  grep -v '^\[' "$build/fuzz-build.log" >&2 || true
  echo "fuzz: the targets did not build (log $build/fuzz-build.log)" >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
summary=()
for t in "${targets[@]}"; do
  exe=$build/fuzz/fuzz_$t
  work=$build/fuzz/corpus-$t
  findings=$build/fuzz/findings/$t
  log=$build/fuzz/$t.log
  mkdir -p "$work" "$findings"
  found=0

  # Saved crash inputs must all pass now.
  regressions=("$root"/fuzz/regressions/"$t"/*)
  if [[ -e "${regressions[0]}" ]]; then
    if ! "$exe" "${regressions[@]}" >"$build/fuzz/$t.regressions.log" 2>&1; then
      echo "fuzz_$t: a saved crash input fails again, see $build/fuzz/$t.regressions.log" >&2
      found=$((found + 1))
    fi
  fi

  dict=()
  [[ -f "$root/fuzz/$t.dict" ]] && dict=("-dict=$root/fuzz/$t.dict")
  # Crashes, leaks, time-outs and memory blow-ups; a merely slow input ("slow-unit-") is not one.
  before=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  rc=0
  nice "$exe" -runs="$runs" -max_total_time="$max_time" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  after=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [[ -n "$execs" ]] || execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  new=$((after - before))
  if ((rc != 0)) && ((new == 0)); then
    new=1 # stopped without saving an input: still a finding
  fi
  found=$((found + new))
  ((found == 0)) || status=1
  line=$(printf '%-10s %10s executions  %d finding(s)' "$t" "${execs:-0}" "$found")
  ((found == 0)) || line+="  (log $log, inputs in $findings)"
  echo "fuzz: $line"
  summary+=("$line")
done
((${#summary[@]} < 2)) || printf 'fuzz total:\n%s\n' "$(printf '  %s\n' "${summary[@]}")"
exit $status
