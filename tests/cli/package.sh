#!/usr/bin/env bash
# The Debian package: "cpack -G DEB" of the build makes kosmora_VERSION_ARCH.deb
# with its fields, computed dependencies and files; the program unpacked
# from it runs from the root folder in its per-user folder. As root, the
# package is installed into the machine with dpkg -i, "kosmora --positions"
# runs from the path, and the package is removed again, also when a check
# fails (one such run at a time on the machine, and none when a kosmora
# package is installed already). Usage: package.sh <kosmora-binary> <source-dir> <build-dir>
set -u
kosmora="${1:?usage: package.sh <kosmora-binary> <source-dir> <build-dir>}"
src="${2:?}"
build="${3:?}"
work="$(mktemp -d)"
installed_here=0
lock=/run/lock/kosmora-package-test.lock

# dpkg_retry ARGS...: dpkg, waiting while another program holds its lock.
dpkg_retry() {
  local i
  for i in $(seq 1 120); do
    if dpkg "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -qi lock "$work/dpkg.log" || break
    sleep 1
  done
  cat "$work/dpkg.log" >&2
  return 1
}
cleanup() {
  if [ "$installed_here" -eq 1 ]; then
    dpkg_retry --purge kosmora || echo "FAIL could not remove the package kosmora" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail=0
complain() { echo "FAIL $*" >&2; fail=1; }

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL cpack" >&2
  exit 1
fi
deb="$(ls "$work"/pkg/kosmora_*.deb 2>/dev/null)"
arch="$(dpkg --print-architecture)"
version="$(sed -n 's/^project(kosmora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
[ "$deb" = "$work/pkg/kosmora_${version}_$arch.deb" ] || { echo "FAIL package file: '$deb'" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
for want in "Package kosmora" "Version $version" "Section education" "Architecture $arch"; do
  read -r name value <<<"$want"
  [ "$(field "$name")" = "$value" ] || complain "$name: '$(field "$name")', want '$value'"
done
# The dependencies: the fonts, and those computed from the program's
# libraries (each with a version).
depends="$(field Depends)"
names="$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')"
# (libsdl2 comes from the window module, libcairo2 from the virtual printer)
for dep in console-setup-linux fonts-liberation libc6 libpng16-16 zlib1g libstdc++6 libsdl2-2.0-0 \
  libcairo2; do
  grep -qxF "$dep" <<<"$names" || complain "Depends lacks $dep: $depends"
done
grep -qE 'libc6 \(>= [0-9.]+\)' <<<"$depends" || complain "Depends not computed: $depends"
# A short description (the menu entry's comment) and a long one.
summary="$(field Description | head -1)"
comment="$(sed -n 's/^Comment=//p' "$src/desktop/kosmora.desktop")"
[ "$summary" = "$comment" ] || complain "description '$summary', menu entry '$comment'"
[ "$(field Description | wc -l)" -gt 3 ] || complain "no long description"

contents="$(dpkg-deb --contents "$deb" | awk '{ print $NF }')"
for f in usr/bin/kosmora usr/share/kosmora/help.txt usr/share/kosmora/kostars.txt \
  usr/share/kosmora/kolines.txt usr/share/applications/kosmora.desktop \
  usr/share/icons/hicolor/scalable/apps/kosmora.svg \
  usr/share/icons/hicolor/48x48/apps/kosmora.png \
  usr/share/icons/hicolor/256x256/apps/kosmora.png usr/share/man/man6/kosmora.6.gz \
  usr/share/doc/kosmora/changelog.gz usr/share/doc/kosmora/copyright; do
  grep -qxF "./$f" <<<"$contents" || complain "the package lacks /$f"
done
# Every module the build makes (beside the program).
built="$(cd "$(dirname "$kosmora")" && ls kosmora-*.so 2>/dev/null)"
[ -n "$built" ] || complain "no modules built beside $kosmora"
for module in $built; do
  grep -qE "^\./usr/lib/([^/]+/)?kosmora/$module\$" <<<"$contents" ||
    complain "the package lacks the module $module"
done

# lintian, where it is installed, with its informational tags (-I): no
# error, no warning, no hardening tag, no needless section (the sanitizer and fuzzing builds are
# not hardened, nor is a build with KOSMORA_HARDEN off). A build configured
# for /usr/local puts the modules in usr/lib/kosmora, for which CPack adds
# ldconfig calls to the maintainer scripts that nothing needs (they are in
# no folder of the loader's); the package of scripts/package.sh, made for
# /usr, has them in the multiarch folder and no such scripts.
if ! command -v lintian >/dev/null; then
  echo "package: no lintian here, the package is not checked with it"
elif grep -qE '^KOSMORA_(SANITIZE|FUZZ):BOOL=ON|^KOSMORA_HARDEN:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "package: not a hardened build, lintian left out"
else
  suppress=()
  grep -qE '^\./usr/lib/kosmora/' <<<"$contents" && suppress=(--suppress-tags maintscript-calls-ldconfig)
  status=0
  lintian -I --tag-display-limit 0 "${suppress[@]}" "$deb" >"$work/lintian.log" 2>&1 || status=$?
  bad="$(grep -E '^[EW]: |hardening|unneeded-section' "$work/lintian.log")"
  [ -z "$bad" ] && [ "$status" -eq 0 ] || complain "lintian (status $status): $(cat "$work/lintian.log")"
fi

# The package's own files: the manual page and the changelog compressed as
# Debian wants them, the menu entry valid, the program running.
dpkg-deb -x "$deb" "$work/unpacked"
zcat "$work/unpacked/usr/share/man/man6/kosmora.6.gz" | cmp -s - "$src/docs/kosmora.6" ||
  complain "the packaged manual page is not docs/kosmora.6"
# The copyright file in Debian's machine-readable format, the program's
# code under the MIT licence (its Expat text) as LICENSE says.
copyright="$work/unpacked/usr/share/doc/kosmora/copyright"
cmp -s "$copyright" "$src/docs/copyright" || complain "the packaged copyright file is not docs/copyright"
head -1 "$copyright" 2>/dev/null |
  grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  complain "the copyright file is not in the machine-readable format"
grep -qxF "License: Expat" "$copyright" 2>/dev/null || complain "the copyright file has no Expat licence"
grep -qxF "MIT License" "$src/LICENSE" || complain "LICENSE is not the MIT licence"
zcat "$work/unpacked/usr/share/doc/kosmora/changelog.gz" | head -1 |
  grep -qxF "kosmora ($version) unstable; urgency=medium" || complain "the changelog's first line"
if ! out="$(desktop-file-validate "$work/unpacked/usr/share/applications/kosmora.desktop" 2>&1)" ||
  grep -qiE 'error|warning' <<<"$out"; then
  complain "desktop-file-validate: $out"
fi
mkdir -p "$work/home"
status=0
(cd / && env -u XDG_DATA_HOME -u KOSMORA_HOME HOME="$work/home" KOSMORA_ETC_DIR="$work/etc" \
  "$work/unpacked/usr/bin/kosmora" \
  --headless --date 1992-01-05 --snap-dir "$work/snaps" --keys '{snap:first}C{snap:title}{Alt-X}' \
  >"$work/out" 2>&1) || status=$?
[ "$status" -eq 0 ] || complain "unpacked program: status $status: $(cat "$work/out")"
grep -qF "Color or Monochrome? (C/M): " "$work/snaps/first.txt" 2>/dev/null ||
  complain "unpacked program: no colour question"
grep -qF "K O S M O R A" "$work/snaps/title.txt" 2>/dev/null || complain "unpacked program: no title"
[ -s "$work/home/.local/share/kosmora/kosetup4.1" ] || complain "unpacked program: no setup file"
# The stripped program still opens its window module (a display that
# cannot be opened is then the module's word; leaks are the display
# libraries').
status=0
(cd / && env -u WAYLAND_DISPLAY HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  DISPLAY=/nonexistent/kosmora-display:0 SDL_AUDIODRIVER=dummy "$work/unpacked/usr/bin/kosmora" \
  >"$work/out" 2>&1) || status=$?
[ "$status" -eq 69 ] &&
  [ "$(cat "$work/out")" = "kosmora: no display to open the window on; use --headless for batch runs" ] ||
  complain "unpacked window: status $status: $(cat "$work/out")"

if [ "$(id -u)" -ne 0 ]; then
  echo "package: not root, so not installed into the machine"
elif ! exec 9>"$lock" || ! flock -w 600 9; then
  complain "could not take $lock"
elif dpkg-query -W -f='${Status}' kosmora 2>/dev/null | grep -q installed; then
  echo "package: a kosmora package is installed on this machine already; dpkg -i left out"
else
  installed_here=1
  if dpkg_retry -i "$deb"; then
    [ "$(command -v kosmora)" = /usr/bin/kosmora ] || complain "kosmora on the path: $(command -v kosmora)"
    mkdir -p "$work/anywhere"
    table="$(cd "$work/anywhere" && kosmora --positions 2000-01-01)" || complain "--positions failed"
    [ "$(wc -l <<<"$table")" -eq 8 ] || complain "--positions: $table"
    grep -q "^Earth	" <<<"$table" || complain "--positions: no Earth line: $table"
    [ -z "$(ls -A "$work/anywhere")" ] || complain "--positions wrote files: $(ls -A "$work/anywhere")"
    man -w kosmora >/dev/null 2>&1 || complain "man kosmora: no manual page"
  else
    complain "dpkg -i"
  fi
  if dpkg_retry --purge kosmora; then
    installed_here=0
    [ -e /usr/bin/kosmora ] && complain "/usr/bin/kosmora is left after removing the package"
  else
    complain "dpkg --purge"
  fi
fi

[ "$fail" -eq 0 ] && echo "package: ok"
exit "$fail"
