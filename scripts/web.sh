#!/usr/bin/env bash
# Builds KOSMORA for WebAssembly with emscripten into build/web (installing
# what is missing): kosmora.js and kosmora.wasm, the headless front-end and
# --positions run under node; build/web/kosmora runs them with the same
# command line as the native program.
# Usage: scripts/web.sh
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 0 ]; then
  echo "usage: scripts/web.sh" >&2
  exit 64
fi
"$src/scripts/deps.sh" web
# emscripten's own tools find Debian's JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
dir="$src/build/web"
emcmake cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$(nproc)"
