#!/usr/bin/env bash
# Configures (once) and builds the drawing view's tests and the model's with clang and
# ThreadSanitizer into build-tsan/ (or $QELT_TSAN_BUILD): the view renders and opens files on
# worker threads, a large drawing is drawn in bands and indexed on every core, and this build
# checks that those threads share nothing they both write.
# Usage: scripts/tsan-build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QELT_TSAN_BUILD:-"$root/build-tsan"}
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_TSAN=ON -DQELT_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target qelt_view_tests qelt_model_tests
