#!/usr/bin/env bash
# Installs what is missing, builds with the address and undefined-behaviour
# sanitizers and runs every test through CTest. Tests labelled gl or gui run
# on a private Xvfb display started here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-test}"
"$root/scripts/install-deps.sh" --test
# Warnings are errors here, so that none can land.
BUILD_DIR="$build_dir" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_SANITIZE=ON \
  -DVERDAXION_WERROR=ON

. "$root/scripts/private-display.sh"

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
