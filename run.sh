#!/usr/bin/env bash
# Installs what is missing, builds qelt and opens its window on the bundled samples/ folder with
# floor-plan.jww on the drawing tab. Without a display it says so and renders every bundled
# sample headless to PNG and PDF into out/samples/ instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
if ! log=$("$root/scripts/build.sh" "$root/build" 2>&1); then
  echo "$log"
  exit 1
fi
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$root/build/src/app/qelt" "$root/samples/floor-plan.jww"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): rendering the samples headless instead of opening the window."
convert="$root/build/src/cli/qelt-convert"
out="$root/out/samples"
rm -rf "$out"
"$convert" "$root"/samples/*.jw[wsck] -o "$out/" --format png,pdf
echo "The bundled samples, rendered by qelt-convert into out/samples/:"
(cd "$out" && ls -1 | sed 's/^/  /')
echo
echo "qelt-convert --summary samples/kitchen.jws:"
"$convert" --summary "$root/samples/kitchen.jws"
