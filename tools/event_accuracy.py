#!/usr/bin/python3
"""Measures the events table of `kosmora --events` against the sky and
writes the events section of docs/accuracy.md.

The same events, by the same definitions (the geocentric ecliptic longitude
of each body, its elongation from the Sun, their crossings, turning points
and the meetings of two planets), are found in PyEphem's apparent positions
on the ecliptic and equinox of date: where the bodies are seen, with light
time, aberration, nutation and precession, as an almanac gives them. Each
event of the table is paired with the sky's event of the same body and
kind nearest in time, and the differences (table minus sky, days) are
summed up per kind of event:

    1900-01-01 to 2100-01-01

The program's time is read as Universal Time, as PyEphem's dates are.

Usage:
    tools/event_accuracy.py KOSMORA           measure and write the events
                                              section of docs/accuracy.md
    tools/event_accuracy.py --check KOSMORA   measure a sample of years and
                                              hold each kind of event below
                                              BOUNDS; exit status 1 if one
                                              is exceeded or an event has no
                                              partner

Runs under Debian's /usr/bin/python3 with the python3-ephem package.
"""

import argparse
import concurrent.futures
import datetime
import math
import os
import statistics
import subprocess
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accuracy  # noqa: E402  (the report, its events mark and the calendar)

REPORT = accuracy.REPORT
BEGIN_MARK = accuracy.EVENTS_MARK
END_MARK = "<!-- end of events -->"

DUBLIN_EPOCH_JD = accuracy.DUBLIN_EPOCH_JD
RANGE = ("1900-01-01", "2100-01-01")
# The sample --check measures: whole years across the range.
CHECK_YEARS = [1900, 1937, 1980, 1981, 2020, 2063, 2099]
# Events near a range's ends are paired with partners up to this far
# outside it.
MARGIN_DAYS = 80.0
# The farthest apart two events are paired (a Jupiter and Saturn meeting
# of a triple conjunction is off by up to three weeks).
PAIRING_DAYS = 45.0

PLANETS = ["Mercury", "Venus", "Mars", "Jupiter", "Saturn"]
BODIES = ["Sun"] + PLANETS
INNER = {"Mercury", "Venus"}
KIND_ORDER = [
    "March equinox", "June solstice", "September equinox", "December solstice",
    "inferior conjunction", "superior conjunction", "greatest elongation east",
    "greatest elongation west", "conjunction", "opposition", "eastern quadrature",
    "western quadrature", "stationary retrograde", "stationary direct",
]

# The largest difference allowed by --check, days, by (body, event, with):
# a little above the largest over 1900-2100 (docs/accuracy.md), as
# --bounds prints them.
BOUNDS = {
    ('Sun', 'March equinox', ''): 1.60,
    ('Sun', 'June solstice', ''): 1.66,
    ('Sun', 'September equinox', ''): 1.62,
    ('Sun', 'December solstice', ''): 1.56,
    ('Mercury', 'inferior conjunction', ''): 0.06,
    ('Mercury', 'superior conjunction', ''): 0.07,
    ('Mercury', 'greatest elongation east', ''): 0.07,
    ('Mercury', 'greatest elongation west', ''): 0.07,
    ('Mercury', 'stationary retrograde', ''): 0.07,
    ('Mercury', 'stationary direct', ''): 0.07,
    ('Venus', 'inferior conjunction', ''): 0.07,
    ('Venus', 'superior conjunction', ''): 0.09,
    ('Venus', 'greatest elongation east', ''): 0.13,
    ('Venus', 'greatest elongation west', ''): 0.14,
    ('Venus', 'stationary retrograde', ''): 0.10,
    ('Venus', 'stationary direct', ''): 0.10,
    ('Mars', 'conjunction', ''): 0.11,
    ('Mars', 'opposition', ''): 0.16,
    ('Mars', 'eastern quadrature', ''): 0.22,
    ('Mars', 'western quadrature', ''): 0.14,
    ('Mars', 'stationary retrograde', ''): 0.23,
    ('Mars', 'stationary direct', ''): 0.19,
    ('Jupiter', 'conjunction', ''): 0.42,
    ('Jupiter', 'opposition', ''): 0.44,
    ('Jupiter', 'eastern quadrature', ''): 0.43,
    ('Jupiter', 'western quadrature', ''): 0.44,
    ('Jupiter', 'stationary retrograde', ''): 0.51,
    ('Jupiter', 'stationary direct', ''): 0.45,
    ('Saturn', 'conjunction', ''): 0.95,
    ('Saturn', 'opposition', ''): 0.87,
    ('Saturn', 'eastern quadrature', ''): 0.91,
    ('Saturn', 'western quadrature', ''): 0.89,
    ('Saturn', 'stationary retrograde', ''): 0.87,
    ('Saturn', 'stationary direct', ''): 0.87,
    ('Mercury', 'conjunction', 'Venus'): 0.16,
    ('Mercury', 'conjunction', 'Mars'): 0.16,
    ('Mercury', 'conjunction', 'Jupiter'): 0.62,
    ('Mercury', 'conjunction', 'Saturn'): 1.10,
    ('Venus', 'conjunction', 'Mars'): 0.14,
    ('Venus', 'conjunction', 'Jupiter'): 0.55,
    ('Venus', 'conjunction', 'Saturn'): 1.80,
    ('Mars', 'conjunction', 'Jupiter'): 0.81,
    ('Mars', 'conjunction', 'Saturn'): 1.87,
    ('Jupiter', 'conjunction', 'Saturn'): 21.63,
}

