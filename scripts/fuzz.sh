#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for SECONDS (default 60), as many at once as there are cores. An input that
# crashes, leaks, trips a sanitizer, runs over 10 s or needs over 2 GB stops its target and is
# saved under build-fuzz/artifacts/<target>/. The corpora grow in build-fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$root/scripts/deps.sh"

build=${QELT_FUZZ_BUILD:-"$root/build-fuzz"}
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
"$root/scripts/sanitized-build.sh" qelt-fuzz-seeds "${targets[@]}"
"$build/fuzz/qelt-fuzz-seeds" "$build/fuzz/seeds"

source "$root/scripts/sanitizer-env.sh"
export TMPDIR="$build/tmp"
mkdir -p "$TMPDIR" "$build/logs"

run() {
  local t=$1 max_len=4096
  case $t in fuzz_jw? | fuzz_pipeline | fuzz_dxf) max_len=262144 ;; esac
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  "$build/fuzz/$t" "$build/corpus/$t" "$build/fuzz/seeds/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -dict="$root/fuzz/jw.dict" -artifact_prefix="$build/artifacts/$t/" \
    -print_final_stats=1 >"$build/logs/$t.log" 2>&1
}

jobs=${QELT_FUZZ_JOBS:-$(nproc)}
declare -A status
pids=()
names=()
for t in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run "$t" &
  pids+=($!)
  names+=("$t")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status[${names[$i]}]=ok; else status[${names[$i]}]=FAILED; failed=1; fi
done

printf '%-16s %8s %12s %10s %8s\n' target status execs/s executions corpus
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  printf '%-16s %8s %12s %10s %8s\n' "$t" "${status[$t]}" "${rate:--}" "${execs:--}" "$corpus"
done
if [[ $failed -ne 0 ]]; then
  for t in "${targets[@]}"; do
    [[ ${status[$t]} == ok ]] && continue
    echo "== $t: $build/logs/$t.log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$build/logs/$t.log" | head -20 || true
  done
  exit 1
fi
