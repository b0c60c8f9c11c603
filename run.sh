#!/usr/bin/env bash
# Installs what is missing, builds qelt, renders every bundled sample drawing to PNG and PDF
# into out/samples/ and prints the summary of one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
if ! log=$("$root/scripts/build.sh" "$root/build" 2>&1); then
  echo "$log"
  exit 1
fi
convert="$root/build/src/cli/qelt-convert"
out="$root/out/samples"
rm -rf "$out"
"$convert" "$root"/samples/*.jw[wsck] -o "$out/" --format png,pdf
echo "The bundled samples, rendered by qelt-convert into out/samples/:"
(cd "$out" && ls -1 | sed 's/^/  /')
echo
echo "qelt-convert --summary samples/kitchen.jws:"
"$convert" --summary "$root/samples/kitchen.jws"