STEP = 1.0          # days between samples
TOLERANCE = 1e-5    # days, the width a root's bracket is narrowed to
RATE_SPAN = 0.01    # days either side for a rate of change
GRAZE = math.radians(1.0)


def half_turn(a):
    a = math.fmod(a, 2 * math.pi)
    if a > math.pi:
        a -= 2 * math.pi
    if a <= -math.pi:
        a += 2 * math.pi
    return a


class Sky:
    """Apparent geocentric longitudes (ecliptic and equinox of date), radians."""

    def __init__(self):
        self.bodies = {name: getattr(ephem, name)() for name in BODIES}

    def longitude(self, name, jd):
        d = ephem.Date(jd - DUBLIN_EPOCH_JD)
        body = self.bodies[name]
        body.compute(d)
        return float(ephem.Ecliptic(ephem.Equatorial(body.g_ra, body.g_dec, epoch=d),
                                    epoch=d).lon)

    def distance(self, name, jd):
        body = self.bodies[name]
        body.compute(ephem.Date(jd - DUBLIN_EPOCH_JD))
        return body.earth_distance

    def elongation(self, name, jd):
        return half_turn(self.longitude(name, jd) - self.longitude("Sun", jd))


def root(f, a, b):
    fa = f(a)
    fb = f(b)
    if (fa < 0) == (fb < 0):
        return None
    while b - a > TOLERANCE:
        c = 0.5 * (a + b)
        fc = f(c)
        if (fc < 0) == (fa < 0):
            a, fa = c, fc
        else:
            b, fb = c, fc
    return 0.5 * (a + b)


def crosses(u, v):
    return (u < 0) != (v < 0) and abs(u - v) < math.pi


