#!/usr/bin/env bash
# The pupils' handouts of the teacher's guide: remakes their pictures with the
# headless program, then makes every handout of docs/handouts/ (and the
# quick-start card of docs/teachers-guide.md) into an A4 PDF.
#
# Usage: tools/handouts.sh KOSMORA [OUTDIR]
#            the pictures into docs/handouts/pictures/, then the PDFs into
#            OUTDIR (default build/handouts)
#        tools/handouts.sh --pictures KOSMORA DIR
#            only the pictures, into DIR
#        tools/handouts.sh --pdf OUTDIR
#            only the PDFs, from the pictures as they stand
#
# The PDFs need pandoc and WeasyPrint (scripts/deps.sh docs installs them);
# the pictures need only the program. A warning of either (a picture that
# is missing, say) stops the script.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
handouts="$src/docs/handouts"
usage="usage: tools/handouts.sh KOSMORA [OUTDIR] | --pictures KOSMORA DIR | --pdf OUTDIR"

mode=all
case "${1:-}" in
  --pictures | --pdf) mode="${1#--}"; shift ;;
esac
if [ "$mode" = pdf ]; then
  out="${1:?$usage}"
else
  kosmora="${1:?$usage}"
  case "$kosmora" in /*) ;; *) kosmora="$PWD/$kosmora" ;; esac
  if [ "$mode" = pictures ]; then
    pictures="${2:?$usage}"
  else
    pictures="$handouts/pictures"
    out="${2:-$src/build/handouts}"
  fi
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each picture in a fresh program folder holding the data files.
if [ "$mode" != pdf ]; then
  mkdir -p "$pictures"
  pictures="$(cd "$pictures" && pwd)"
  while IFS=$'\t' read -r name date keys; do
    case "$name" in '' | '#'*) continue ;; esac
    run="$work/run-$name"
    mkdir -p "$run"
    for f in "$src"/data/*; do
      case "$(basename "$f")" in README*) continue ;; esac
      [ -f "$f" ] && cp "$f" "$run/"
    done
    status=0
    (cd "$run" && "$kosmora" --here --headless --date "$date" --keys "$keys" \
      --snap-dir "$run/snap" >/dev/null 2>"$run/stderr") || status=$?
    if [ "$status" -ne 3 ] || [ ! -f "$run/snap/shot.png" ]; then
      echo "picture $name: the run ended with status $status and no snapshot \"shot\"" >&2
      cat "$run/stderr" >&2
      exit 1
    fi
    cp "$run/snap/shot.png" "$pictures/$name.png"
  done <"$handouts/pictures.tsv"
  [ "$mode" = pictures ] && exit 0
fi

for tool in pandoc weasyprint; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/deps.sh docs installs it" >&2
    exit 69
  fi
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The quick-start card stands in the guide between its two markers.
sed -n '/^<!-- card -->$/,/^<!-- \/card -->$/p' "$src/docs/teachers-guide.md" |
  sed '1d;$d' >"$work/00-quick-start-card.md"

for md in "$work/00-quick-start-card.md" "$handouts"/*.md; do
  base="$(basename "$md" .md)"
  pandoc --from markdown --to html5 --standalone --css handout.css \
    --metadata pagetitle="KOSMORA: $base" --output "$work/$base.html" "$md" 2>"$work/log"
  weasyprint --base-url "$handouts/" "$work/$base.html" "$out/$base.pdf" 2>>"$work/log"
  if [ -s "$work/log" ]; then
    echo "$base:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  echo "$out/$base.pdf"
done
