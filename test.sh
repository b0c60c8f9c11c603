#!/usr/bin/env bash
# Installs what is missing, builds qelt with its tests and runs every test; then the same suite
# built with clang and AddressSanitizer + UndefinedBehaviorSanitizer, the view's tests and the
# model's spatial index and bands tests built with ThreadSanitizer, and a short run of every fuzz
# target (QELT_FUZZ_SECONDS each, default 60).
# QELT_QUICK=1 stops after the first suite.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
[[ ${QELT_QUICK:-0} == 1 ]] && exit 0

echo "== sanitized build (ASan + UBSan)"
"$root/scripts/sanitized-build.sh"
(
  source "$root/scripts/sanitizer-env.sh"
  ctest --test-dir "$root/build-fuzz" --output-on-failure --parallel "$(nproc)"
)
echo "== view tests, and the bands and spatial index, with ThreadSanitizer"
"$root/scripts/tsan-build.sh"
(
  export QT_QPA_PLATFORM=offscreen
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
  "${QELT_TSAN_BUILD:-$root/build-tsan}/tests/qelt_view_tests"
  "${QELT_TSAN_BUILD:-$root/build-tsan}/tests/qelt_model_tests" --gtest_filter='JwSpatialIndexTest.*'
)
echo "== fuzzing every target for ${QELT_FUZZ_SECONDS:-60} s"
"$root/scripts/fuzz.sh" "${QELT_FUZZ_SECONDS:-60}"
