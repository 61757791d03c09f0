#!/usr/bin/env bash
# The main job: install what is missing and build the programs (Release), then
# - without a display: compile model files in one batch run of the Compiler,
#   through its console launcher, into run-time files: the two sample trees
#   (samples/broadleaf.vpm, samples/conifer.vpm) into
#   build/sample/output/Samples/, or the model files given as arguments into
#   build/sample/output/<first model>_Atlas/;
# - with a display (DISPLAY set): start the Modeler on the first model given,
#   else on the broadleaf sample tree; the script ends with the Modeler.
# A model argument that does not exist stops the script before anything is
# installed, built or started.
#
#   scripts/run.sh [MODEL.vpm ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

models=("$@")
for i in "${!models[@]}"; do
  model="${models[$i]}"
  if [ ! -f "$model" ] || [ ! -r "$model" ]; then
    echo "run.sh: the model file '$model' does not exist or cannot be read" >&2
    exit 1
  fi
  models[$i]="$(cd "$(dirname "$model")" && pwd)/$(basename "$model")"
done

if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/install-deps.sh"
else
  "$root/scripts/install-deps.sh" --display
fi
build_dir="${BUILD_DIR:-$root/build}"
# Warnings are errors here too: the optimiser finds some the test build does not.
# Only the programs, their data and tools (with CI's check of the run-time
# files) are built: the test command builds the tests.
BUILD_DIR="$build_dir" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DVERDAXION_WERROR=ON \
  -DVERDAXION_BUILD_TESTS=OFF -DVERDAXION_BUILD_BENCH=OFF

if [ -n "${DISPLAY:-}" ]; then
  # The Modeler opens one model; its window's title names it.
  model="${models[0]:-$root/samples/broadleaf.vpm}"
  [ ${#models[@]} -le 1 ] || echo "run.sh: the Modeler opens the first model, '$model'" >&2
  exec "$build_dir/bin/Verdaxion Modeler" "$model"
fi

atlas=""
if [ ${#models[@]} -eq 0 ]; then
  models=("$root/samples/broadleaf.vpm" "$root/samples/conifer.vpm")
  atlas="Samples"
fi
trees=()
for model in "${models[@]}"; do
  tree="$(basename "$model")"
  trees+=("${tree%.*}")
done
[ -n "$atlas" ] || atlas="${trees[0]%%.*}_Atlas"

work="$build_dir/sample"
rm -rf "$work"
# The run writes into a folder of its own that replaces the output only when
# every tree compiled, so a failed run leaves no half-written files.
staging="$work/staging"
mkdir -p "$staging"

# The settings a user starts from: one atlas holding every tree, eight
# billboard views per tree, wind on, absolute paths marked by '*'. Shader
# generation stays off: the Compiler asks the exporter for no platform, and
# every platform but OpenGL needs a shader compiler that is not installed.
. "$root/scripts/compile-settings.sh"
write_compile_settings "$staging/" "$atlas" "${models[@]}" > "$work/run.vqs"

launcher="$build_dir/bin/Verdaxion Compiler Orvane.com"
log="$work/compile.log"
status=0
# The Compiler renders with OpenGL: without a display it runs under Xvfb.
xvfb-run -a -s "-screen 0 1280x1024x24" "$launcher" -compile "$work/run.vqs" > "$log" 2>&1 || status=$?
missing=()
for tree in "${trees[@]}"; do
  [ -s "$staging/$atlas/$tree.vrt" ] || missing+=("$tree")
done
if [ $status -ne 0 ] || [ ${#missing[@]} -gt 0 ]; then
  # The Compiler's own error lines say why; the whole log only when it has none.
  errors="$(grep -E '<(error|alert)>' "$log" | sed -e 's/<[a-z]*> *//g' || true)"
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" >&2
  else
    tail -n 20 "$log" >&2
  fi
  echo "run.sh: the compile failed (exit code $status${missing:+, no run-time file for ${missing[*]}}); nothing was written" >&2
  rm -rf "$staging"
  exit 1
fi
mv "$staging" "$work/output"

# What the exporter reported for each file, then the files.
grep -E 'VRT File:|LOD [0-9]+:' "$log" | sed -e 's/<t[+-]>//g' || true
echo "Run-time files in $work/output/$atlas:"
ls -l "$work/output/$atlas"
