#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs one target, or all of them one after
# the other, for the given number of seconds each.
#
#   scripts/fuzz.sh [target|all] [seconds]      (defaults: all, 60)
#
# Each target works in build-fuzz/runs/<target>/: corpus/ keeps the inputs
# that found new coverage (the generated seeds are read beside it),
# crashes/ the inputs that crashed, hung or ran out of memory, log-<time>.txt
# the output of each run. A crash reproducer worth keeping goes to tests/fuzz/crashes/<target>/,
# which the test command replays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
target="${1:-all}"
seconds="${2:-60}"

"$root/scripts/install-deps.sh" --fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_FUZZ=ON -DVERDAXION_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --parallel "${FUZZ_JOBS:-$(nproc)}" --target fuzz_all

if [ "$target" = "all" ]; then
  targets=()
  for program in "$build_dir"/fuzz/fuzz_*; do
    targets+=("$(basename "$program" | sed 's/^fuzz_//')")
  done
else
  targets=("$target")
fi

# One core per fuzzer: OpenMP worker threads would only wait on each other.
export OMP_NUM_THREADS=1
# The scene import library leaks on some refused files; only its own
# allocations are suppressed.
export LSAN_OPTIONS="suppressions=$root/tests/lsan_assimp.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for t in "${targets[@]}"; do
  program="$build_dir/fuzz/fuzz_$t"
  if [ ! -x "$program" ]; then
    echo "no fuzz target named $t" >&2
    exit 2
  fi
  run="$build_dir/runs/$t"
  mkdir -p "$run/corpus" "$run/crashes"
  log="$run/log-$(date -u +%Y%m%d-%H%M%S).txt"
  echo "== fuzzing $t for ${seconds}s (output in $log)"
  # New inputs land in the first folder; the seeds are only read.
  if ! "$program" "$run/corpus" "$build_dir/fuzz-seeds/$t" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
      -artifact_prefix="$run/crashes/" -print_final_stats=1 >"$log" 2>&1; then
    echo "!! $t stopped on a fault; see $log and $run/crashes/" >&2
    status=1
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
exit $status
