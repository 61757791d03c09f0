#!/usr/bin/env bash
# Configures and builds the suite into BUILD_DIR (default: build) with Ninja.
# Extra arguments go to CMake's configure step; JOBS caps the build jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
# ccache keys on paths relative to the checkout, so a second clone (CI's, a
# work tree) reuses what the first compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S "$root" -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir" --parallel "$jobs"
