#!/usr/bin/env bash
# Renders the program's icon, desktop/kosmora.svg, as the PNG sizes the
# desktop menus use: desktop/kosmora-48.png and desktop/kosmora-256.png.
# Needs rsvg-convert (Debian package librsvg2-bin). From the source folder:
#   tools/make_icons.sh
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
command -v rsvg-convert >/dev/null || {
  echo "make_icons.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
}
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
    --output "$src/desktop/kosmora-$size.png" "$src/desktop/kosmora.svg"
done
