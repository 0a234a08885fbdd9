#!/usr/bin/env bash
# Unpacks the source of Debian's giflib package into DEST (the WebAssembly
# build compiles its encoder and decoder from it, as the native build links
# the system's libgif). A private apt configuration in a temporary folder
# names Debian's source archive for the release this machine runs, so
# nothing of the system's own package setup is changed.
# Usage: scripts/giflib_source.sh DEST
set -euo pipefail
dest="$1"
[ -f "$dest/egif_lib.c" ] && exit 0
. /etc/os-release
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/parts"
cat >"$work/parts/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists")
apt-get "${apt_opts[@]}" update -qq
(cd "$work" && apt-get "${apt_opts[@]}" source -qq giflib >/dev/null 2>&1)
unpacked="$(find "$work" -maxdepth 1 -type d -name 'giflib-*' | head -n 1)"
[ -f "$unpacked/egif_lib.c" ] || { echo "giflib's source was not unpacked" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
cp -r "$unpacked" "$dest"
