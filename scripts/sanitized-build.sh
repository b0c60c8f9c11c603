#!/usr/bin/env bash
# Configures (once) and builds qelt with clang, AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer's coverage feedback into build-fuzz/ (or $QELT_FUZZ_BUILD): the whole test suite and
# the fuzz targets. Usage: scripts/sanitized-build.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QELT_FUZZ_BUILD:-"$root/build-fuzz"}
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_SANITIZE=ON -DQELT_FUZZ=ON \
    -DQELT_BUILD_BENCH=OFF >/dev/null
fi
if [[ $# -gt 0 ]]; then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
