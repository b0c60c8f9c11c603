#!/usr/bin/env bash
# Builds qelt in Release and runs every benchmark program (bench/<name>.cpp → bench_<name>),
# after printing the machine it runs on (cores, memory, CPU model, load).
# Usage: scripts/bench.sh [BUILD_DIR] [benchmark options, e.g. --benchmark_filter=Open]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${1:-"$root/build-bench"}
shift || true
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELT_SANITIZE=OFF >/dev/null
targets=()
for src in "$root"/bench/*.cpp; do
  targets+=("bench_$(basename "$src" .cpp)")
done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
echo "== machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo) RAM," \
  "$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), load $(cut -d' ' -f1-3 /proc/loadavg)," \
  "$(date -u '+%Y-%m-%d %H:%M UTC')"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for t in "${targets[@]}"; do
  echo "== $t"
  "$build/bench/$t" --benchmark_color=false "$@"
done
