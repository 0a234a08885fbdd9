#!/usr/bin/env bash
# The installed program: "cmake --install" into a temporary root puts the
# program, its data files, the menu entry, the icons and the manual page in
# place; the installed program run headless works in its per-user folder
# (made and filled at the first start, its setup kept for the next), keeps a
# folder that holds its files, and the build-tree program keeps its
# current folder. Usage: install.sh <kosmora-binary> <source-dir> <build-dir>
set -u
kosmora="${1:?usage: install.sh <kosmora-binary> <source-dir> <build-dir>}"
src="${2:?}"
build="${3:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL $*" >&2; fail=1; }

root="$work/root"
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL cmake --install" >&2
  exit 1
fi
usr="$root/usr"
installed="$usr/bin/kosmora"
desktop="$usr/share/applications/kosmora.desktop"
manpage="$usr/share/man/man6/kosmora.6"

# The files, and the data files as shipped.
for f in bin/kosmora share/kosmora/help.txt share/kosmora/kostars.txt share/kosmora/kolines.txt \
  share/applications/kosmora.desktop share/icons/hicolor/scalable/apps/kosmora.svg \
  share/icons/hicolor/48x48/apps/kosmora.png share/icons/hicolor/256x256/apps/kosmora.png \
  share/man/man6/kosmora.6 share/doc/kosmora/teachers-guide.md share/doc/kosmora/copyright; do
  [ -f "$usr/$f" ] || complain "not installed: $f"
done
[ -x "$installed" ] || complain "the program is not executable"
# Every module the build makes (beside the program) is installed, in the
# lib folder's kosmora folder.
built="$(cd "$(dirname "$kosmora")" && ls kosmora-*.so 2>/dev/null)"
[ -n "$built" ] || complain "no modules built beside $kosmora"
for module in $built; do
  found="$(cd "$usr" && find . -name "$module")"
  [[ "$found" =~ ^\./lib(/[^/]+)?/kosmora/$module$ ]] || complain "module $module installed as '$found'"
done
for f in help.txt kostars.txt kolines.txt; do
  cmp -s "$src/data/$f" "$usr/share/kosmora/$f" || complain "share/kosmora/$f differs from data/$f"
done
# A PNG's width and height are the two big-endian words at bytes 16 to 23.
for size in 48 256; do
  png="$usr/share/icons/hicolor/${size}x$size/apps/kosmora.png"
  got="$(od -An -j16 -N8 -tu1 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')"
  [ "$got" = "${size}x$size" ] || complain "icon $size: $got"
done

# The menu entry and the manual page pass their checkers and say the same
# as the README.
if ! out="$(desktop-file-validate "$desktop" 2>&1)" || grep -qiE 'error|warning' <<<"$out"; then
  complain "desktop-file-validate: $out"
fi
for line in Type=Application Exec=kosmora Icon=kosmora Terminal=false \
  'Categories=Education;Science;Astronomy;'; do
  grep -qxF "$line" "$desktop" || complain "menu entry lacks $line"
done
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)"
[ -z "$warnings" ] || complain "man --warnings: $warnings"
comment="$(sed -n 's/^Comment=//p' "$desktop")"
whatis="$(lexgrog "$manpage" | sed -n 's/^[^"]*"kosmora - \(.*\)"$/\1/p')"
[ -n "$comment" ] && [ "${whatis,,}" = "${comment,,}" ] ||
  complain "manual page name line '$whatis' and menu entry comment '$comment' differ"
page="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manpage" 2>/dev/null | sed 's/‐/-/g')"
# Every option of the program's usage (which --help prints) is in the
# manual page and the README.
options="$("$installed" --help | grep -oE -- '--[a-z-]+' | sort -u)"
[ -n "$options" ] || complain "no options in the usage text"
for option in $options; do
  grep -qF -- "$option" <<<"$page" || complain "the manual page lacks $option"
  grep -qF -- "$option" "$src/README.md" || complain "the README lacks $option"