def sky_events(first, last):
    """The sky's events (jd, body, event, with) in first <= jd < last."""
    sky = Sky()
    found = []

    def add(jd, body, kind, with_=""):
        if jd is not None and first <= jd < last:
            found.append((jd, body, kind, with_))

    def sample(jd):
        lon = {name: sky.longitude(name, jd) for name in BODIES}
        elong = {name: half_turn(lon[name] - lon["Sun"]) for name in PLANETS}
        return jd, lon, elong

    def crossing(f, a, b, u, v, body, kind, with_=""):
        if not crosses(u, v):
            return
        jd = root(f, a, b)
        if jd is None:
            return
        if kind == "conjunction" and body in INNER and not with_:
            kind = ("inferior conjunction" if sky.distance(body, jd) < sky.distance("Sun", jd)
                    else "superior conjunction")
        add(jd, body, kind, with_)

    def rate_of(f):
        return lambda t: half_turn(f(t + RATE_SPAN) - f(t - RATE_SPAN))

    base = math.floor(first - 0.5) + 0.5
    s0, s1 = sample(base - STEP), sample(base)
    k = 1
    while True:
        s2 = sample(base + k * STEP)
        a, b = s1, s2
        for q, kind in enumerate(KIND_ORDER[:4]):
            target = q * math.pi / 2
            crossing(lambda t, target=target: half_turn(sky.longitude("Sun", t) - target),
                     a[0], b[0], half_turn(a[1]["Sun"] - target), half_turn(b[1]["Sun"] - target),
                     "Sun", kind)
        for body in PLANETS:
            targets = [(0.0, "conjunction")]
            if body not in INNER:
                targets += [(math.pi, "opposition"), (math.pi / 2, "eastern quadrature"),
                            (-math.pi / 2, "western quadrature")]
            for target, kind in targets:
                crossing(lambda t, body=body, target=target:
                         half_turn(sky.elongation(body, t) - target),
                         a[0], b[0], half_turn(a[2][body] - target),
                         half_turn(b[2][body] - target), body, kind)
        pairs = [(p, r) for i, p in enumerate(PLANETS) for r in PLANETS[i + 1:]]
        for p, r in pairs:
            crossing(lambda t, p=p, r=r: half_turn(sky.longitude(p, t) - sky.longitude(r, t)),
                     a[0], b[0], half_turn(a[1][p] - a[1][r]), half_turn(b[1][p] - b[1][r]),
                     p, "conjunction", r)
        # Turning points about s1.
        for body in PLANETS:
            before = half_turn(s1[1][body] - s0[1][body])
            after = half_turn(s2[1][body] - s1[1][body])
            if (before > 0) != (after > 0):
                jd = root(rate_of(lambda t, body=body: sky.longitude(body, t)), s0[0], s2[0])
                add(jd, body, "stationary retrograde" if before > 0 else "stationary direct")
            if body in INNER:
                opening = half_turn(s1[2][body] - s0[2][body])
                closing = half_turn(s2[2][body] - s1[2][body])
                if (opening > 0) != (closing > 0):
                    jd = root(rate_of(lambda t, body=body: sky.elongation(body, t)), s0[0], s2[0])
                    if jd is not None:
                        e = sky.elongation(body, jd)
                        if opening > 0 and e > 0:
                            add(jd, body, "greatest elongation east")
                        if opening <= 0 and e < 0:
                            add(jd, body, "greatest elongation west")
        for p, r in pairs:
            fa, fb, fc = (half_turn(s[1][p] - s[1][r]) for s in (s0, s1, s2))
            if (fa < 0) != (fb < 0) or (fb < 0) != (fc < 0):
                continue
            if not (abs(fb) < abs(fa) and abs(fb) <= abs(fc) and abs(fb) < GRAZE):
                continue
            f = lambda t, p=p, r=r: half_turn(sky.longitude(p, t) - sky.longitude(r, t))
            turn = root(rate_of(f), s0[0], s2[0])
            if turn is None:
                continue
            ft = f(turn)
            if (ft < 0) == (fb < 0):
                continue
            crossing(f, s0[0], turn, fa, ft, p, "conjunction", r)
            crossing(f, turn, s2[0], ft, fc, p, "conjunction", r)
        if s1[0] >= last:
            break
        s0, s1 = s1, s2
        k += 1
    return found


def sky_events_parallel(first, last):
    """sky_events over first..last in pieces of about ten years at once."""
    pieces = []
    a = first
    while a < last:
        b = min(a + 3652.5, last)
        pieces.append((a, b))
        a = b
    events = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 4)) as pool:
        for part in pool.map(sky_events, *zip(*pieces)):
            events += part
    return sorted(events)


def table_events(binary, first_date, last_date):
    out = subprocess.run([binary, "--events", first_date, last_date], capture_output=True,
                         text=True, check=True).stdout
    events = []
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        events.append((float(f[2]), f[3], f[4], f[5]))
    return events


def jd_of(date):
    y, m, d = (int(x) for x in date.split("-"))
    if m < 3:
        y, m = y - 1, m + 12
    a = y // 100
    return int(365.25 * (y + 4716)) + int(30.6001 * (m + 1)) + d + 2 - a + a // 4 - 1524.5


def pair_up(table, sky, first, last):
    """Per (body, event, with): the differences table minus sky, days, of the
    events in first..last, with the table's events that have no partner and
    the sky's."""
    by_key = {}
    for jd, body, kind, with_ in sky:
        by_key.setdefault((body, kind, with_), []).append(jd)
    result = {}
    used = set()
    for jd, body, kind, with_ in table:
        key = (body, kind, with_)
        entry = result.setdefault(key, {"diffs": [], "table_only": [], "sky_only": []})
        candidates = [s for s in by_key.get(key, []) if abs(s - jd) <= PAIRING_DAYS]
        partner = min(candidates, key=lambda s: abs(s - jd)) if candidates else None
        inside = first <= (jd if partner is None else partner) < last
        if partner is None or (key, partner) in used:
            if first <= jd < last:
                entry["table_only"].append(jd)
            continue
        used.add((key, partner))
        if inside:
            entry["diffs"].append((jd - partner, partner))
    for jd, body, kind, with_ in sky:
        key = (body, kind, with_)
        if (key, jd) not in used and first <= jd < last:
            result.setdefault(key, {"diffs": [], "table_only": [], "sky_only": []})
            result[key]["sky_only"].append(jd)
    return result


