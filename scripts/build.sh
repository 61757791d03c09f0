#!/usr/bin/env bash
# Configures and builds the suite into BUILD_DIR (default: build) with Ninja.
# Extra arguments go to CMake's configure step; JOBS caps the build jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
cmake -S "$root" -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir" --parallel "$jobs"
