#!/usr/bin/env bash
# The window front-end is a module opened at run time: without a display the
# program says so in one line and ends with status 69, loading nothing; batch
# runs load no display or audio library and work without the module.
# Usage: window_module.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: window_module.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: window_module.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$src"/data/*.txt .
fail=0
expect() {  # what got want
  [ "$2" = "$3" ] || { echo "FAIL $1: got '$2', want '$3'" >&2; fail=1; }
}
no_display="kosmora: no display to open the window on; use --headless for batch runs"
run() {  # runs the program with the arguments, sets status
  status=0
  "$@" >out 2>err || status=$?
}

# No display named (unset or empty): one line, status 69, no setup written.
for env_args in "-u DISPLAY -u WAYLAND_DISPLAY" "DISPLAY= WAYLAND_DISPLAY="; do
  # shellcheck disable=SC2086
  run env $env_args "$kosmora"
  expect "status with $env_args" "$status" 69
  expect "message with $env_args" "$(cat err)" "$no_display"
  expect "output with $env_args" "$(cat out)" ""
done
[ -e kosetup4.1 ] && { echo "FAIL a setup file was written without a window" >&2; fail=1; }

# A display named that cannot be opened: the same line and status, from the
# window module, whatever video driver the environment asks for. (Under a
# sanitizer build leaks are not checked here: the system's display libraries
# keep a little memory to the end.)
leak_free="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for driver in "" offscreen dummy; do
  run env -u WAYLAND_DISPLAY ASAN_OPTIONS="$leak_free" DISPLAY=/nonexistent/kosmora-display:0 SDL_VIDEODRIVER="$driver" \
    SDL_AUDIODRIVER=dummy "$kosmora"
  expect "status with an unusable display, driver '$driver'" "$status" 69
  expect "message with an unusable display, driver '$driver'" "$(cat err)" "$no_display"
done

# Batch runs load no display or audio library.
for args in "--positions 1992-01-05" "--headless --keys x{Alt-X}"; do
  # shellcheck disable=SC2086
  LD_DEBUG=files "$kosmora" $args >/dev/null 2>ld_debug
  loaded="$(grep -oE 'file=[^ ]*' ld_debug | grep -iE 'sdl|x11|xcb|wayland|asound|pulse|libgl|kosmora-window' | sort -u | tr '\n' ' ')"
  expect "display or audio libraries loaded by '$args'" "$loaded" ""
done

# The executable without its window module: batch runs work as before.
mkdir alone
cp "$kosmora" alone/kosmora
"$kosmora" --positions 1992-01-05 >positions.want
run alone/kosmora --positions 1992-01-05
expect "status of --positions without the module" "$status" 0
cmp -s out positions.want || { echo "FAIL --positions without the module differs" >&2; fail=1; }
run alone/kosmora --headless --keys 'x{Esc}Y' --snap-dir snap
expect "status of a headless run without the module" "$status" 0
run alone/kosmora --headless --keys '{snap:title}' --snap-dir snap
expect "status of a headless script end without the module" "$status" 3
[ -s snap/title.png ] || { echo "FAIL no snapshot without the module" >&2; fail=1; }

# The window module holds the program itself and takes none of it from the
# executable, which exports none: the two copies of the program never mix.
module="$(dirname "$kosmora")/kosmora-window.so"
program_symbols() {  # the program's own symbols (functions, data, type information)
  nm -D "$@" | awk '{ print $NF }' | grep -E '^_Z(T[ISV])?N?K?3kos' | tr '\n' ' '
}
expect "program symbols the window module takes from the executable" \
  "$(program_symbols --undefined-only "$module")" ""
expect "program symbols the executable exports" "$(program_symbols --defined-only "$kosmora")" ""

[ "$fail" -eq 0 ] && echo "window module: ok"
exit "$fail"
