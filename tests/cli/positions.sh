#!/usr/bin/env bash
# kosmora --positions DATE | FROM TO [STEP]: the table for a date and for a
# Julian Day, the tables of a range of dates, and the refusal of dates,
# ranges and steps it cannot take. Usage: positions.sh <kosmora-binary> <source-dir>
set -euo pipefail
kosmora="${1:?usage: positions.sh <kosmora-binary> <source-dir>}"
fail=0

# The field of a body's line: field BODY COLUMN (1 = name, 2..4 = x y z,
# 5 = longitude, 6 = latitude, 7 = distance, 8 = from the Sun).
field() { awk -F '\t' -v body="$1" -v col="$2" '$1 == body { print $col }' <<<"$table"; }
expect() {  # expect WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got '$2', want '$3'" >&2
    fail=1
  fi
}
# expect_near WHAT GOT WANT TOLERANCE
expect_near() {
  if ! awk -v g="$2" -v w="$3" -v t="$4" 'BEGIN { d = g - w; exit !(d <= t && -d <= t) }'; then
    echo "FAIL $1: got '$2', want $3 within $4" >&2
    fail=1
  fi
}

# J2000.0: the worked heliocentric and geocentric values. AU are worked to
# five decimals and printed to six: half a unit of each.
au=0.0000055
table="$("$kosmora" --positions 2451545.0)"
expect "line count" "$(wc -l <<<"$table")" 8
expect "header fields" "$(head -1 <<<"$table" | awk -F '\t' '{ print NF }')" 8
expect "bodies" "$(tail -n +2 <<<"$table" | cut -f1 | tr '\n' ' ')" \
  "Sun Mercury Venus Earth Mars Jupiter Saturn "
expect "Earth heliocentric" "$(field Earth 2) $(field Earth 3) $(field Earth 4)" \
  "-0.177205 0.967209 0.000000"
expect "Earth geocentric" "$(field Earth 5) $(field Earth 6) $(field Earth 7) $(field Earth 8)" \
  "0.0000 0.0000 0.000000 0.0000"
expect "Sun heliocentric" "$(field Sun 2) $(field Sun 3) $(field Sun 4)" \
  "0.000000 0.000000 0.000000"
expect "Sun longitude" "$(field Sun 5 | cut -c1-6)" "280.38"
expect "Sun from the Sun" "$(field Sun 8)" "0.0000"
expect_near "Sun distance" "$(field Sun 7)" 0.98331 $au
expect_near "Mars x" "$(field Mars 2)" 1.39061 $au
expect_near "Mars y" "$(field Mars 3)" -0.01379 $au
expect_near "Mars z" "$(field Mars 4)" -0.03447 $au
expect_near "Jupiter x" "$(field Jupiter 2)" 3.99848 $au
expect_near "Saturn z" "$(field Saturn 4)" -0.37007 $au
# Angles worked in radians to five decimals, printed in degrees to four:
# half a unit of each.
deg_of() { awk -v r="$1" 'BEGIN { printf "%.6f", r * 45 / atan2(1, 1) }'; }
deg=$(awk 'BEGIN { printf "%.6f", 0.000005 * 45 / atan2(1, 1) + 0.00005 }')
expect_near "Sun longitude" "$(field Sun 5)" "$(deg_of 4.89359)" "$deg"
expect_near "Venus longitude" "$(field Venus 5)" "$(deg_of 4.21636)" "$deg"
expect_near "Venus latitude" "$(field Venus 6)" "$(deg_of 0.03606)" "$deg"
expect_near "Venus distance" "$(field Venus 7)" 1.13769 $au
expect_near "Mars longitude" "$(field Mars 5)" "$(deg_of 5.72408)" "$deg"
expect_near "Jupiter longitude" "$(field Jupiter 5)" "$(deg_of 0.44237)" "$deg"
expect_near "Saturn longitude" "$(field Saturn 5)" "$(deg_of 0.70157)" "$deg"
# From the Sun: Venus a morning object, Jupiter an evening one.
expect_near "Venus from the Sun" "$(field Venus 8)" "$(deg_of 5.60596)" "$deg"
expect_near "Jupiter from the Sun" "$(field Jupiter 8)" "$(deg_of 1.83196)" "$deg"

# 2000-01-01 is 0 h, JD 2451544.5: the same table as the Julian Day.
expect "date form" "$("$kosmora" --positions 2000-01-01)" "$("$kosmora" --positions 2451544.5)"
# 1992-12-20 is JD 2448976.5: Venus and the Earth of the worked example.
table="$("$kosmora" --positions 1992-12-20)"
expect_near "Venus x 1992" "$(field Venus 2)" 0.64943 $au
expect_near "Venus y 1992" "$(field Venus 3)" 0.31967 $au
expect_near "Venus z 1992" "$(field Venus 4)" -0.03313 $au
expect_near "Earth y 1992" "$(field Earth 3)" 0.98344 $au
# Before 1 AD (year -584 is 585 BC) and the first day of the range.
"$kosmora" --positions -0584-05-28 >/dev/null || { echo "FAIL negative year refused" >&2; fail=1; }
"$kosmora" --positions 0.0 >/dev/null || { echo "FAIL JD 0.0 refused" >&2; fail=1; }