def measure(binary, ranges):
    """pair_up over the given (first date, last date) ranges, merged."""
    merged = {}
    for first_date, last_date in ranges:
        first, last = jd_of(first_date), jd_of(last_date)
        table = table_events(binary, accuracy.calendar_date(first - MARGIN_DAYS),
                             accuracy.calendar_date(last + MARGIN_DAYS))
        sky = sky_events_parallel(first - MARGIN_DAYS, last + MARGIN_DAYS)
        for key, entry in pair_up(table, sky, first, last).items():
            into = merged.setdefault(key, {"diffs": [], "table_only": [], "sky_only": []})
            for part in into:
                into[part] += entry[part]
    return merged


def sort_key(key):
    body, kind, with_ = key
    return (0 if not with_ else 1, BODIES.index(body), KIND_ORDER.index(kind),
            BODIES.index(with_) if with_ else 0)


def summary(entry):
    diffs = entry["diffs"]
    if not diffs:
        return None
    sizes = sorted(abs(d) for d, _ in diffs)
    worst = max(diffs, key=lambda x: abs(x[0]))
    return {
        "count": len(diffs),
        "mean": statistics.fmean(d for d, _ in diffs),
        "median": statistics.median(sizes),
        "largest": abs(worst[0]),
        "on": worst[1],
    }


def label(key):
    body, kind, with_ = key
    return ("%s and %s" % (body, with_), kind) if with_ else (body, kind)


def moment(jd):
    """The date and hour of jd, as 2020-12-22 at 10.3 h."""
    return "%s at %.1f h" % (accuracy.calendar_date(jd), (jd + 0.5 - math.floor(jd + 0.5)) * 24.0)


def write_report(stats):
    js_table, js_sky = 0.0, 0.0
    for d, sky_jd in stats[("Jupiter", "conjunction", "Saturn")]["diffs"]:
        if accuracy.calendar_date(sky_jd).startswith("2020-12"):
            js_table, js_sky = sky_jd + d, sky_jd
    lines = [
        BEGIN_MARK,
        "## Events against the sky",
        "",
        "The events table (`kosmora --events`) is made from the engine's own",
        "geometric longitudes on the fixed J2000.0 ecliptic and equinox, so that",
        "its dates are the dates the animations show. `tools/event_accuracy.py`",
        "finds the same events, by the same definitions, in PyEphem %s's" % ephem.__version__,
        "apparent positions on the ecliptic and equinox of date -- the sky as an",
        "almanac gives it -- pairs each event of the table with the sky's event",
        "of the same body and kind nearest in time, and measures the difference,",
        "table minus sky, in days. The program's time is read as Universal Time.",
        "",
        "%s to %s. Days: the median and the largest size of the difference, and"
        % RANGE,
        "the mean with its sign (+: the table's date is later than the sky's).",
        "",
        "| Body | Event | Events | Median | Largest | Mean | Largest on (sky) |",
        "|---|---|---:|---:|---:|---:|---|",
    ]
    unpaired = []
    for key in sorted(stats, key=sort_key):
        entry = stats[key]
        s = summary(entry)
        body, kind = label(key)
        if s:
            lines.append("| %s | %s | %d | %.2f | %.2f | %+.2f | %s |" %
                         (body, kind, s["count"], s["median"], s["largest"], s["mean"],
                          accuracy.calendar_date(s["on"])))
        for jd in entry["table_only"]:
            unpaired.append("- %s: %s %s in the table only" %
                            (accuracy.calendar_date(jd), body, kind))
        for jd in entry["sky_only"]:
            unpaired.append("- %s: %s %s in the sky only" %
                            (accuracy.calendar_date(jd), body, kind))
    lines += [
        "",
        "Why they differ:",
        "",
        "- The Sun's events: the engine measures longitude from the fixed",
        "  equinox of J2000.0, the sky from the equinox of date, which moves",
        "  50 seconds of arc a year (precession). An equinox or solstice of the",
        "  table therefore comes about 20 minutes later than the sky's for every",
        "  year before 2000 and earlier for every year after: about 1.4 days at",
        "  1900 and at 2100.",
        "- The planets' events: the errors of the engine's positions (the tables",
        "  above: a minute of arc for the inner planets, tens for Jupiter and",
        "  Saturn) divided by how fast the quantity that defines the event",
        "  changes. Two planets whose longitudes close in slowly move by most:",
        "  Jupiter and Saturn met in longitude %s in the sky, %s in the" % (
            moment(js_sky), moment(js_table)),
        "  table, %.1f day later (their conjunction in right ascension, which" % (
            js_table - js_sky),
        "  some almanacs give, came at 13.5 h on the 21st); and in 1980-81 the",
        "  table's second and third meetings of their triple conjunction are",
        "  weeks from the sky's.",
        "- Light time and aberration, which the sky includes and the engine",
        "  leaves out, shift the planets' events by minutes to hours.",
        "",
    ]
    if unpaired:
        lines += ["Events with no partner within %d days (a meeting of two planets" %
                  PAIRING_DAYS,
                  "that comes within a fraction of a degree on one side and not on the",
                  "other):", ""] + unpaired + [""]
    lines += [
        "Remake this section with:",
        "",
        "    /usr/bin/python3 tools/event_accuracy.py build/plain/kosmora",
        "",
        "The test `cli.event_accuracy` runs `tools/event_accuracy.py --check` on",
        "the years %s and holds every kind of event below" %
        ", ".join(str(y) for y in CHECK_YEARS),
        "a bound a little above its largest difference here.",
        END_MARK,
    ]
    text = open(REPORT).read() if os.path.exists(REPORT) else ""
    section = "\n".join(lines) + "\n"
    if BEGIN_MARK in text and END_MARK in text:
        head, rest = text.split(BEGIN_MARK, 1)
        tail = rest.split(END_MARK, 1)[1].lstrip("\n")
        text = head + section + ("\n" + tail if tail else "")
    else:
        text = text.rstrip("\n") + "\n\n" + section
    with open(REPORT, "w") as f:
        f.write(text)


