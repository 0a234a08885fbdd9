#!/usr/bin/python3
"""Measures the astronomy engine against an independent ephemeris and writes
docs/accuracy.md.

The engine's geocentric ecliptic longitude and latitude of the Sun and the
planets Mercury to Saturn, as printed by `kosmora --positions JD`, are
compared with PyEphem (libastro's VSOP87 theory):

    1900 to 2100, every 10 days
    1000 to 3000, every 50 days

Both sides are geometric positions on the J2000.0 ecliptic and equinox at
the same instant of Terrestrial Time:

  * The engine's Julian Day is taken as TT, the time argument of its mean
    elements. PyEphem dates are UT and PyEphem adds its own Delta T, so the
    script hands it UT = TT - Delta T.
  * PyEphem's astrometric positions include light time (the planet where it
    was when the light left it). The script removes it: the planet's
    heliocentric vector at t is PyEphem's astrometric vector plus the
    Earth's, both taken at t + tau (tau the light time at t, refined once),
    and the geocentric vector is that minus the Earth's vector at t.

Usage:
    tools/accuracy.py KOSMORA           measure and write docs/accuracy.md
    tools/accuracy.py --check KOSMORA   measure every 4th date of the same grids
                                        and hold each body below BOUNDS;
                                        exit status 1 if one is exceeded

Runs under Debian's /usr/bin/python3 with the python3-ephem package.
"""

import argparse
import concurrent.futures
import datetime
import functools
import math
import os
import subprocess
import sys

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(HERE)
REPORT = os.path.join(SOURCE_DIR, "docs", "accuracy.md")

BODIES = ["Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn"]

# (label, first Julian Day, step in days, last Julian Day)
RANGES = [
    ("1900-2100", 2415020.5, 10.0, 2488069.5),  # 1900-01-01 .. 2100-01-01, 0 h
    ("1000-3000", 2086307.5, 50.0, 2816787.5),  # 1000-01-01 .. 3000-01-01, 0 h
]

# The largest errors allowed by --check, arcminutes: (longitude, latitude)
# by range and body, a little above the largest errors measured over the
# full grids (docs/accuracy.md). A wrong sign or axis in the engine gives
# errors of degrees.
BOUNDS = {
    "1900-2100": {
        "Sun": (0.7, 0.03),
        "Mercury": (1.2, 0.07),
        "Venus": (2.0, 0.2),
        "Mars": (7.0, 0.45),
        "Jupiter": (25.0, 0.6),
        "Saturn": (55.0, 2.5),
    },
    "1000-3000": {
        "Sun": (0.7, 0.03),
        "Mercury": (1.0, 0.07),
        "Venus": (2.0, 0.21),
        "Mars": (9.0, 0.5),
        "Jupiter": (39.0, 1.0),
        "Saturn": (92.0, 4.2),
    },
}

LIGHT_DAYS_PER_AU = 499.004784 / 86400.0
DUBLIN_EPOCH_JD = 2415020.0  # PyEphem's day 0: 1899 December 31, 12 h
# Where docs/accuracy.md's section on the events table begins.
EVENTS_MARK = "<!-- events: made by tools/event_accuracy.py -->"


def engine_positions(binary, jd):
    """Geocentric (longitude, latitude) in degrees by body, from the program."""
    out = subprocess.run([binary, "--positions", "%.6f" % jd], capture_output=True, text=True,
                         check=True).stdout
    lines = out.splitlines()
    result = {}
    for line in lines[1:]:
        fields = line.split("\t")
        result[fields[0]] = (float(fields[4]), float(fields[5]))
    return result


def ut_for_tt(tt_jd):
    """PyEphem date (UT) of the instant tt_jd in Terrestrial Time."""
    ut = tt_jd - DUBLIN_EPOCH_JD
    for _ in range(3):
        ut = tt_jd - DUBLIN_EPOCH_JD - ephem.delta_t(ephem.Date(ut)) / 86400.0
    return ut


def astrometric_vector(body, ut):
    """Astrometric geocentric vector of body on the J2000 ecliptic, AU."""
    body.compute(ephem.Date(ut), epoch=ephem.J2000)
    ecl = ephem.Ecliptic(body, epoch=ephem.J2000)
    r = body.earth_distance
    return (r * math.cos(ecl.lat) * math.cos(ecl.lon), r * math.cos(ecl.lat) * math.sin(ecl.lon),
            r * math.sin(ecl.lat))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def norm(a):
    return math.sqrt(sum(x * x for x in a))