# Refused: exit status 64 and one line on standard error naming the forms.
for bad in 2000-02-30 1582-10-10 2000-13-01 2000-1-1 20000101 2451545 -1.0 \
  13689323.5 99999999.0 -4712-01-01 abc 2451545.0x ""; do
  status=0
  err="$("$kosmora" --positions "$bad" 2>&1 >/dev/null)" || status=$?
  expect "status for '$bad'" "$status" 64
  expect "error lines for '$bad'" "$(wc -l <<<"$err")" 1
  case "$err" in
    *YYYY-MM-DD*2451545.0*) ;;
    *) echo "FAIL error for '$bad' does not name the forms: $err" >&2; fail=1 ;;
  esac
done

# The range's end is named as excluded.
err="$("$kosmora" --positions 13689323.5 2>&1 >/dev/null)" || true
case "$err" in
  *"to below 13689323.5"*) ;;
  *) echo "FAIL the error does not say the end is excluded: $err" >&2; fail=1 ;;
esac
# FROM TO [STEP]: the header once with a first column jd, then each date's
# lines from FROM (included) to TO (not) by STEP days, each line the one
# the date alone prints, its Julian Day before it.
one_day() { "$kosmora" --positions "$1" | tail -n +2 | sed "s/^/$2\t/"; }
range="$("$kosmora" --positions 1999-12-31 2000-01-03)"
expect "range header" "$(head -1 <<<"$range")" "jd	$("$kosmora" --positions 2000-01-01 | head -1)"
expect "range lines" "$(tail -n +2 <<<"$range")" \
  "$(one_day 1999-12-31 2451543.500000; one_day 2000-01-01 2451544.500000; one_day 2000-01-02 2451545.500000)"
range="$("$kosmora" --positions 2451545.0 2451546.0 .25)"
expect "quarter days" "$(tail -n +2 <<<"$range" | cut -f1 | uniq | tr '\n' ' ')" \
  "2451545.000000 2451545.250000 2451545.500000 2451545.750000 "
expect "quarter-day line" "$(grep -F '2451545.750000	Mars' <<<"$range")" \
  "$(one_day 2451545.75 2451545.750000 | grep Mars)"
expect "a year of days" "$("$kosmora" --positions 1992-01-01 1993-01-01 1 | wc -l)" $((1 + 366 * 7))
expect "a week's step" "$("$kosmora" --positions 2000-01-01 2000-02-01 7 | wc -l)" $((1 + 5 * 7))
# Refused: one line and status 64, naming what is wrong.
while IFS='|' read -r args want; do
  status=0
  # shellcheck disable=SC2086
  err="$("$kosmora" --positions $args 2>&1 >/dev/null)" || status=$?
  expect "status for '$args'" "$status" 64
  expect "error lines for '$args'" "$(wc -l <<<"$err")" 1
  case "$err" in
    *"$want"*) ;;
    *) echo "FAIL error for '$args' does not say '$want': $err" >&2; fail=1 ;;
  esac
done <<'CASES'
2000-01-02 2000-01-01|is not before TO
2000-01-01 2000-01-01|is not before TO
2000-01-01 2000-02-30|"2000-02-30": give a date
abc 2000-01-01|"abc": give a date
2000-01-01 13689323.5|to below 13689323.5
2000-01-01 2000-02-01 0|"0": give STEP as days above 0
2000-01-01 2000-02-01 0.0|"0.0": give STEP
2000-01-01 2000-02-01 -1|"-1": give STEP
2000-01-01 2000-02-01 1e2|"1e2": give STEP
2000-01-01 2000-02-01 .|".": give STEP
2000-01-01 2000-02-01 x|"x": give STEP
0.0 400000.0|more than 365250 dates
2000-01-01 2000-01-02 0.000001|more than 365250 dates
CASES
# Four arguments or more are a bad command line: the usage.
status=0
err="$("$kosmora" --positions 2000-01-01 2000-01-02 1 2 2>&1 >/dev/null)" || status=$?
expect "status for four arguments" "$status" 64
case "$err" in usage:*) ;; *) echo "FAIL four arguments: $err" >&2; fail=1 ;; esac

# A table that cannot be written is an error (74), not a success.
if [ -w /dev/full ]; then
  status=0
  "$kosmora" --positions 2000-01-01 >/dev/full 2>/dev/null || status=$?
  expect "status writing to a full disk" "$status" 74
  status=0
  "$kosmora" --positions 2000-01-01 2010-01-01 >/dev/full 2>/dev/null || status=$?
  expect "status writing a range to a full disk" "$status" 74
fi

[ "$fail" -eq 0 ] && echo "positions: ok"
exit "$fail"
