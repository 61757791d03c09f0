#!/usr/bin/env bash
# The main job: install what is missing, build everything, then compile the
# sample tree in a batch run of the Compiler, through its console launcher,
# into run-time files (build/sample/output/<atlas>/<tree>.vrt).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/install-deps.sh"
else
  "$root/scripts/install-deps.sh" --display
fi
BUILD_DIR="${BUILD_DIR:-$root/build}" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release
build_dir="${BUILD_DIR:-$root/build}"

model="${1:-$root/samples/branch_ribbon.vpm}"
model="$(cd "$(dirname "$model")" && pwd)/$(basename "$model")"
work="$build_dir/sample"
rm -rf "$work"
mkdir -p "$work/output"
tree="$(basename "$model")"
tree="${tree%.*}"
atlas="${tree%%.*}_Atlas"
# The settings file the Modeler hands to the Compiler after a save: one
# atlas with one tree, absolute paths marked by '*'.
printf '%s' '<?xml version="1.0" encoding="UTF-8"?>' \
  '<VerdaxionCompiler VersionMajor="6" VersionMinor="3">' \
  "<General><Property Name=\"General:Output directory\" Value=\"*$work/output/\"/></General>" \
  '<Textures><Property Name="Default:File type" Value="9"/></Textures>' \
  '<Compile><Property Name="Platforms:DirectX 9" Value="false"/><Property Name="Effects:Flip texcoords" Value="true"/>' \
  '<Property Name="Effects:Enable wind" Value="true"/><Property Name="Shader Types:3D" Value="false"/>' \
  '<Property Name="Shader Types:Billboard" Value="false"/><Property Name="Shader Compilation:Material merging" Value="6"/></Compile>' \
  "<Atlases Count=\"1\"><Atlas Name=\"$atlas\"><Property Name=\"Layout:Billboards:Atlas size\" Value=\"4\"/>" \
  "<Trees Count=\"1\"><Tree Name=\"$tree\"><Property Name=\"Tree:Filename\" Value=\"*$model\"/>" \
  '<Property Name="Billboards:Number" Value="0"/></Tree></Trees></Atlas></Atlases></VerdaxionCompiler>' \
  > "$work/temp.vqs"

launcher="$build_dir/bin/Verdaxion Compiler Orvane.com"
# The Compiler renders with OpenGL: without a display it runs under Xvfb.
if [ -n "${DISPLAY:-}" ]; then
  "$launcher" -compile "$work/temp.vqs"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$launcher" -compile "$work/temp.vqs"
fi
echo "Run-time files in $work/output/$atlas:"
ls -l "$work/output/$atlas"
