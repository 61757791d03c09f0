#!/usr/bin/env bash
# Runs each test program labelled gui or gl whole, its cases in a shuffled
# order, on a private Xvfb display. CTest starts such a program once per
# case, which hides any state a case leaves behind for the next; this run
# does not. Each program gets the environment and working folder CTest gives
# its cases. Builds nothing: run it on a build of scripts/test.sh.
#
#   scripts/gui-shuffle.sh [--gtest_random_seed=N] [program...]
#
# A seed repeats an order (each program prints the one it used); programs
# named run alone. Each program's output goes to <build>/gui-shuffle/; the
# run fails when any program failed, and names them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-test}"

seed=()
if [[ "${1:-}" == --gtest_random_seed=* ]]; then
  seed=("$1")
  shift
fi
wanted=" $* "

# program <TAB> working folder <TAB> VAR=value ... (unit-separated), once
# per program, from CTest's own list of the gui and gl cases.
list="$(cd "$build_dir" && ctest --show-only=json-v1 -L 'gui|gl' | python3 -c '
import json, sys
seen = set()
for test in json.load(sys.stdin).get("tests", []):
    command = test.get("command") or []
    if not command or command[0] in seen:
        continue
    seen.add(command[0])
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    env = props.get("ENVIRONMENT", [])
    print("\t".join([command[0], props.get("WORKING_DIRECTORY", "."), "\x1f".join(env)]))
')"

. "$root/scripts/private-display.sh"

log_dir="$build_dir/gui-shuffle"
mkdir -p "$log_dir"
failed=()
count=0
start=$SECONDS
while IFS=$'\t' read -r program folder environment; do
  name="$(basename "$program")"
  if [ "$wanted" != "  " ] && [[ "$wanted" != *" $name "* ]]; then
    continue
  fi
  IFS=$'\x1f' read -r -a variables <<<"$environment"
  count=$((count + 1))
  program_start=$SECONDS
  if (cd "$folder" && env "${variables[@]}" "$program" --gtest_shuffle "${seed[@]}") >"$log_dir/$name.log" 2>&1; then
    echo "ok   $name ($((SECONDS - program_start)) s, $(grep -o 'seed of [0-9]*' "$log_dir/$name.log" | head -n 1))"
  else
    echo "FAIL $name ($((SECONDS - program_start)) s, $(grep -o 'seed of [0-9]*' "$log_dir/$name.log" | head -n 1)):"
    grep -E '^\[  FAILED  \]|ERROR: |Segmentation|Aborted' "$log_dir/$name.log" | sort -u | head -n 20 || true
    failed+=("$name")
  fi
done <<<"$list"
echo "$count program(s) in $((SECONDS - start)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (logs in $log_dir)" >&2
  exit 1
fi
