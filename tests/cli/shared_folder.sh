#!/usr/bin/env bash
# Pupils sharing one classroom folder: each saves the setup with an account
# of their own. The folder is sticky (anyone may add files, only the owner
# may replace them) and kosetup4.1 is shared with mode 0666; a second
# folder may not be written at all, but its setup file may. Needs the
# superuser to play the pupils (setpriv); elsewhere it checks nothing.
# Usage: shared_folder.sh <kosmora-binary> <source-dir>
set -u
kosmora="$(realpath "${1:?usage: shared_folder.sh <kosmora-binary> <source-dir>}")"
src="${2:?usage: shared_folder.sh <kosmora-binary> <source-dir>}"
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "not the superuser: no pupil accounts to play"
  exit 0
fi
pupil() {  # uid, then the command
  local uid=$1
  shift
  setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"
}
if ! pupil 65534 test -x "$kosmora"; then
  echo "the program cannot be run by another account here: nothing checked"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir -m 1777 "$work/snaps"
fail=0
expect() {  # what got want
  [ "$2" = "$3" ] || { echo "FAIL $1: got '$2', want '$3'" >&2; fail=1; }
}
# Saves an interval of $2 days as pupil $1 in folder $3; sets status.
save_interval() {
  status=0
  (cd "$3" && pupil "$1" "$kosmora" --headless --snap-dir "$work/snaps/$1" \
    --keys "x{End}{Enter}{Down}$2{Enter}{Enter}{Enter}Y") >"$work/out" 2>"$work/err" || status=$?
}
interval_byte() { od -An -tu1 -j71 -N1 "$1" | tr -d ' '; }

room="$work/class"
mkdir "$room"
chmod 1777 "$room"
cp "$src"/data/*.txt "$room"
(cd "$room" && pupil 65534 "$kosmora" --headless --snap-dir "$work/snaps/first" --keys 'C') \
  >/dev/null 2>&1
chmod 0666 "$room/kosetup4.1"
for uid in 65533 65534 65532; do
  save_interval "$uid" "$((uid - 65530))" "$room"
  expect "pupil $uid saves in the shared folder (status)" "$status" 3
  expect "pupil $uid: no error" "$(cat "$work/err")" ""
  expect "pupil $uid: the interval" "$(interval_byte "$room/kosetup4.1")" "$((uid - 65530))"
  expect "pupil $uid: the mode" "$(stat -c %a "$room/kosetup4.1")" 666
  expect "pupil $uid: the size" "$(stat -c %s "$room/kosetup4.1")" 77
done

locked="$work/locked"
mkdir "$locked"
cp "$room/kosetup4.1" "$locked/"
chmod 0666 "$locked/kosetup4.1"
chmod 0555 "$locked"
save_interval 65533 9 "$locked"
expect "read-only folder, writable file (status)" "$status" 3
expect "read-only folder: the interval" "$(interval_byte "$locked/kosetup4.1")" 9
expect "read-only folder: the owner stays" "$(stat -c %u "$locked/kosetup4.1")" 0
chmod 0444 "$locked/kosetup4.1"
save_interval 65533 8 "$locked"
expect "read-only folder, write-protected file (status)" "$status" 1
expect "read-only folder, write-protected file (report)" \
  "$(grep -c 'Runtime error 5 at writing kosetup4.1' "$work/err")" 1
exit $fail
