#!/usr/bin/env bash
# The window front-end opens its window on a virtual X display, waits at the
# title screen, and ends with status 0 when asked to close.
set -u
bin="$1"
src="$2"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)"; exit 1; }
command -v xwininfo >/dev/null || { echo "xwininfo is not installed (package x11-utils)"; exit 1; }
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cp "$src"/data/*.txt "$work"/
# A colour setup, so that the program goes straight to the title screen.
{ head -c 70 /dev/zero; printf '\x77\x01\x00\x00\x00LC'; } > "$work/kosetup4.1"
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
# The display is named once Xvfb listens; on a loaded machine let it answer
# a client before the program is judged by whether it can open a window.
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
# Under a sanitizer build, leak checking is left to the headless tests: the
# system's display libraries that SDL loads keep a little memory to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A screen nobody sees is refused even when the environment asks for it.
for driver in offscreen dummy; do
  status=0
  (cd "$work" && SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy exec "$bin") 2>"$work/stderr" || status=$?
  [ "$status" -eq 69 ] || { echo "exit status $status with the $driver driver, want 69"; exit 1; }
done
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$bin") 2>"$work/stderr" &
prog=$!
# Wait for the window to appear (a loaded machine may take a while), then a
# little longer for the program to reach its key wait.
shown=no
for _ in $(seq 300); do
  kill -0 "$prog" 2>/dev/null || break
  if xwininfo -root -tree 2>/dev/null | grep -q '"KOSMORA"'; then shown=yes; break; fi
  sleep 0.1
done
if ! kill -0 "$prog" 2>/dev/null; then
  echo "the program ended before its window was closed:"; cat "$work/stderr"; exit 1
fi
[ "$shown" = yes ] || { echo "no window named KOSMORA appeared"; exit 1; }
sleep 1
kill -TERM "$prog"  # the window manager's close
wait "$prog"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status after close, want 0"; cat "$work/stderr"; exit 1; }
cmp -s "$work/kosetup4.1" <({ head -c 70 /dev/zero; printf '\x77\x01\x00\x00\x00LC'; }) ||
  { echo "the setup file changed"; exit 1; }
echo "window opened and closed"
