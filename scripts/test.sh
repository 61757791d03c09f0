#!/usr/bin/env bash
# Installs what is missing, builds with the address and undefined-behaviour
# sanitizers and runs every test through CTest. Tests labelled gl or gui run
# on a private Xvfb display started here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-test}"
"$root/scripts/install-deps.sh" --test
BUILD_DIR="$build_dir" "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERDAXION_SANITIZE=ON

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the file, so
# several test runs on one machine never share or kill each other's display.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
if [ ! -s "$display_file" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"
rm -f "$display_file"
export LIBGL_ALWAYS_SOFTWARE=1
export QT_XCB_GL_INTEGRATION=xcb_glx

cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
