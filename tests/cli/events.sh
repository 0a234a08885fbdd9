#!/usr/bin/env bash
# kosmora --events YEAR | FROM TO: the table's form, the dates of 2020 a
# teacher plans around, and the refusal of ranges it cannot take.
# Usage: events.sh <kosmora-binary> <source-dir>
set -euo pipefail
kosmora="${1:?usage: events.sh <kosmora-binary> <source-dir>}"
fail=0
expect() {  # expect WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got '$2', want '$3'" >&2
    fail=1
  fi
}

table="$("$kosmora" --events 2020)"
expect "header" "$(head -1 <<<"$table")" \
  "$(printf 'date\ttime\tjd\tbody\tevent\twith\tlongitude\telongation\tzodiac')"
expect "fields on every line" "$(awk -F '\t' 'NF != 9' <<<"$table")" ""
expect "time order" "$(tail -n +2 <<<"$table" | cut -f3 | sort -c -g 2>&1 && echo sorted)" "sorted"
expect "all in 2020" "$(tail -n +2 <<<"$table" | cut -c1-4 | sort -u)" "2020"
# date, body, event, with: the lines a teacher of 2020 looks for.
event() { awk -F '\t' -v b="$1" -v e="$2" -v w="${3:-}" \
  '$4 == b && $5 == e && $6 == w { print $1 }' <<<"$table"; }
expect "Mars stationary retrograde" "$(event Mars 'stationary retrograde')" 2020-09-09
expect "Mars opposition" "$(event Mars opposition)" 2020-10-13
expect "Mars stationary direct" "$(event Mars 'stationary direct')" 2020-11-13
expect "Venus greatest elongation east" "$(event Venus 'greatest elongation east')" 2020-03-24
expect "Venus inferior conjunction" "$(event Venus 'inferior conjunction')" 2020-06-03
expect "Venus greatest elongation west" "$(event Venus 'greatest elongation west')" 2020-08-13
expect "March equinox" "$(event Sun 'March equinox')" 2020-03-20
expect "Jupiter and Saturn" "$(grep -P '\tJupiter\tconjunction\tSaturn\t' <<<"$table")" \
  "$(printf '2020-12-22\t10:19\t2459205.9302\tJupiter\tconjunction\tSaturn\t300.3\t29.6\tCap')"
expect "Mercury's events" "$(awk -F '\t' '$4 == "Mercury" && $6 == ""' <<<"$table" | wc -l)" 19

# YEAR is YEAR-01-01 to the next YEAR-01-01; TO is left out.
expect "the year as two dates" "$("$kosmora" --events 2020-01-01 2021-01-01)" "$table"
expect "one day" "$("$kosmora" --events 2020-12-22 2020-12-23 | cut -f1,4,5 | tail -n +2)" \
  "$(printf '2020-12-22\tJupiter\tconjunction')"
expect "an empty day" "$("$kosmora" --events 2020-12-23 2020-12-24 | wc -l)" 1

# Refused: exit status 64 and one line on standard error saying which.
while IFS='|' read -r args says; do
  status=0
  # shellcheck disable=SC2086
  err="$("$kosmora" --events $args 2>&1 >/dev/null)" || status=$?
  expect "status for '$args'" "$status" 64
  expect "error lines for '$args'" "$(wc -l <<<"$err")" 1
  case "$err" in
    "kosmora: --events: "*"$says"*) ;;
    *) echo "FAIL error for '$args' does not say '$says': $err" >&2; fail=1 ;;
  esac
done <<'CASES'
2021-02-29 2022-01-01|"2021-02-29" is not a date
2021-01-01 1582-10-10|"1582-10-10" is not a date
2021-01-01 2021/02/01|is not a date
twenty|"twenty" is not a year
2022-01-01 2021-01-01|FROM 2022-01-01 is not before TO 2021-01-01
2021-01-01 2021-01-01|is not before
-4712|lies outside the Julian Days 0.0 to below 13689323.5
32767-01-01 32767-12-31|lies outside
1000-01-01 2000-02-01|is longer than 1000 years
|give a year
2020 2021 2022|give a year
CASES

# A table that cannot be written is an error (74), not a success.
if [ -w /dev/full ]; then
  status=0
  "$kosmora" --events 2020 >/dev/full 2>/dev/null || status=$?
  expect "status writing to a full disk" "$status" 74
fi

[ "$fail" -eq 0 ] && echo "events: ok"
exit "$fail"
