#!/usr/bin/env bash
# The WebAssembly build under node against the native program: the same key
# scripts from fresh folders give the same screens (text, attributes, state
# and pixels), exit statuses and setup file (bytes and mode), and --positions
# the same table;
# the page's PDF pages of the program's printer streams the same; then the
# command-line checks of tests/cli and a sample of the accuracy check run
# on the WebAssembly build.
# Usage: node_headless.sh <web-kosmora> <native-kosmora> <source-dir>
set -u
web="${1:?usage: node_headless.sh <web-kosmora> <native-kosmora> <source-dir>}"
native="${2:?usage: node_headless.sh <web-kosmora> <native-kosmora> <source-dir>}"
src="${3:?usage: node_headless.sh <web-kosmora> <native-kosmora> <source-dir>}"
web="$(realpath "$web")" native="$(realpath "$native")" src="$(realpath "$src")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
say() { echo "FAIL $*" >&2; fail=1; }

# name|key script: the colour question, title, main menu and exit prompt;
# a help topic on the screen; an orbit worksheet drawn; the zodiac time line
# with its star band read from the catalogs; the setup screen;
# a run-time error (an unreadable star catalog); a script used up.
cases=(
  "spine|{snap:colour}C{snap:title}x{snap:menu}{Down}{snap:down}{Esc}{snap:exit}Y"
  "help|Cx{Enter}{snap:topics}{Enter}S{snap:topic}{PgDn}{snap:page}{Alt-X}"
  "orbit|Cx{Down}{Down}{Down}{Enter}{snap:worksheets}{Down}{Down}{Enter}{snap:options}{Enter}{Enter}{Enter}{Enter}Y{idle:600000}{snap:orbit}N{snap:back}{Alt-X}"
  "zodiac|Cx{Down}{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Y{idle:600000}{snap:zodiac}N{Alt-X}"
  "setup|Cx{End}{Enter}{snap:setup}{Esc}{snap:after}{Alt-X}"
  "used_up|Cx{Down}"
)
for c in "${cases[@]}"; do
  name="${c%%|*}" keys="${c#*|}"
  for kind in web native; do
    dir="$work/$name.$kind"
    mkdir -p "$dir" && cp "$src"/data/*.txt "$dir"/
    status=0
    (cd "$dir" && "${!kind}" --headless --keys "$keys" --date 1992-01-05 --snap-dir snap \
      >out 2>err) || status=$?
    echo "$status" >"$dir/status"
  done
  w="$work/$name.web" n="$work/$name.native"
  cmp -s "$w/status" "$n/status" || say "$name: status $(cat "$w/status"), native $(cat "$n/status")"
  cmp -s "$w/kosetup4.1" "$n/kosetup4.1" || say "$name: the setup files differ"
  if [ -e "$n/kosetup4.1" ]; then
    modes="$(stat -c %a "$w/kosetup4.1" 2>&1) $(stat -c %a "$n/kosetup4.1")"
    [ "${modes% *}" = "${modes#* }" ] || say "$name: the setup file's mode is ${modes% *}, native ${modes#* }"
  fi
  [ -n "$(ls "$n/snap")" ] || say "$name: no snapshots"
  for f in "$n"/snap/*; do
    base="$(basename "$f")"
    [ -f "$w/snap/$base" ] || { say "$name: no $base"; continue; }
    case "$base" in
      *.png) /usr/bin/python3 "$src/tests/web/png_pixels.py" "$w/snap/$base" "$f" ||
        say "$name: the pixels of $base differ" ;;
      *) cmp -s "$w/snap/$base" "$f" || say "$name: $base differs: $(diff "$w/snap/$base" "$f" | head -5)" ;;
    esac
  done
done
# The orbit worksheet is drawn in graphics mode, the help topic is text.
grep -q "mode: graphics" "$work/orbit.native/snap/orbit.info" || say "orbit: no worksheet drawn"
grep -q "KOSMORA" "$work/help.native/snap/topic.txt" || say "help: no topic shown"

for date in 1992-01-05 2000-01-01 1066-10-14 2451545.0; do
  "$web" --positions "$date" >"$work/pos.web" 2>&1
  "$native" --positions "$date" >"$work/pos.native" 2>&1
  cmp -s "$work/pos.web" "$work/pos.native" || say "--positions $date differs"
done

# A recording (--record) across a menu and an animation: the same GIF
# files, byte for byte, so frame for frame (giflib from Debian's source
# there, the system's here).
rec_keys='x{Down}{Down}{Enter}{Down}{Down}{Enter}{Down}{Enter}{Enter}{Enter}Y5{Enter}{Enter}Y'
rec_keys+='{Down}{Down} {Enter}{idle:300}R{idle:300}R{idle:300}R{idle:300}{Esc}{Esc}{Esc}{Esc}Y'
for kind in web native; do
  dir="$work/record.$kind"
  mkdir -p "$dir" && cp "$src"/data/*.txt "$dir"/
  (cd "$dir" && "${!kind}" --headless --keys "C$rec_keys" --date 2020-08-01 \
    --record rec >out 2>err) || say "record ($kind): status $?: $(cat "$dir/err")"
done
rec_files="$(ls "$work/record.native/rec" 2>/dev/null | tr '\n' ' ')"
[ "$rec_files" = "kosmora-0001.gif kosmora-0002.gif kosmora-0003.gif " ] ||
  say "record: native files $rec_files"
[ "$(ls "$work/record.web/rec" 2>/dev/null | tr '\n' ' ')" = "$rec_files" ] ||
  say "record: the WebAssembly build wrote $(ls "$work/record.web/rec" | tr '\n' ' ')"
for f in "$work"/record.native/rec/*.gif; do
  cmp -s "$f" "$work/record.web/rec/$(basename "$f")" || say "record: $(basename "$f") differs"
done

# The page's PDF pages of printed worksheets on each printer kind (one job
# each, numbered on over them): the same pictures and text as natively,
# with zlib's compression there and stb's here.
streams=()
for s in helio_inner.L helio_inner.N helio_inner.T zodiac_time_line.L; do
  streams+=("$src/tests/golden/printer/$s.prn")
done
mkdir -p "$work/pdf.web" "$work/pdf.native"
node "$(dirname "$web")/kosmora_pdf_pages.js" "$work/pdf.web" "${streams[@]}" ||
  say "the WebAssembly build's PDF pages: status $?"
"$(dirname "$native")/kosmora_pdf_pages" "$work/pdf.native" "${streams[@]}" ||
  say "the native PDF pages: status $?"
pages="$(ls "$work/pdf.web" | tr '\n' ' ')"
[ "$pages" = "page-0001.pdf page-0002.pdf page-0003.pdf page-0004.pdf " ] ||
  say "the WebAssembly build's PDF pages: $pages"
for f in "$work"/pdf.native/*.pdf; do
  base="$(basename "$f" .pdf)"
  for kind in web native; do
    pdftoppm -r 300 -mono -singlefile "$work/pdf.$kind/$base.pdf" "$work/pdf.$kind/$base" \
      2>"$work/pdf.$kind/$base.err"
    pdftotext -layout "$work/pdf.$kind/$base.pdf" "$work/pdf.$kind/$base.txt" \
      2>>"$work/pdf.$kind/$base.err"
  done
  [ -s "$work/pdf.web/$base.err" ] && say "$base.pdf: $(head -3 "$work/pdf.web/$base.err")"
  cmp -s "$work/pdf.web/$base.pbm" "$work/pdf.native/$base.pbm" ||
    say "$base.pdf: the pictures differ"
  cmp -s "$work/pdf.web/$base.txt" "$work/pdf.native/$base.txt" || say "$base.pdf: the texts differ"
done
grep -q "Heliocentric Orbits of Mercury" "$work/pdf.web/page-0001.txt" ||
  say "page-0001.pdf: no title: $(head -3 "$work/pdf.web/page-0001.txt")"

for script in positions command_line; do
  bash "$src/tests/cli/$script.sh" "$web" "$src" "$work" >"$work/$script.log" 2>&1 ||
    say "tests/cli/$script.sh on the WebAssembly build: $(tail -5 "$work/$script.log")"
done

# The engine's accuracy on the WebAssembly build: a tenth of the native
# check's sample, as each date starts node anew.
if /usr/bin/python3 -c "import ephem" 2>/dev/null; then
  /usr/bin/python3 "$src/tools/accuracy.py" --check --every 40 "$web" >"$work/accuracy.log" 2>&1 ||
    say "the accuracy check on the WebAssembly build: $(grep -m5 'TOO LARGE\|Error\|error' "$work/accuracy.log")"
fi

[ "$fail" -eq 0 ] && echo "web under node: ok"
exit "$fail"
