#!/usr/bin/env bash
# The window's command line: "kosmora" alone or with "--printer DEST" opens
# the window (here a video driver that does not exist makes the opening
# fail with the no-display status 69, so that no window is needed); other
# arguments are a bad command line (64); --help and --version print the
# usage and the version. Usage: command_line.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: command_line.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: command_line.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
check() {  # want-status args...
  local want="$1" status=0
  shift
  SDL_VIDEODRIVER=no-such-driver "$kosmora" "$@" >out 2>err || status=$?
  [ "$status" -eq "$want" ] || { echo "FAIL '$*': status $status, want $want: $(cat err)" >&2; fail=1; }
  if [ "$want" -eq 64 ]; then
    grep -q usage err || { echo "FAIL '$*': no usage" >&2; fail=1; }
  else
    grep -q "no display to open the window on" err || { echo "FAIL '$*': $(cat err)" >&2; fail=1; }
  fi
}
check 69
check 69 --printer out.prn
check 69 --printer '|lp -o raw'
check 69 --printer pdf:out,paper=letter
check 64 --printer
check 64 --printer ''
check 64 --printer '|'
check 64 --printer pdf:
check 64 --printer pdf:out,paper=legal
check 64 --printer out.prn --headless
check 64 --window
check 64 --help extra
check 64 --version --headless
[ -e out.prn ] && { echo "FAIL the printer file was made without a byte printed" >&2; fail=1; }

# --help prints the usage and --version the name and the build's version,
# both on standard output with status 0, opening no window.
version="$(sed -n 's/^project(kosmora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
for args in --help --version '--here --help'; do
  status=0
  SDL_VIDEODRIVER=no-such-driver "$kosmora" $args >out 2>err || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL '$args': status $status: $(cat err)" >&2; fail=1; }
  [ -s err ] && { echo "FAIL '$args' wrote to standard error: $(cat err)" >&2; fail=1; }
  case "$args" in
    *--help) head -1 out | grep -q '^usage: kosmora ' && grep -q -- '--headless' out ||
      { echo "FAIL '$args': no usage: $(cat out)" >&2; fail=1; } ;;
    *) [ "$(cat out)" = "kosmora $version" ] ||
      { echo "FAIL --version: '$(cat out)', want 'kosmora $version'" >&2; fail=1; } ;;
  esac
done
[ "$fail" -eq 0 ] && echo "command line: ok"
exit "$fail"
