#!/usr/bin/env bash
# Builds the libraries with clang and warnings as errors (-Wall -Wextra
# -Werror, as the GCC builds) into build-clang/: clang warns about things GCC
# does not (format strings, mismatched class tags). Fails on the first
# warning; JOBS caps the build jobs.
#
#   scripts/clang-warnings.sh [library...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${CLANG_BUILD_DIR:-$root/build-clang}"
libraries=("$@")
if [ ${#libraries[@]} -eq 0 ]; then
  libraries=(core formats zel zel_gl modeler_model modeler_gl editor_ui modeler_ui compiler_lib exporter_lib
    launcher_lib)
fi
# clang and its OpenMP runtime, as the fuzz and race builds use them.
"$root/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERDAXION_WERROR=ON -DVERDAXION_BUILD_TESTS=OFF -DVERDAXION_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}" --target "${libraries[@]}"
echo "clang: ${libraries[*]} built without a warning"
