#!/usr/bin/env bash
# Builds qelt in Release and runs every benchmark program (bench/<name>.cpp → bench_<name>).
# Usage: scripts/bench.sh [BUILD_DIR] [benchmark options, e.g. --benchmark_filter=FileIn]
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
for t in "${targets[@]}"; do
  echo "== $t"
  "$build/bench/$t" "$@"
done