done
# The planet finder's forms of the usage, word for word in the manual
# page's synopsis.
while read -r form; do
  grep -qF -- "$form" <<<"$page" || complain "the manual page lacks '$form'"
done < <("$installed" --help | grep -oE -- 'kosmora --(positions|events) .*')
# The printing paragraphs of both (the manual page's --printer, the
# README's "Printing") name every kind of destination and the defaults of
# both front-ends: the window's virtual printer in the documents folder's
# KOSMORA, the headless file LPT1.PRN.
printing_page="$(awk '/^ +--printer DEST$/ { on = 1 } on && /^ +--headless$/ { exit } on' <<<"$page")"
printing_readme="$(awk '/^### Printing$/ { on = 1; next } on && /^##/ { exit } on' "$src/README.md")"
for text in page readme; do
  var="printing_$text"
  [ -n "${!var}" ] || complain "no printing paragraph in the $text"
  for name in '|command' 'pdf:FOLDER' 'paper=letter' 'FIFO' 'without' 'window' 'Documents' \
    'KOSMORA' 'headless' 'LPT1.PRN' "program's folder"; do
    grep -qiF -- "$name" <<<"${!var}" || complain "the $text's printing paragraph lacks $name"
  done
  grep -qiE 'without (it|--printer),? the output goes' <<<"${!var}" &&
    complain "the $text's printing paragraph gives one default for both front-ends"
done
for name in KOSMORA_HOME XDG_DATA_HOME .local/share/kosmora kosetup4.1 help.txt; do
  grep -qF -- "$name" <<<"$page" || complain "the manual page lacks $name"
  grep -qF -- "$name" "$src/README.md" || complain "the README lacks $name"
done

# run FOLDER ARGS...: a program (the installed one unless PROGRAM says
# otherwise) in FOLDER, with HOME at $work/home or HOME_, XDG_DATA_HOME and
# KOSMORA_HOME unset unless XDG_ or KH_ give them; sets $status.
run() {
  local folder="$1"
  shift
  status=0
  (cd "$folder" && env -u XDG_DATA_HOME -u KOSMORA_HOME HOME="${HOME_:-$work/home}" \
    ${XDG_:+XDG_DATA_HOME="$XDG_"} ${KH_:+KOSMORA_HOME="$KH_"} \
    "${PROGRAM:-$installed}" "$@" >"$work/out" 2>"$work/err") || status=$?
}
headless=(--headless --date 1992-01-05)
# No lab-wide setup file but the cases' own (not the machine's /etc/kosmora).
export KOSMORA_ETC_DIR="$work/etc"
no_display="kosmora: no display to open the window on; use --headless for batch runs"
snaps="$work/snaps"
mkdir -p "$work/home"
peruser="$work/home/.local/share/kosmora"

# The first start from the root folder: the question, the title, the help
# from the installed data; the per-user folder made and filled.
run / "${headless[@]}" --snap-dir "$snaps" \
  --keys '{snap:first}C{snap:title}x{Enter}{snap:help}{Alt-X}'
[ "$status" -eq 0 ] || complain "first start: status $status: $(cat "$work/err")"
grep -qF "Color or Monochrome? (C/M): " "$snaps/first.txt" 2>/dev/null ||
  complain "first start: no colour question"
grep -qF "K O S M O R A" "$snaps/title.txt" 2>/dev/null || complain "first start: no title"
grep -qF "ABOUT KOSMORA" "$snaps/help.txt" 2>/dev/null || complain "first start: no help topics"
for f in help.txt kostars.txt kolines.txt; do
  cmp -s "$src/data/$f" "$peruser/$f" || complain "per-user folder: $f not copied"
done
[ -s "$peruser/kosetup4.1" ] || complain "per-user folder: no setup file"
[ "$(stat -c %a "$peruser")" = 700 ] || complain "per-user folder mode $(stat -c %a "$peruser")"
[ -e /kosetup4.1 ] && complain "the setup was written into the root folder"

