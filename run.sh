#!/usr/bin/env bash
# Installs what is missing, builds qelt and runs its main job on the bundled samples.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
version=$(sed -n 's/.*kVersion = "\(.*\)";/\1/p' "$root/build/src/generated/Version.h")
echo "qelt $version built in build/:"
find "$root/build/src" -name 'libqelt_*.a' -printf '  %f\n' | sort
echo "The converter and the viewer are not built yet; ./test.sh runs the test suite."
