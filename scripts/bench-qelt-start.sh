#!/usr/bin/env bash
# The real program from `qelt FILE` to its window showing the first finished picture of FILE,
# under Xvfb with the X11 platform: the best wall time of RUNS starts (default 5), each until
# the window has saved its grab (QELT_GRAB_TO) and closed. Without FILE, the largest real sample
# in ../shared/samples/ (the bundled floor plan when that folder is absent).
# Usage: scripts/bench-qelt-start.sh [BUILD_DIR] [FILE] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
file=${2:-}
runs=${3:-5}
if [[ -z $file ]]; then
  file=$(find "$root/../shared/samples" -type f -printf '%s %p\n' 2>/dev/null | sort -n | tail -1 |
    cut -d' ' -f2-)
  file=${file:-"$root/samples/floor-plan.jww"}
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export QELT_BIN="$build/src/app/qelt" QELT_FILE="$file" QELT_RUNS="$runs" TMPD="$tmp"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  best=
  for ((i = 0; i < QELT_RUNS; i++)); do
    start=$(date +%s%N)
    XDG_DATA_HOME="$TMPD/data" XDG_RUNTIME_DIR="$TMPD/runtime" QT_QPA_PLATFORM=xcb \
      QELT_GRAB_TO="$TMPD/grab.png" "$QELT_BIN" "$QELT_FILE"
    ms=$((($(date +%s%N) - start) / 1000000))
    [[ -z $best || $ms -lt $best ]] && best=$ms
  done
  echo "qelt FILE to first picture, real program under Xvfb: best of $QELT_RUNS: $best ms (target 500 ms)"
  echo "FILE: $QELT_FILE ($(stat -c %s "$QELT_FILE") bytes)"
'