def bounds_text(stats):
    """The BOUNDS of --check from a measurement of the whole range."""
    out = []
    for key in sorted(stats, key=sort_key):
        s = summary(stats[key])
        if s:
            bound = math.ceil((s["largest"] * 1.1 + 0.05) * 100) / 100
            out.append("    %r: %.2f," % (key, bound))
    return "BOUNDS = {\n" + "\n".join(out) + "\n}"


def check(stats):
    failed = False
    for key in sorted(stats, key=sort_key):
        entry = stats[key]
        s = summary(entry)
        body, kind = label(key)
        bound = BOUNDS.get(key)
        if s:
            ok = bound is not None and s["largest"] <= bound
            failed |= not ok
            print("%-18s %-26s %3d events median %.3f d largest %.3f d bound %s %s" %
                  (body, kind, s["count"], s["median"], s["largest"],
                   "%.2f" % bound if bound is not None else "none", "ok" if ok else "TOO LARGE"))
        for part in ("table_only", "sky_only"):
            for jd in entry[part]:
                failed = True
                print("%s %s %s: no partner (%s)" % (accuracy.calendar_date(jd), body, kind, part))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="measure the sample years and hold each kind below its bound")
    parser.add_argument("--bounds", action="store_true",
                        help="print BOUNDS for this script from the whole range")
    parser.add_argument("kosmora", help="path of the kosmora binary")
    args = parser.parse_args()
    started = datetime.datetime.now()
    if args.check:
        stats = measure(args.kosmora, [("%04d-01-01" % y, "%04d-01-01" % (y + 1))
                                       for y in CHECK_YEARS])
        status = check(stats)
        print("%.1f s" % (datetime.datetime.now() - started).total_seconds())
        return status
    stats = measure(args.kosmora, [RANGE])
    if args.bounds:
        print(bounds_text(stats))
        return 0
    write_report(stats)
    for key in sorted(stats, key=sort_key):
        s = summary(stats[key])
        if s:
            print("%-18s %-26s %4d median %.3f largest %.3f mean %+.3f" %
                  (label(key) + (s["count"], s["median"], s["largest"], s["mean"])))
    print("wrote %s in %.1f s" % (REPORT, (datetime.datetime.now() - started).total_seconds()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
