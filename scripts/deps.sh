#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only those that are missing.
# Usage: scripts/deps.sh [run|package|test|web|browser|docs]
# The browser set also installs the pinned node modules of tests/web
# (puppeteer-core, which drives the system's chromium and downloads no
# browser) into build/browser/node_modules.
set -euo pipefail
want=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libgif-dev console-setup
  libcairo2-dev libfontconfig-dev fonts-liberation)
case "${1:-run}" in
  package | test) want+=(dpkg-dev file) ;;
esac
if [ "${1:-run}" = test ]; then
  want+=(libgtest-dev libbenchmark-dev xvfb python3 python3-ephem xplanet x11-utils
    desktop-file-utils man-db clang libclang-rt-14-dev poppler-utils lintian)
fi
# The WebAssembly build: emscripten (with node), the stb codecs that
# stand in for zlib and libpng there, and apt's source tools for giflib's
# source (scripts/giflib_source.sh).
if [ "${1:-run}" = web ]; then
  want=(cmake ninja-build emscripten node-acorn nodejs libstb-dev console-setup dpkg-dev)
fi
# The pupils' handouts (tools/handouts.sh): pandoc makes each Markdown
# file into HTML, WeasyPrint the HTML into an A4 PDF.
if [ "${1:-run}" = docs ]; then
  want=(pandoc weasyprint fonts-liberation poppler-utils)
fi
# The browser tests: chromium, and node with npm (npm comes with some
# builds of node, Debian has it as a package of its own).
if [ "${1:-run}" = browser ]; then
  want=(chromium nodejs)
  command -v npm >/dev/null || want+=(npm)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Without the right to install (no superuser, no sudo, or sudo refused),
# the line to give an administrator, and status 69 (unavailable).
ask_administrator() {
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "$1; ask an administrator to install them with:" >&2
  echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 69
}
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || ask_administrator "There is no sudo to install them with"
    sudo=sudo
  fi
  echo "Installing: ${missing[*]}"
  status=0
  $sudo apt-get update || status=$?
  [ "$status" -eq 0 ] && { DEBIAN_FRONTEND=noninteractive $sudo apt-get install \
    -o DPkg::Lock::Timeout=300 -y --no-install-recommends "${missing[@]}" || status=$?; }
  if [ "$status" -ne 0 ]; then
    [ -z "$sudo" ] || ask_administrator "Installing them with sudo failed (status $status)"
    exit "$status"
  fi
fi
if [ "${1:-run}" = browser ]; then
  src="$(cd "$(dirname "$0")/.." && pwd)"
  mods="$src/build/browser"
  # Installed again only when the pinned versions change.
  if ! cmp -s "$src/tests/web/package-lock.json" "$mods/installed-lock.json"; then
    mkdir -p "$mods"
    cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$mods/"
    (cd "$mods" && npm ci --no-audit --no-fund --ignore-scripts)
    cp "$src/tests/web/package-lock.json" "$mods/installed-lock.json"
  fi
fi
