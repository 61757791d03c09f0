#!/usr/bin/env bash
# Builds the Modeler's model tests with ThreadSanitizer (clang, whose OpenMP
# runtime tells the sanitizer about its barriers through the archer tool)
# into build-tsan/ and runs them; extra arguments go to the test program
# (default: the compute and collision tests).
#
#   scripts/tsan.sh [--gtest_filter=...]
#
# Any report fails the run (halt_on_error).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TSAN_BUILD_DIR:-$root/build-tsan}"

"$root/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_TSAN=ON -DVERDAXION_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}" --target modeler_model_tests

archer="$(clang -print-file-name=libarcher.so)"
[ -f "$archer" ] || archer="$(dirname "$(clang -print-file-name=libomp.so)")/libarcher.so"
if [ ! -f "$archer" ]; then
  archer="$(ls /usr/lib/llvm-*/lib/libarcher.so 2>/dev/null | head -n 1)"
fi
export OMP_TOOL_LIBRARIES="$archer"
# The OpenMP runtime itself is not instrumented: its own locks are not races.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
export VERDAXION_TEST_DATA="$root/tests/data"
filter="--gtest_filter=*Compute*:*Collision*:*Threads*"
[ $# -gt 0 ] && filter=""
"$build_dir/tests/modeler_model_tests" ${filter:+"$filter"} "$@"
