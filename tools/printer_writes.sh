#!/usr/bin/env bash
# How many write(2) calls a printed page costs: prints two worksheets
# headless on each printer kind into a file (the printer port's file
# destination) under strace, and prints for each run its write calls (the
# whole run's), the bytes printed and, on a dot-matrix printer, the page's
# graphics bands. Needs strace.
# Usage: tools/printer_writes.sh [KOSMORA-BINARY]   (build/plain/kosmora)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
kosmora="$(realpath "${1:-$src/build/plain/kosmora}")"
command -v strace >/dev/null || { echo "printer_writes.sh: strace is needed" >&2; exit 69; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
wait='{idle:600000}'
menu='x{Down}{Down}{Down}{Enter}'
# The zodiac time line printed from its options; the heliocentric orbits of
# the inner planets answered "Y" at "Send to Printer?"; then any key when
# the printer is ready.
sheets=("zodiac_time_line|$menu{Enter}{Enter}P{Enter}{Enter}$wait $wait"
  "helio_inner|$menu{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Y${wait}Y $wait")
printf '%-18s %-7s %8s %8s %6s\n' worksheet printer writes bytes bands
for sheet in "${sheets[@]}"; do
  name="${sheet%%|*}" keys="${sheet#*|}"
  for kind in L N T; do
    dir="$work/$name.$kind"
    mkdir -p "$dir"
    cp "$src"/data/*.txt "$dir"/
    # The setup file (77 bytes): all bodies but the Earth, a calculation
    # every day, no delay, the printer kind, colour.
    { head -c 70 /dev/zero; printf '\167\001\000\000\000%sC' "$kind"; } >"$dir/kosetup4.1"
    (cd "$dir" && strace -f -qq -c -o "$dir/strace" -e trace=write \
      "$kosmora" --headless --date 1992-01-05 --printer "$dir/page.prn" --keys "$keys" \
      >/dev/null 2>&1) || true
    writes="$(awk '$NF == "write" { print $4 }' "$dir/strace")"
    bytes="$(stat -c %s "$dir/page.prn" 2>/dev/null || echo 0)"
    bands=0
    [ "$kind" = L ] || bands="$(LC_ALL=C grep -ao $'\eL' "$dir/page.prn" | wc -l)"
    printf '%-18s %-7s %8s %8s %6s\n' "$name" "$kind" "${writes:-0}" "$bytes" "$bands"
  done
done
