#!/usr/bin/env bash
# Installs what is missing, builds with the address and undefined-behaviour
# sanitizers and runs every test through CTest. Tests labelled gl or gui run
# on a private Xvfb display started here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-test}"
"$root/scripts/install-deps.sh" --test
# Warnings are errors here, so that none can land.
BUILD_DIR="$build_dir" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_SANITIZE=ON \
  -DVERDAXION_WERROR=ON

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

# Find a free display number and start Xvfb with GLX for Mesa's llvmpipe.
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 +extension GLX -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  fi
done
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
  sleep 0.1
done
export LIBGL_ALWAYS_SOFTWARE=1
export QT_XCB_GL_INTEGRATION=xcb_glx

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
