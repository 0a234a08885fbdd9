#!/usr/bin/env bash
# Damaged files and hostile places: every length of kosetup4.1 from 0 to
# 100 bytes, values in its fields that no screen writes, catalogs and help
# files with bad numbers, huge lines, binary bytes and odd line ends, a
# catalog that is a folder, a read-only working folder, printer
# destinations that cannot be opened or never read. Each run must end as
# designed or with the run-time error report naming the file (status 1),
# never with a crash, a sanitizer report or a changed setup file.
# Usage: damaged_files.sh <kosmora-binary> <source-dir>
set -u
kosmora="$(realpath "${1:?usage: damaged_files.sh <kosmora-binary> <source-dir>}")"
src="${2:?usage: damaged_files.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail=0
failed() { echo "FAIL $*" >&2; fail=1; }

# A fresh working folder "$box/run" with the shipped data files and a
# setup file (colour, laser, an interval of 1 day).
fresh() {
  chmod -R u+w "$box/run" 2>/dev/null
  rm -rf "$box/run"
  mkdir "$box/run"
  cp "$src"/data/*.txt "$box/run"
  setup_file 0100 0000 L C
}
# A setup record: the reserved bytes 0, 1, ... 69 and the body set, then
# interval, delay, printer and colour as given (hex of the two 16-bit
# fields, little-endian).
reserved="$(for i in $(seq 0 69); do printf '\\x%02x' "$i"; done)"
setup_file() {  # interval-hex delay-hex printer colour
  printf '%b' "$reserved\\x77\\x${1:0:2}\\x${1:2:2}\\x${2:0:2}\\x${2:2:2}$3$4" >"$box/run/kosetup4.1"
}
# Runs the program in "$box/run" with the keys and extra options;
# sets status, and checks the stderr for sanitizer reports.
run() {  # what keys [options...]
  local what=$1 keys=$2
  shift 2
  status=0
  (cd "$box/run" && timeout 60 "$kosmora" --headless --date 1993-11-30 --keys "$keys" "$@") \
    >"$box/out" 2>"$box/err" || status=$?
  [ "$status" -ne 124 ] || failed "$what: no end within 60 seconds"
  if grep -qE 'Sanitizer|runtime error:' "$box/err"; then
    failed "$what: sanitizer report"
    head -n 20 "$box/err" >&2
  fi
}
# The run ended as the keys did (3), or with the run-time error report
# naming file (1); nothing else.
ends_well() {  # what file
  case "$status" in
    3) ;;
    1) grep -qE "^Runtime error [0-9]+ at .*$2\$" "$box/err" ||
      failed "$1: status 1 without a report naming $2: $(head -c 300 "$box/err")" ;;
    *) failed "$1: status $status: $(head -c 300 "$box/err")" ;;
  esac
}

# Keys of the screens a damaged file reaches: the setup screen (left with
# Esc), a time line and an orbit worksheet on the screen and printed, the
# ecliptic animation stepped and run, the help viewer paged through.
to_worksheets="x{Down}{Down}{Down}{Enter}"
setup_screen="{End}{Enter}{snap:setup}{Esc}"
time_line="{Home}{Enter}{Enter}{Enter}{Enter}{Enter}{idle:600000}Y{idle:100} {idle:600000}{Esc}"
orbits="{Home}{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{idle:3000}x{idle:100}N{Esc}"
printed_orbits="{Home}{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{idle:600000}Y{idle:100} {idle:600000}{Esc}"
ecliptic="x{Down}{Enter}{Enter}1.5{Enter}5{Enter}{Enter}Y     T N{Esc}{Enter}{idle:300} {Esc}{Esc}"
help="x{Enter}{Enter}S$(printf ' %.0s' $(seq 1 60)){Esc}{Esc}"
everything="$to_worksheets$setup_screen$to_worksheets$time_line$orbits$printed_orbits{Esc}"

# The groups of cases (their bodies are not indented, for the here-documents).

setup_lengths() {
# --- kosetup4.1 of every length from 0 to 100 bytes, of varied bytes:
# shorter than 77 is run-time error 100 at reading it; 77 and more is read,
# and the file is not written unless a screen confirms.
/usr/bin/python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 37 + 11) % 256 for i in range(100)))" \
  >"$box/bytes"
for n in $(seq 0 100); do
  fresh
  head -c "$n" "$box/bytes" >"$box/run/kosetup4.1"
  cp "$box/run/kosetup4.1" "$box/before"
  run "length $n" "x{Esc}N"
  if [ "$n" -lt 77 ]; then
    [ "$status" -eq 1 ] && grep -q '^Runtime error 100 at reading kosetup4.1$' "$box/err" ||
      failed "length $n: status $status, $(head -c 200 "$box/err")"
  else
    [ "$status" -eq 3 ] || failed "length $n: status $status, $(head -c 200 "$box/err")"
  fi
  cmp -s "$box/before" "$box/run/kosetup4.1" || failed "length $n: the setup file changed"
done
# A longer file is cut to 77 bytes by the next save, its first 77 kept but
# for the interval the screen changed.
fresh
setup_file 0100 0000 L C
printf 'twenty-three more bytes' >>"$box/run/kosetup4.1"
run "longer file saved" "x{End}{Enter}{Down}5{Enter}{Enter}{Enter}Y"
[ "$(stat -c %s "$box/run/kosetup4.1")" -eq 77 ] || failed "longer file saved: not 77 bytes"

}

setup_fields() {
# --- Fields no screen writes, through every screen they feed. Each run only
# looks and leaves with Esc, so the file must stay as it was.
while read -r what interval delay printer colour; do
  fresh
  setup_file "$interval" "$delay" "$printer" "$colour"
  cp "$box/run/kosetup4.1" "$box/before"
  run "$what" "$everything$ecliptic$help" --printer "$box/run/printer.out"
  [ "$status" -eq 3 ] || failed "$what: status $status: $(head -c 300 "$box/err")"
  cmp -s "$box/before" "$box/run/kosetup4.1" || failed "$what: the setup file changed"
done <<'CASES'
colour-neither-C-nor-M 0100 0000 L X
colour-zero-byte 0100 0000 N @
printer-unknown 0100 0000 Q C
printer-lower-case 0100 0000 n M
interval-zero 0000 0000 L C
interval-negative fbff 0000 T C
interval-most-negative 0080 0000 L M
interval-huge ff7f 0000 N C
delay-ten 0100 0a00 L C
delay-huge 0100 ff7f T M
delay-negative 0100 ffff L C
CASES

}

data_files() {
# --- Catalogs: bad numbers end with run-time error 106 at reading the
# file; what reads as numbers is drawn; nothing else happens.
long_line="$(head -c 100000 /dev/zero | tr '\0' '1')"
while IFS='|' read -r what file text; do
  fresh
  printf '%b' "$text" >"$box/run/$file"
  run "$what" "$ecliptic$to_worksheets$time_line"
  ends_well "$what" "$file"
done <<CASES
stars missing a number|kostars.txt|1.0 0.5 2.0\n-1.0 0.2\n
stars nan|kostars.txt|nan nan nan\n0.1 0.1 1.0\n
stars 1e308|kostars.txt|1e308 -1e308 1e308\n-1e308 1e308 -1e308\n
stars a line of 100000 characters|kostars.txt|$long_line\n
stars without a final line end|kostars.txt|1.0 0.5 2.0\n-1.0 0.2 3.0
stars with CR LF|kostars.txt|1.0 0.5 2.0\r\n-1.0 0.2 3.0\r\n
stars empty|kostars.txt|
lines missing a number|kolines.txt|1 2 3 4\n1 2 3\n
lines nan|kolines.txt|nan 0 0 nan\n
lines 1e308|kolines.txt|1e308 1e308 -1e308 -1e308\n0 0 1e308 0\n
lines a line of 100000 characters|kolines.txt|$long_line\n
lines without a final line end|kolines.txt|-4.8 -0.06 -4.4 -0.15
lines with CR LF|kolines.txt|-4.8 -0.06 -4.4 -0.15\r\n
CASES
# A missing catalog is the run-time error "file not found".
fresh
rm "$box/run/kostars.txt"
run "no star catalog" "$ecliptic"
grep -q '^Runtime error 2 at .*kostars.txt$' "$box/err" || failed "no star catalog: $(cat "$box/err")"

# --- Help files: whatever they hold, the viewer shows or skips it.
header_last="$(head -n 30 "$src/data/help.txt")\n>ABOUT KOSMORA"
while IFS='|' read -r what text; do
  fresh
  printf '%b' "$text" >"$box/run/help.txt"
  keys=""
  for topic in "" "{Down}" "{Down}{Down}{Down}"; do
    keys+="x{Enter}$topic{Enter}S$(printf ' %.0s' $(seq 1 30)){Esc}{Home}{Enter}P"
    keys+="$(printf ' %.0s' $(seq 1 30)){Esc}{Esc}"
  done
  run "help: $what" "$keys" --printer "$box/run/printer.out"
  ends_well "help: $what" "help.txt"
done <<CASES
no headers|first line\nsome text\n-a page end\nmore text\n
a header at the last line|$header_last
binary bytes|\x00\x01\x02\xff\xfe\n>\x00\x7f\n-\x1b[2J\n\x00
a line of 100000 characters|first\n>ABOUT KOSMORA\n$long_line\n
empty|
CASES

# --- A folder where a catalog should be.
fresh
rm "$box/run/kostars.txt"
mkdir "$box/run/kostars.txt"
run "catalog is a folder" "$ecliptic"
ends_well "catalog is a folder" "kostars.txt"
[ "$status" -eq 1 ] || failed "catalog is a folder: status $status"

}

printers() {
# --- Printer destinations that cannot be opened or do not read, printing a
# help topic: the printer's write error (160), never a hang. A command that
# never reads but still runs when the job ends is left running, the job
# being in the pipe: the program goes on after its wait.
while IFS='|' read -r what may_go_on dest command; do
  [ -n "$command" ] && dest="|$command"
  fresh
  run "$what" "x{Enter}{Down}{Enter}P$(printf ' %.0s' $(seq 1 20)){Esc}{Esc}" --printer "$dest"
  case "$status" in
    3) [ "$may_go_on" = yes ] || failed "$what: printing to $dest went on as if it worked" ;;
    1) grep -q '^Runtime error 160 at writing LPT1$' "$box/err" || failed "$what: $(cat "$box/err")" ;;
    *) failed "$what: status $status: $(head -c 300 "$box/err")" ;;
  esac
done <<CASES
a file in a missing folder|no|$work/no/such/folder/printer.out
a folder|no|$work
a command that exits at once|no||true
a command that fails|no||cat >/dev/null; exit 3
a command that never reads|yes||sleep 12
CASES

}

read_only_folder() {
# --- A read-only working folder: a first start cannot create the setup
# file (run-time error 5 naming it); with a setup file the program runs.
# Needs another account than the superuser's to be refused anything.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null &&
  setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$kosmora"; then
  as_pupil=(setpriv --reuid=65534 --regid=65534 --clear-groups)
elif [ "$(id -u)" -ne 0 ]; then
  as_pupil=()
else
  as_pupil=(skip)
fi
if [ "${as_pupil[0]:-}" != skip ]; then
  chmod 0755 "$work"
  fresh
  rm "$box/run/kosetup4.1"
  chmod 0555 "$box/run"
  status=0
  (cd "$box/run" && "${as_pupil[@]}" "$kosmora" --headless --keys "C{Enter}x") \
    >"$box/out" 2>"$box/err" || status=$?
  [ "$status" -eq 1 ] && grep -qE '^Runtime error 5 at .*kosetup4.1$' "$box/err" ||
    failed "read-only folder, first start: status $status: $(cat "$box/err")"
  chmod 0755 "$box/run"
  setup_file 0100 0000 L C
  chmod 0444 "$box/run/kosetup4.1"
  chmod 0555 "$box/run"
  status=0
  (cd "$box/run" && "${as_pupil[@]}" "$kosmora" --headless --keys "$to_worksheets$orbits") \
    >"$box/out" 2>"$box/err" || status=$?
  [ "$status" -eq 3 ] || failed "read-only folder with a setup file: status $status: $(cat "$box/err")"
fi
}

# The groups run side by side, each in a folder of its own.
pids=()
for group in setup_lengths setup_fields data_files printers read_only_folder; do
  (
    box="$work/$group"
    mkdir "$box"
    fail=0
    "$group"
    exit "$fail"
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || fail=1
done
[ "$fail" -eq 0 ] && echo "damaged files: ok"
exit "$fail"
