#!/usr/bin/env bash
# The main job: install what is missing, build everything, run the main program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
BUILD_DIR="${BUILD_DIR:-$root/build}" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
build_dir="${BUILD_DIR:-$root/build}"
# Until the programs exist the most complete executable is the core benchmark.
exec "$build_dir/bench/core_bench" "$@"
