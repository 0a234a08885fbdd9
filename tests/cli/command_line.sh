#!/usr/bin/env bash
# The window's command line: "kosmora" alone or with "--printer DEST" opens
# the window (here a video driver that does not exist makes the opening
# fail with the no-display status 69, so that no window is needed); other
# arguments are a bad command line (64). Usage: command_line.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: command_line.sh <kosmora-binary> <source-dir>}"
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
[ -e out.prn ] && { echo "FAIL the printer file was made without a byte printed" >&2; fail=1; }
[ "$fail" -eq 0 ] && echo "command line: ok"
exit "$fail"
