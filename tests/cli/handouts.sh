#!/usr/bin/env bash
# The pupils' handouts made into PDF by tools/handouts.sh from the pictures
# as they stand (HandoutPictures.* checks that those are what the program
# shows): every activity of the help's manual has one, each is one or two
# A4 pages, the quick-start card one, and pandoc and WeasyPrint warn of
# nothing (a missing picture, a rule they cannot read).
# Usage: handouts.sh <kosmora-binary> <source-dir> <build-dir>
set -euo pipefail
src="${2:?usage: handouts.sh <kosmora-binary> <source-dir> <build-dir>}"
build="${3:?usage: handouts.sh <kosmora-binary> <source-dir> <build-dir>}"
if ! command -v pandoc >/dev/null || ! command -v weasyprint >/dev/null ||
  ! command -v pdfinfo >/dev/null; then
  echo "skipped: pandoc, WeasyPrint or pdfinfo is not installed (scripts/deps.sh docs)"
  exit 0
fi
out="$build/test-handouts"
rm -rf "$out"
"$src/tools/handouts.sh" --pdf "$out" >/dev/null

fail=0
for n in 01 02 03 04 05 06 07 08 09 10 11 12 13 14; do
  set -- "$src"/docs/handouts/"$n"-*.md
  [ -f "$1" ] || { echo "FAIL: no handout docs/handouts/$n-*.md for activity $n"; fail=1; }
done
for pdf in "$out"/*.pdf; do
  name="$(basename "$pdf" .pdf)"
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
  size="$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')"
  most=2
  [ "$name" = 00-quick-start-card ] && most=1
  if [ "$pages" -lt 1 ] || [ "$pages" -gt "$most" ]; then
    echo "FAIL: $name has $pages pages, at most $most"
    fail=1
  fi
  case "$size" in *"(A4)"*) ;; *) echo "FAIL: $name is not A4: $size"; fail=1 ;; esac
done
for md in "$src"/docs/handouts/*.md; do
  [ -f "$out/$(basename "$md" .md).pdf" ] || { echo "FAIL: no PDF of $(basename "$md")"; fail=1; }
done
exit "$fail"
