#!/usr/bin/env bash
# {describe:NAME}: the screen in words, against the figures the teacher's
# guide gives for the same dates (the date, a body's zodiac column, east or
# west of the Sun, the events of the step), and the text screen's focus.
# Each case starts from a fresh folder on its date and describes the screen
# its keys lead to; every line the case wants must be in the description.
# Usage: describe.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: describe.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: describe.sh <kosmora-binary> <source-dir>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

# The keys after the colour question and the title.
ecliptic='{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}'
dome_zodiac_midnight='{Down}{Down}{Enter}{Enter}{Enter}M{Enter}{Enter}{Enter}{Enter}'
# Heliocentric Orbits / Inner with the Earth and Mars ticked, 5 days a step.
helio_earth_mars='{Down}{Down}{Down}{Enter}{Down}{Down}{Enter}{Enter}Y{Enter}{Enter}{Enter}{Down}{Down}  {Enter}'

while IFS='|' read -r case date keys want; do
  [ -z "$case" ] && continue
  dir="$work/$case"
  mkdir -p "$dir"
  cp "$src"/data/*.txt "$dir"
  keys="${keys//@ecliptic/$ecliptic}"
  keys="${keys//@dome_zodiac_midnight/$dome_zodiac_midnight}"
  keys="${keys//@helio_earth_mars/$helio_earth_mars}"
  (cd "$dir" && "$kosmora" --headless --date "$date" --snap-dir snap \
    --keys "Cx${keys}{describe:d}" >/dev/null 2>err)
  words="$dir/snap/d.describe.txt"
  if [ ! -s "$words" ]; then
    echo "FAIL $case: no description ($(cat "$dir/err"))" >&2
    fail=1
    continue
  fi
  IFS=';' read -r -a lines <<<"$want"
  for line in "${lines[@]}"; do
    if ! grep -qF -- "$line" "$words"; then
      echo "FAIL $case: no line with '$line' in:" >&2
      sed 's/^/  /' "$words" >&2
      fail=1
    fi
  done
done <<'CASES'
main menu|2020-10-13||Text screen.;Help Topics / Notes, selected;Motion Along the Ecliptic
a form|2020-10-13|{Down}{Enter}{Down}|Vertical exaggeration factor field, 1
a choice's box|2020-08-01|{Down}{Down}{Down}{Enter}{Down}{Down}{Enter}{Enter}Y{Enter}{Enter}{Enter}{Down}{Down} |Mars field, not ticked;Earth: [√]
Mars at opposition|2020-10-13|@ecliptic|2020 Oct 13 (JD 2459135.5), 1 day a step.;Mars: in the column labelled "Psc", longitude 21 degrees; 179 degrees west of the Sun; retrograde.;In this step: Mars is at opposition, 180 degrees from the Sun, in the column labelled "Psc"
one degree|2020-07-01|@ecliptic|Mars: in the column labelled "Psc", longitude 1 degree; 98 degrees west of the Sun; direct.
Mars before its opposition|2020-10-12|@ecliptic|Mars: in the column labelled "Psc";retrograde.
the great conjunction|2020-12-22|@ecliptic|In this step: Jupiter is in conjunction with Saturn, in the column labelled "Cap", longitude 300 degrees, on 2020-12-22 at 10:19 UT.
activity 3|2026-10-01|@ecliptic|2026 Oct 1;Mercury: in the column labelled "Lib";23 degrees east of the Sun;Venus: in the column labelled "Lib";31 degrees east of the Sun;176 degrees west of the Sun;66 degrees west of the Sun;48 degrees west of the Sun
activity 6|2026-12-01|@ecliptic|Saturn: in the column labelled "Psc";119 degrees east of the Sun;Mars: in the column labelled "Leo";97 degrees west of the Sun;Jupiter: in the column labelled "Cnc";102 degrees west of the Sun;41 degrees west of the Sun;17 degrees west of the Sun
the dome at midnight|2026-10-01|@dome_zodiac_midnight|The Apparent Dome of the Sky on the left, Zodiac as seen from Earth on the right.;The Sun: left: below the horizon;Mercury: left: below the horizon;Saturn: left: above the horizon in the east, 86 degrees up; right: in the column labelled "Psc"
Earth and Mars round the Sun|2020-08-01|@helio_earth_mars|Heliocentric Orbits / Inner: Heliocentric Orbits of Earth and Mars Starting 2020 Aug  1.;Drawn from 2020 Aug 1 to;5 days a step.;Earth: first heliocentric longitude;Mars: first;Send to Printer? (Y/N)
zodiac time line|2026-12-01|{Down}{Down}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}|Zodiac Time Line.;Drawn from 2026 Nov 28 to 2027 Dec 8, 0.625 days a step.;Saturn: first in the column labelled "Psc";Mars: first in the column labelled "Leo";Jupiter: first in the column labelled "Cnc";Send to Printer? (Y/N)
solar time line|2026-12-01|{Down}{Down}{Down}{Enter}{Down}{Enter}{Enter}{Enter}{Enter}{Enter}|Solar Time Line.;The Sun: first in the middle of the chart;Saturn: first 122 degrees east of the Sun (2026 Nov 28);Mars: first 95 degrees west of the Sun;Jupiter: first 100 degrees west of the Sun;Venus: first 40 degrees west of the Sun;Mercury: first 18 degrees west of the Sun
CASES

# Describing adds nothing to the screen and leaves the animation's
# positions as they were: the frames after two descriptions are the frames
# of the same keys without them.
for run in plain described; do
  dir="$work/$run"
  mkdir -p "$dir"
  cp "$src"/data/*.txt "$dir"
  between=""
  [ "$run" = described ] && between='{describe:a}'
  (cd "$dir" && "$kosmora" --headless --date 2020-10-10 --snap-dir snap \
    --keys "Cx${ecliptic}${between} ${between} {snap:s}" >/dev/null 2>&1)
done
for ext in txt attr info png; do
  cmp -s "$work/plain/snap/s.$ext" "$work/described/snap/s.$ext" ||
    { echo "FAIL describing changed the screen (s.$ext)" >&2; fail=1; }
done

# Without a snapshot folder nothing is written; a bad name is refused.
status=0
(cd "$work" && "$kosmora" --headless --keys '{describe:x}' >/dev/null 2>&1) || status=$?
[ "$status" = 3 ] || { echo "FAIL status without a snap folder: $status" >&2; fail=1; }
[ -e "$work/x.describe.txt" ] && { echo "FAIL a description written without a snap folder" >&2; fail=1; }
status=0
err="$("$kosmora" --headless --keys '{describe:../x}' 2>&1 >/dev/null)" || status=$?
[ "$status" = 64 ] || { echo "FAIL status for {describe:../x}: $status" >&2; fail=1; }
case "$err" in
  *"a description needs a plain file name"*) ;;
  *) echo "FAIL {describe:../x} says: $err" >&2; fail=1 ;;
esac
exit "$fail"