# The second start, from an empty folder, with relative paths on the
# command line: no question, and nothing but the snapshots written there.
mkdir -p "$work/elsewhere"
printf '{snap:again}\n{Alt-X}\n' >"$work/elsewhere/keys.txt"
run "$work/elsewhere" "${headless[@]}" --keys-file keys.txt --snap-dir snaps --printer out.prn
[ "$status" -eq 0 ] || complain "second start: status $status: $(cat "$work/err")"
grep -qF "K O S M O R A" "$work/elsewhere/snaps/again.txt" 2>/dev/null ||
  complain "second start: not the title screen at once"
left="$(cd "$work/elsewhere" && ls | tr '\n' ' ')"
[ "$left" = "keys.txt snaps " ] || complain "second start wrote into its folder: $left"

# The installed virtual printer: a help topic printed to a folder.
run "$work/elsewhere" "${headless[@]}" --printer "pdf:$work/pages" \
  --keys 'x{Enter}{Down}{Enter}P{Enter}{idle:600000}x'
[ -s "$work/pages/page-0001.pdf" ] && [ -s "$work/pages/page-0001.png" ] ||
  complain "the installed virtual printer wrote no page: $(cat "$work/err")"

# An upgraded install (a corrected help file): the user's unchanged copy
# follows it; once the user changed the copy, the next upgrade keeps it.
# Each copy's checksum is in the record, as sha256sum -c reads it.
(cd "$peruser" && sha256sum --quiet -c copies.sha256) >/dev/null 2>&1 ||
  complain "copies.sha256 does not check: $(cat "$peruser/copies.sha256" 2>&1)"
printf 'A CORRECTED LINE\r\n' >>"$usr/share/kosmora/help.txt"
run / "${headless[@]}" --keys '{Alt-X}'
cmp -s "$usr/share/kosmora/help.txt" "$peruser/help.txt" ||
  complain "the unchanged help.txt did not follow the upgrade"
cmp -s "$src/data/kostars.txt" "$peruser/kostars.txt" || complain "kostars.txt changed"
printf 'MY OWN LINE\r\n' >>"$peruser/help.txt"
cp "$peruser/help.txt" "$work/mine.txt"
printf 'ANOTHER CORRECTION\r\n' >>"$usr/share/kosmora/help.txt"
run / "${headless[@]}" --keys '{Alt-X}'
cmp -s "$work/mine.txt" "$peruser/help.txt" || complain "the user's changed help.txt was replaced"
cp "$src/data/help.txt" "$usr/share/kosmora/help.txt"

# The user's files stay; a missing data file comes back.
echo "my own notes" >"$peruser/help.txt"
rm "$peruser/kolines.txt"
run / "${headless[@]}" --keys '{Alt-X}'
[ "$(cat "$peruser/help.txt")" = "my own notes" ] || complain "the user's help.txt was overwritten"
cmp -s "$src/data/kolines.txt" "$peruser/kolines.txt" || complain "kolines.txt was not restored"

# The installed program finds its window module in its lib folder: with a
# display named that cannot be opened it is the module that says so.
# (Leaks are not checked: the system's display libraries keep memory.)
status=0
(cd "$work/home" && env -u WAYLAND_DISPLAY HOME="$work/home" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  DISPLAY=/nonexistent/kosmora-display:0 SDL_AUDIODRIVER=dummy "$installed" \
  >"$work/out" 2>"$work/err") || status=$?
[ "$status" -eq 69 ] && [ "$(cat "$work/err")" = "$no_display" ] ||
  complain "installed window: status $status: $(cat "$work/err")"

