#!/usr/bin/env bash
# Builds KOSMORA for WebAssembly with emscripten into build/web (installing
# what is missing): kosmora.js and kosmora.wasm, the headless front-end and
# --positions run under node; build/web/kosmora runs them with the same
# command line as the native program.
# With --serve it then serves the page, build/web/site, on 127.0.0.1 (port
# 8000 unless given) until Ctrl-C.
# Usage: scripts/web.sh [--serve [PORT]]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
serve=""
case "$#:${1:-}" in
  0:) ;;
  1:--serve) serve=8000 ;;
  2:--serve) serve="$2" ;;
  *) serve=bad ;;
esac
if ! [[ "$serve" =~ ^[0-9]{0,5}$ ]] || [ "${serve:-0}" -gt 65535 ]; then
  echo "usage: scripts/web.sh [--serve [PORT]]" >&2
  exit 64
fi
"$src/scripts/deps.sh" web
"$src/scripts/giflib_source.sh" "$src/build/giflib"
# emscripten's own tools find Debian's JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
dir="$src/build/web"
emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$(nproc)"
if [ -n "$serve" ]; then
  exec node "$src/scripts/serve.js" "$dir/site" "$serve"
fi
