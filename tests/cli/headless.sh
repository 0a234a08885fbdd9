#!/usr/bin/env bash
# The headless command line: the end of a key script (status 3, the snapshot
# "end" and the tokens after the last key), a run-time error (status 1, the
# report on standard error and on the screen) and refused command lines
# (status 64). Usage: headless.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: headless.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: headless.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$src"/data/*.txt .
fail=0
expect() {  # what got want
  [ "$2" = "$3" ] || { echo "FAIL $1: got '$2', want '$3'" >&2; fail=1; }
}
run() {  # runs kosmora with the arguments, sets status
  status=0
  "$kosmora" "$@" >out 2>err || status=$?
}

# An empty script: the first wait ends the run with the four end files.
run --headless --keys '' --snap-dir snap
expect "status of an empty script" "$status" 3
for ext in txt attr png info; do
  [ -s "snap/end.$ext" ] || { echo "FAIL no snap/end.$ext" >&2; fail=1; }
done
expect "end.attr lines" "$(wc -l <snap/end.attr)" 25
expect "end.attr line length" "$(head -n 1 snap/end.attr | tr -d '\n' | wc -c)" 160
expect "end.info keys" "$(cut -d: -f1 snap/end.info | tr '\n' ' ')" \
  "mode cursor cursor-visible border window text-attr beeps colour write-mode "

# Tokens after the last key act at the next blocking read, before the end.
rm -rf snap
run --headless --keys '{Esc}{snap:after}' --snap-dir snap
expect "status with trailing tokens" "$status" 3
cmp -s snap/after.txt snap/end.txt || { echo "FAIL after.txt is not the end screen" >&2; fail=1; }

# A run-time error: status 1, the report on standard error and the screen.
rm -rf snap
head -c 10 /dev/zero >kosetup4.1  # too short to be a setup file
run --headless --keys '' --snap-dir snap
expect "status of a run-time error" "$status" 1
grep -q '^Runtime error [0-9]* at .*kosetup4.1$' err ||
  { echo "FAIL no report on standard error: $(cat err)" >&2; fail=1; }
rm -f kosetup4.1

# Refused command lines.
: >a_file
for args in "--headless" "--headless --keys" "--headless --keys x --snap-dir a_file" \
  "--headless --keys x --printer |" "--headless --keys {Esc --date 1992-01-05" "--nonsense" \
  "--headless --keys x --date 4294969288-01-01" "--headless --keys x --date 1992-01-4294967301" \
  "--headless --keys x --time 4294967308:00:00" "--headless --keys x --date 1992-02-30"; do
  # shellcheck disable=SC2086
  run $args
  expect "status for '$args'" "$status" 64
  grep -q usage err || { echo "FAIL no usage for '$args'" >&2; fail=1; }
done

# A key file that is a folder cannot be read: a bad command line.
mkdir -p a_folder
run --headless --keys-file a_folder
expect "status for a folder as key file" "$status" 64
grep -q "cannot read key file a_folder" err || { echo "FAIL no message for the folder" >&2; fail=1; }

# A snapshot that cannot be written ends the run (74) with a message and
# leaves no part of it behind: a name too long, and a full disk.
rm -rf snap
long="$(printf 'n%.0s' $(seq 300))"
run --headless --snap-dir snap --keys "x{snap:$long}{Down}"
expect "status for a snapshot name too long" "$status" 74
grep -q "cannot write snapshot" err || { echo "FAIL no message for the long name" >&2; fail=1; }
mkdir -p snap && ln -sf /dev/full snap/full.txt
run --headless --snap-dir snap --keys "x{snap:full}{Down}"
expect "status for a full disk" "$status" 74
expect "files left of the snapshot" "$(find snap -name 'full.*' | wc -l)" 0

[ "$fail" -eq 0 ] && echo "headless: ok"
exit "$fail"
