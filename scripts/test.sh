#!/usr/bin/env bash
# Builds KOSMORA twice -- plainly, and with AddressSanitizer and
# UndefinedBehaviorSanitizer -- and runs the whole test suite in both; then
# builds the WebAssembly version, checks it under node against the plain
# build and its page in headless chromium.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
"$src/scripts/deps.sh" test
# The handouts' PDFs (tests/cli/handouts.sh).
"$src/scripts/deps.sh" docs
jobs="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for kind in plain asan; do
  dir="$src/build/$kind"
  opts=(-DKOSMORA_WERROR=ON)
  [ "$kind" = asan ] && opts+=(-DKOSMORA_SANITIZE=ON)
  echo "== $kind build"
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # Only the window front-end may include SDL.
  if grep -rlE '#include[[:space:]]*[<"]SDL' "$src/src" "$src/app" | grep -v '/src/platform/frontend/sdl/'; then
    echo "SDL included outside the window front-end" >&2
    exit 1
  fi
  echo "== $kind tests"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
# The WebAssembly build under node, against the plain build.
echo "== web build"
"$src/scripts/web.sh"
echo "== web tests"
bash "$src/tests/web/node_headless.sh" "$src/build/web/kosmora" "$src/build/plain/kosmora" "$src"
# The page in headless chromium, driven through puppeteer-core, and the
# caching of the server it is tested with.
echo "== browser tests"
node "$src/tests/web/serve_tests.js"
"$src/scripts/deps.sh" browser
node "$src/tests/web/browser_smoke.js" "$src/build/web/site"
node "$src/tests/web/page_tests.js" "$src/build/web/site" "$src/build/plain/kosmora"
node "$src/tests/web/pointer_tests.js" "$src/build/web/site"
