#!/usr/bin/env bash
# The virtual printer from the command line: a help topic printed with
# --printer pdf:FOLDER comes out as a PDF whose text can be read back and a
# PNG; six runs printing into one folder at once keep every page; the
# program links no cairo and loads it only when it prints there;
# a folder that cannot be written is run-time error 160; a malformed pdf:
# destination is a bad command line. Usage: virtual_printer.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: virtual_printer.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: virtual_printer.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$src"/data/*.txt .
fail=0
"$kosmora" --headless --keys '{Enter}' >/dev/null 2>&1  # the first start's setup file
expect() {  # what got want
  [ "$2" = "$3" ] || { echo "FAIL $1: got '$2', want '$3'" >&2; fail=1; }
}
# Title, main menu "Help Topics / Notes", topic "ABOUT KOSMORA", to the
# printer, any key when it is ready; when the topic is printed (keys typed
# while it prints are read by the printing), a key at its pause: the page is
# ejected and the topic list is back.
print_help='x{Enter}{Down}{Enter}P{Enter}{idle:600000}x'

if ldd "$kosmora" | grep -Eq 'cairo|fontconfig'; then
  echo "FAIL the program links cairo or fontconfig" >&2
  fail=1
fi

status=0
LD_DEBUG=files "$kosmora" --headless --keys "$print_help" --printer pdf:out >stdout 2>err || status=$?
expect "status of the printing run" "$status" 3
expect "pages" "$(ls out | tr '\n' ' ')" "page-0001.pdf page-0001.png "
pdftotext -layout out/page-0001.pdf text
grep -q "^ABOUT KOSMORA" text || { echo "FAIL the title is not the page's text" >&2; fail=1; }
grep -q "^ KOSMORA is a classroom planetarium" text ||
  { echo "FAIL the topic is not the page's text" >&2; fail=1; }
grep -q "libcairo" err || { echo "FAIL printing did not load cairo" >&2; fail=1; }

# The same topic again: numbered on.
"$kosmora" --headless --keys "$print_help" --printer pdf:out,paper=letter >/dev/null 2>&1
expect "pages after the second run" "$(ls out | tr '\n' ' ')" \
  "page-0001.pdf page-0001.png page-0002.pdf page-0002.png "

# Six runs printing "Heliocentric Orbits / Inner" into one folder at once,
# as a class sharing a folder does, with a link planted where the pages
# were once written under a temporary name: every run ends normally, every
# page is kept under a number of its own, and the link's target is left as
# it was.
helio_inner='x{Down}{Down}{Down}{Enter}{Home}{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}'
helio_inner+='{Enter}{idle:600000}Y{idle:100} {idle:600000}{Alt-X}'
mkdir shared
echo "another user's file" >victim
ln -s ../victim shared/.page-0001.pdf.part
ln -s ../victim shared/.page-0001.png.part
pids=()
for run in 1 2 3 4 5 6; do
  "$kosmora" --headless --keys "$helio_inner" --printer pdf:shared >/dev/null 2>"err$run" &
  pids+=($!)
done
for run in 1 2 3 4 5 6; do
  status=0
  wait "${pids[run - 1]}" || status=$?
  expect "status of printing run $run of six at once" "$status" 0
  [ -s "err$run" ] && { echo "FAIL run $run: $(cat "err$run")" >&2; fail=1; }
done
expect "pages of six runs at once" "$(cd shared && ls page-* | tr '\n' ' ')" \
  "$(for n in 1 2 3 4 5 6; do printf 'page-000%d.pdf page-000%d.png ' $n $n; done)"
expect "the planted link's target" "$(cat victim)" "another user's file"
for n in 1 2 3 4 5 6; do
  pdftotext "shared/page-000$n.pdf" - | grep -q "^Heliocentric Orbits of Mercury" ||
    { echo "FAIL page $n is not the worksheet" >&2; fail=1; }
done

# A run that prints nothing loads nothing of the virtual printer.
LD_DEBUG=files "$kosmora" --headless --keys 'x' --printer pdf:none >/dev/null 2>err
grep -q "libcairo" err && { echo "FAIL a run without printing loaded cairo" >&2; fail=1; }
[ -e none ] && { echo "FAIL the folder was made without a page printed" >&2; fail=1; }

# A folder that cannot be written.
touch afile
status=0
"$kosmora" --headless --keys "$print_help" --printer pdf:afile/pages >/dev/null 2>err || status=$?
expect "status with a folder that cannot be written" "$status" 1
grep -q "Runtime error 160" err || { echo "FAIL no error 160: $(cat err)" >&2; fail=1; }
grep -q "printer pdf:afile/pages: " err || { echo "FAIL no reason given: $(cat err)" >&2; fail=1; }

for bad in 'pdf:' 'pdf:out,paper=legal'; do
  status=0
  "$kosmora" --headless --keys x --printer "$bad" >/dev/null 2>&1 || status=$?
  expect "status of --printer $bad" "$status" 64
done
[ "$fail" -eq 0 ] && echo "virtual printer: ok"
exit "$fail"