# Where the setup file of a first start goes. Each case: a fresh folder
# "start" holding the files named in PREP, the program started there with
# ARGS and the folder settings given; WANT the folder (under the case's
# own folder) that must then hold kosetup4.1 and STATUS the exit status.
#   name              prep        args      HOME_   XDG_   KH_    want                   status
cases=(
  "classroom-help     help.txt    -         -       -      -      start                  0"
  "classroom-setup    kosetup4.1  -         -       -      -      start                  0"
  "here               -           --here    -       -      -      start                  0"
  "kosmora-home       -           -         -       -      kh     kh                     0"
  "xdg-data-home      -           -         -       xdg    -      xdg/kosmora            0"
  "relative-xdg       -           -         -       =rel   -      home/.local/share/kosmora 0"
  "home-is-a-file     -           -         file    -      -      -                      1"
  "build-tree         -           -         -       -      -      start                  0"
)
for row in "${cases[@]}"; do
  read -r name prep args home xdg kh want want_status <<<"$row"
  dir="$work/case-$name"
  mkdir -p "$dir/start" "$dir/home"
  case "$prep" in help.txt) cp "$src/data/help.txt" "$dir/start/" ;;
    kosetup4.1) cp "$peruser/kosetup4.1" "$dir/start/" ;; esac
  [ "$home" = file ] && echo x >"$dir/file"
  HOME_="$dir/home"
  [ "$home" = - ] || HOME_="$dir/$home"
  XDG_=""
  case "$xdg" in -) ;; =*) XDG_="${xdg#=}" ;; *) XDG_="$dir/$xdg" ;; esac
  KH_=""
  [ "$kh" = - ] || KH_="$dir/$kh"
  PROGRAM=""
  [ "$name" = build-tree ] && PROGRAM="$kosmora"
  extra=()
  [ "$args" = - ] || extra=("$args")
  # "C" answers the first start's question, or leaves the title screen
  # where a setup file is there already.
  run "$dir/start" "${extra[@]}" "${headless[@]}" --keys 'C{Alt-X}'
  [ "$status" -eq "$want_status" ] || complain "$name: status $status, want $want_status: $(cat "$work/err")"
  if [ "$want" != - ]; then
    [ -e "$dir/$want/kosetup4.1" ] || complain "$name: no setup file in $want"
    found="$(cd "$dir" && find . -name kosetup4.1 | sort | tr '\n' ' ')"
    [ "$found" = "./$want/kosetup4.1 " ] || complain "$name: setup files at $found"
  elif [ "$want_status" -ne 0 ]; then
    grep -q "^kosmora: cannot create folder" "$work/err" || complain "$name: $(cat "$work/err")"
  fi
done

# The lab-wide setup file (a setup made with the program, here with an
# interval of 7 days): a per-user folder without a setup file starts from
# it, without the colour question; a setup file there already, and a
# classroom folder, keep theirs. Each case: what the folder holds before,
# and whether the start shows the question; WANT the setup it ends with.
mkdir -p "$work/etc"
cp "$peruser/kosetup4.1" "$work/etc/kosetup4.1"
printf '\x07' | dd of="$work/etc/kosetup4.1" bs=1 seek=71 conv=notrunc status=none
cp "$peruser/kosetup4.1" "$work/own-setup"
#   name              holds      question  want
cases=(
  "new-folder         -          no        lab"
  "folder-no-setup    help.txt   no        lab"
  "own-setup          setup      no        own"
  "classroom          classroom  yes       -"
  "no-lab-file        nolab      yes       -"
)
for row in "${cases[@]}"; do
  read -r name holds question want <<<"$row"
  dir="$work/lab-$name"
  mkdir -p "$dir/start" "$dir/home"
  folder="$dir/home/.local/share/kosmora"
  case "$holds" in
    help.txt) mkdir -p "$folder" && cp "$src/data/help.txt" "$folder/" ;;
    setup) mkdir -p "$folder" && cp "$work/own-setup" "$folder/kosetup4.1" ;;
    classroom) cp "$src/data/help.txt" "$dir/start/" && folder="$dir/start" ;;
  esac
  [ "$holds" = nolab ] && export KOSMORA_ETC_DIR="$dir/etc"
  HOME_="$dir/home" XDG_="" KH_="" PROGRAM=""
  run "$dir/start" "${headless[@]}" --snap-dir "$dir/snaps" --keys '{snap:first}C{Alt-X}'
  export KOSMORA_ETC_DIR="$work/etc"
  [ "$status" -eq 0 ] || complain "lab $name: status $status: $(cat "$work/err")"
  asked=no
  grep -qF "Color or Monochrome? (C/M): " "$dir/snaps/first.txt" 2>/dev/null && asked=yes
  [ "$asked" = "$question" ] || complain "lab $name: the colour question asked: $asked"
  case "$want" in
    lab) cmp -s "$work/etc/kosetup4.1" "$folder/kosetup4.1" || complain "lab $name: not the lab setup" ;;
    own) cmp -s "$work/own-setup" "$folder/kosetup4.1" || complain "lab $name: its setup replaced" ;;
    -) cmp -s "$work/etc/kosetup4.1" "$folder/kosetup4.1" && complain "lab $name: given the lab setup" ;;
  esac
