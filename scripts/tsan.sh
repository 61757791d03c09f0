#!/usr/bin/env bash
# Builds the Modeler's model tests with ThreadSanitizer (clang, whose OpenMP
# runtime tells the sanitizer about its barriers through the archer tool)
# into build-tsan/ and runs them; extra arguments go to the test program
# (default: the compute and collision tests).
#
#   scripts/tsan.sh [--gtest_filter=...]
#   scripts/tsan.sh --all [program...]
#
# --all builds every test program (or the ones named) and runs each of them
# whole, GL and window tests on a private Xvfb display; the run fails when
# any program reported.
#
# Any report fails the run (halt_on_error).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TSAN_BUILD_DIR:-$root/build-tsan}"

all=0
if [ "${1:-}" = "--all" ]; then
  all=1
  shift
fi

"$root/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_TSAN=ON -DVERDAXION_BUILD_BENCH=OFF >/dev/null

archer="$(clang -print-file-name=libarcher.so)"
[ -f "$archer" ] || archer="$(dirname "$(clang -print-file-name=libomp.so)")/libarcher.so"
if [ ! -f "$archer" ]; then
  archer="$(ls /usr/lib/llvm-*/lib/libarcher.so 2>/dev/null | head -n 1)"
fi
export OMP_TOOL_LIBRARIES="$archer"
# The OpenMP runtime itself is not instrumented: its own locks are not races.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
export VERDAXION_TEST_DATA="$root/tests/data"

if [ "$all" = 0 ]; then
  cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}" --target modeler_model_tests
  filter="--gtest_filter=*Compute*:*Collision*:*Threads*"
  [ $# -gt 0 ] && filter=""
  "$build_dir/tests/modeler_model_tests" ${filter:+"$filter"} "$@"
  exit 0
fi

# The test programs: the ones named, else every one the build defines.
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  mapfile -t programs < <(ninja -C "$build_dir" -t targets all \
    | sed -n 's#^tests/\([a-z_]*_tests\): .*#\1#p' | sort -u)
fi
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}" --target "${programs[@]}"

. "$root/scripts/private-display.sh"
# The scene import library leaks on some refused files.
export LSAN_OPTIONS="suppressions=$root/tests/lsan_assimp.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=()
for program in "${programs[@]}"; do
  echo "== $program"
  # From the build's tests folder, where the programs find their app data.
  if ! (cd "$build_dir/tests" && "./$program"); then
    failed+=("$program")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "!! reports or failures in: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#programs[@]} programs ran clean"
