# Sourced by the scripts that run GL and GUI tests: starts an Xvfb display of
# this run's own (Xvfb picks a free number and writes it to a file, so several
# runs on one machine never share or kill each other's display), stops it when
# the script exits, and points GL at the software renderer. The server never
# resets when its last client leaves: a test starting during a reset could not
# connect, and tests come and go all through a parallel run.
xvfb_pid=""
stop_private_display() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_private_display EXIT
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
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