def reference_positions(tt_jd):
    """Geometric geocentric (longitude, latitude) in degrees by body."""
    sun = ephem.Sun()
    ut = ut_for_tt(tt_jd)
    earth_at_t = tuple(-x for x in astrometric_vector(sun, ut))
    result = {}
    for name in BODIES:
        if name == "Sun":
            geo = tuple(-x for x in earth_at_t)
        else:
            body = getattr(ephem, name)()
            tau = norm(astrometric_vector(body, ut)) * LIGHT_DAYS_PER_AU
            for _ in range(2):
                later = ut + tau
                seen = astrometric_vector(body, later)
                earth_later = tuple(-x for x in astrometric_vector(sun, later))
                planet = add(seen, earth_later)  # heliocentric, at later - tau(later)
                tau = norm(seen) * LIGHT_DAYS_PER_AU
            geo = sub(planet, earth_at_t)
        lon = math.degrees(math.atan2(geo[1], geo[0])) % 360.0
        lat = math.degrees(math.atan2(geo[2], math.hypot(geo[0], geo[1])))
        result[name] = (lon, lat)
    return result


def grid(first, step, last, every):
    jds = []
    k = 0
    while first + k * step <= last:
        if k % every == 0:
            jds.append(first + k * step)
        k += 1
    return jds


def calendar_date(jd):
    """ISO date of a Julian Day at 0 h (Gregorian from 1582 October 15)."""
    z = int(jd + 0.5)
    a = z
    if z >= 2299161:
        alpha = int((z - 1867216.25) / 36524.25)
        a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return "%04d-%02d-%02d" % (year, month, day)


def compare(binary, jd):
    """Engine minus reference at jd, by body: (longitude, latitude) in arcminutes."""
    got = engine_positions(binary, jd)
    want = reference_positions(jd)
    result = {}
    for name in BODIES:
        dlon = (got[name][0] - want[name][0] + 180.0) % 360.0 - 180.0
        dlat = got[name][1] - want[name][1]
        result[name] = (dlon * 60.0, dlat * 60.0)
    return result


def measure(binary, every):
    """Per range and body: largest and RMS errors in arcminutes, with dates."""
    stats = {}
    workers = os.cpu_count() or 4
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        for label, first, step, last in RANGES:
            jds = grid(first, step, last, every)
            errors = list(pool.map(functools.partial(compare, binary), jds, chunksize=16))
            stats[label] = {"_count": len(jds)}
            for name in BODIES:
                entry = {}
                for k, coord in enumerate(("lon", "lat")):
                    values = [(abs(e[name][k]), jd) for jd, e in zip(jds, errors)]
                    worst = max(values)
                    rms = math.sqrt(sum(v[0] * v[0] for v in values) / len(values))
                    entry[coord] = (worst[0], rms, worst[1])
                stats[label][name] = entry
    return stats