done

# A per-user folder that is not the user's own, or that others may write
# to, is refused (a setup file planted there, linked to a file of the
# user's, would be read and overwritten); a classroom folder the program is
# started in is used however it is shared. Each case: the folder VIA names
# (KOSMORA_HOME, XDG_DATA_HOME's kosmora, HOME's .local/share/kosmora, or
# the start folder holding help.txt) is made with MODE and OWNER ("-" the
# user; "nobody" only as the superuser); WANT is "refused" with the
# reason (the folder holding kosetup4.1 linked to a file of the user's),
# or "used" (the setup file made there).
#   name              via     mode  owner   want
cases=(
  "kh-all-write       kh      0777  -       refused:may be written by others (mode 0777)"
  "kh-sticky          kh      1777  -       refused:may be written by others (mode 1777)"
  "xdg-group-write    xdg     0770  -       refused:may be written by others (mode 0770)"
  "home-others-write  home    0703  -       refused:may be written by others (mode 0703)"
  "kh-other-owner     kh      0755  nobody  refused:belongs to another user (uid 65534)"
  "kh-own-private     kh      0700  -       used"
  "kh-own-readable    kh      0755  -       used"
  "classroom-shared   start   1777  nobody  used"
)
for row in "${cases[@]}"; do
  read -r name via mode owner want <<<"$row"
  if [ "$owner" = nobody ] && [ "$(id -u)" -ne 0 ]; then
    echo "$name: not the superuser, so no folder of another user: skipped"
    continue
  fi
  dir="$work/trust-$name"
  mkdir -p "$dir/start" "$dir/home"
  case "$via" in
    kh) folder="$dir/kh" ;;
    xdg) folder="$dir/xdg/kosmora" ;;
    home) folder="$dir/home/.local/share/kosmora" ;;
    start) folder="$dir/start" ;;
  esac
  mkdir -p "$folder"
  [ "$via" = start ] && cp "$src/data/help.txt" "$folder/"
  printf 'the user'"'"'s own file\n' >"$dir/mine"
  [ "$want" = used ] || ln -s "$dir/mine" "$folder/kosetup4.1"
  [ "$owner" = - ] || chown -h "$owner" "$folder" "$folder"/*
  chmod "$mode" "$folder"
  HOME_="$dir/home" XDG_="" KH_="" PROGRAM=""
  [ "$via" = kh ] && KH_="$folder"
  [ "$via" = xdg ] && XDG_="$dir/xdg"
  run "$dir/start" "${headless[@]}" --keys 'C{Alt-X}'
  if [ "$want" = used ]; then
    [ "$status" -eq 0 ] || complain "$name: status $status: $(cat "$work/err")"
    [ -s "$folder/kosetup4.1" ] || complain "$name: no setup file in the folder"
  else
    reason="${want#refused:}"
    [ "$status" -eq 1 ] || complain "$name: status $status, want 1"
    [ "$(cat "$work/err")" = "kosmora: the folder $folder $reason: refusing to keep the program's files there" ] ||
      complain "$name: $(cat "$work/err")"
    [ "$(cat "$dir/mine")" = "the user's own file" ] || complain "$name: the linked file was written"
    [ -e "$folder/help.txt" ] && complain "$name: files were copied into the refused folder"
  fi
done

[ "$fail" -eq 0 ] && echo "install: ok"
exit "$fail"
