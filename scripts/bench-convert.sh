#!/usr/bin/env bash
# Wall time and peak memory of qelt-convert turning drawings into PNG pictures: the largest real
# sample drawing (when ../shared/samples/ is there) and a generated drawing of about 57 MB.
# Usage: scripts/bench-convert.sh [BUILD_DIR]   (built in Release, by default in build-bench/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${1:-"$root/build-bench"}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQELT_SANITIZE=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target qelt-convert qelt-make-samples >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=()
samples="$root/../shared/samples"
if [[ -d "$samples" ]]; then
  inputs+=("$(find "$samples" -type f -iname '*.jw[wsck]' -printf '%s\t%p\n' | sort -n | tail -1 | cut -f2)")
fi
"$build/tools/qelt-make-samples" --large "$work/large.jww" >/dev/null
inputs+=("$work/large.jww")
for input in "${inputs[@]}"; do
  echo "== $(basename "$input")  $(stat -c %s "$input") bytes"
  /usr/bin/time -f "wall %e s, peak memory %M KB, exit %x" \
    "$build/src/cli/qelt-convert" "$input" -o "$work/picture.png"
done