def write_report(stats):
    version = ephem.__version__
    lines = [
        "# Accuracy of the astronomy engine",
        "",
        "The engine places the Sun and the planets from mean orbital elements",
        "(Meeus, *Astronomical Algorithms*, table 31.B, referred to the J2000.0",
        "ecliptic and equinox), each planet on a fixed Kepler ellipse whose",
        "elements drift slowly with time. The planets' mutual disturbances are",
        "left out, so the positions carry errors of about a minute of arc for",
        "the Sun, Mercury and Venus, a few for Mars, and tens for Jupiter and",
        "Saturn, whose mutual disturbance (the great inequality) the mean",
        "elements do not follow. That is well below what the drawings can",
        "show: across a 640-dot screen one dot spans more than half a degree",
        "of a full circle.",
        "",
        "This file (but for its last section, on the events table, made by",
        "`tools/event_accuracy.py`) is made by `tools/accuracy.py`, which compares the",
        "geocentric ecliptic longitude and latitude printed by",
        "`kosmora --positions JD` with PyEphem %s, an independent" % version,
        "ephemeris built on the VSOP87 planetary theory. The test `cli.accuracy`",
        "(every 4th date of the same grids) holds every body below a bound a",
        "little above the largest errors below, so that a wrong sign or axis",
        "anywhere in the engine, which gives errors of degrees, fails it.",
        "",
        "## Errors, arcminutes",
        "",
    ]
    for label, first, step, last in RANGES:
        lines.append("%s: every %d days from %s to %s, %d dates." %
                     (label, step, calendar_date(first), calendar_date(last),
                      stats[label]["_count"]))
        lines.append("")
        lines.append("| Body | Longitude, largest | Longitude, RMS | Latitude, largest "
                     "| Latitude, RMS | Largest longitude error on |")
        lines.append("|---|---:|---:|---:|---:|---|")
        for name in BODIES:
            s = stats[label][name]
            lines.append("| %s | %.2f | %.2f | %.2f | %.2f | %s |" %
                         (name, s["lon"][0], s["lon"][1], s["lat"][0], s["lat"][1],
                          calendar_date(s["lon"][2])))
        lines.append("")
    lines += [
        "The Earth has no geocentric position; its orbit is measured through the",
        "Sun's, which is the Earth's heliocentric position seen from the other",
        "end.",
        "",
        "## What the comparison includes and leaves out",
        "",
        "- Both sides are geometric positions: where the body is at the instant,",
        "  not where it is seen. PyEphem's astrometric positions include light",
        "  time; the script takes it out by reading the planet's heliocentric",
        "  place at the later instant t + tau, when its light of instant t",
        "  would arrive. Light time, which the engine leaves out by design,",
        "  would add up to 0.7 minute of arc for Mercury, 0.4 for Venus, 0.3",
        "  for Mars, 0.16 for Jupiter and 0.12 for Saturn (PyEphem's Sun has",
        "  none). Aberration (20 seconds of arc) and nutation are left out on",
        "  both sides.",
        "- Both sides are on the fixed J2000.0 ecliptic and equinox: PyEphem's",
        "  astrometric J2000 right ascension and declination are turned to",
        "  ecliptic coordinates with the J2000 obliquity. No precession enters.",
        "- Time scale: the engine's Julian Day is taken as Terrestrial Time,",
        "  the time argument of the mean elements. PyEphem dates are Universal",
        "  Time, to which PyEphem adds its own Delta T; the script hands it",
        "  UT = TT - Delta T, so both compute the same instant. The program",
        "  itself uses the civil date as that time argument; the difference,",
        "  Delta T, is about a minute today and grows to about half an hour at",
        "  1000 and over an hour at 3000 (PyEphem's extrapolation). It is a",
        "  shift in time, not an error of the positions, and is not measured",
        "  here; at the fastest geocentric motion (Mercury, about 2 degrees a",
        "  day) half an hour is some 2.5 minutes of arc.",
        "- The engine's values are read as printed, to 0.0001 degree",
        "  (0.006 minute of arc).",
        "- PyEphem's VSOP87 is a truncated series; its own errors, of the order",
        "  of seconds of arc, are far below the errors measured here.",
        "",
        "Remake this file with:",
        "",
        "    /usr/bin/python3 tools/accuracy.py build/plain/kosmora",
        "",
    ]
    # The last section, on the events table, is tools/event_accuracy.py's:
    # kept as it is.
    kept = ""
    if os.path.exists(REPORT):
        with open(REPORT) as f:
            old = f.read()
        if EVENTS_MARK in old:
            kept = "\n" + old[old.index(EVENTS_MARK):]
    with open(REPORT, "w") as f:
        f.write("\n".join(lines) + kept)


def check(stats):
    failed = False
    for label, _, _, _ in RANGES:
        for name in BODIES:
            s = stats[label][name]
            for coord, bound in zip(("lon", "lat"), BOUNDS[label][name]):
                worst, rms, jd = s[coord]
                verdict = "ok" if worst <= bound else "TOO LARGE"
                if worst > bound:
                    failed = True
                print("%s %-8s %s largest %8.3f' (JD %.1f) rms %8.3f' bound %6.2f' %s" %
                      (label, name, coord, worst, jd, rms, bound, verdict))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="measure a sample and hold each body below its bound")
    parser.add_argument("--every", type=int, default=4, metavar="N",
                        help="with --check: every Nth date of the grid (default 4)")
    parser.add_argument("kosmora", help="path of the kosmora binary")
    args = parser.parse_args()
    started = datetime.datetime.now()
    stats = measure(args.kosmora, max(1, args.every) if args.check else 1)
    if args.check:
        status = check(stats)
        print("%.1f s" % (datetime.datetime.now() - started).total_seconds())
        return status
    write_report(stats)
    for label, _, _, _ in RANGES:
        for name in BODIES:
            s = stats[label][name]
            print("%s %-8s lon %.3f' rms %.3f'  lat %.3f' rms %.3f'" %
                  (label, name, s["lon"][0], s["lon"][1], s["lat"][0], s["lat"][1]))
    print("wrote %s in %.1f s" % (REPORT, (datetime.datetime.now() - started).total_seconds()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
