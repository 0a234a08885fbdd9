#!/usr/bin/python3
"""Recomputes the dates and figures that the help file (data/help.txt), the
teacher's guide (docs/teachers-guide.md) and the pupils' handouts
(docs/handouts/*.md) quote, and fails when a quoted figure disagrees with
the program or with an independent ephemeris.

Each claim below holds the words as they stand in the text (matched with
the line breaks and the help file's control column taken out, so a claim
whose words were changed no longer matches and fails too), what to compute,
the value quoted and how far each source may stray from it. Two sources are
asked:

  * the program itself, `kosmora --positions FROM TO` (mean orbital elements);
  * PyEphem (VSOP87), geometric positions on the J2000 ecliptic, taken from
    tools/accuracy.py.

Events are found from daily positions at 0 h and refined by interpolation:
greatest elongations, conjunctions and oppositions, stationary points and
retrograde stretches, the Sun's arrival at a longitude, the conjunctions of
Jupiter and Saturn, the least distance from the Earth.

Usage:
    tools/figures.py KOSMORA           check every claim; exit status 1 if
                                       one fails
    tools/figures.py --show KOSMORA    print every computed figure as well
    tools/figures.py --survey KOSMORA  the slow checks, over many years: the
                                       Jupiter-Saturn conjunctions of
                                       1900-2100 from both sources, and
                                       Mars's retrograde stretches 1960-2040

Runs under Debian's /usr/bin/python3 with the python3-ephem package.
"""

import argparse
import concurrent.futures
import functools
import math
import os
import re
import subprocess
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accuracy  # noqa: E402  (the reference positions and the calendar)

SOURCE_DIR = accuracy.SOURCE_DIR
HELP = os.path.join(SOURCE_DIR, "data", "help.txt")
GUIDE = os.path.join(SOURCE_DIR, "docs", "teachers-guide.md")
HANDOUTS = os.path.join(SOURCE_DIR, "docs", "handouts")


def jd_of(iso):
    """Julian Day at 0 h of an ISO date (Gregorian)."""
    return ephem.julian_date(ephem.Date(iso.replace("-", "/")))


def date_of(jd):
    return accuracy.calendar_date(math.floor(jd - 0.5) + 0.5)


# --- the two sources: per Julian Day and body, (longitude, latitude,
# distance from the Earth, angle east of the Sun, distance from the Sun),
# degrees and AU.

def engine_days(binary, jds):
    """The program's days jds (whole days apart, in order), from one run of
    `kosmora --positions FROM TO` over their span."""
    first = jds[0]
    span = round(jds[-1] - first) + 1
    out = subprocess.run([binary, "--positions", "%.6f" % first, "%.6f" % (first + span)],
                         capture_output=True, text=True, check=True).stdout
    days = [{} for _ in range(span)]
    for line in out.splitlines()[1:]:
        f = line.split("\t")
        sun_distance = math.sqrt(sum(float(x) ** 2 for x in f[2:5]))
        days[round(float(f[0]) - first)][f[1]] = (float(f[5]), float(f[6]), float(f[7]),
                                                 float(f[8]), sun_distance)
    return [days[round(jd - first)] for jd in jds]


def reference_day(jd):
    sun = ephem.Sun()
    ut = accuracy.ut_for_tt(jd)
    earth = tuple(-x for x in accuracy.astrometric_vector(sun, ut))
    result = {}
    sun_distance = {}
    for name in accuracy.BODIES:
        if name == "Sun":
            geo = tuple(-x for x in earth)
            sun_distance[name] = 0.0
        else:
            body = getattr(ephem, name)()
            tau = accuracy.norm(accuracy.astrometric_vector(body, ut)) * accuracy.LIGHT_DAYS_PER_AU
            for _ in range(2):
                later = ut + tau
                seen = accuracy.astrometric_vector(body, later)
                earth_later = tuple(-x for x in accuracy.astrometric_vector(sun, later))
                planet = accuracy.add(seen, earth_later)
                tau = accuracy.norm(seen) * accuracy.LIGHT_DAYS_PER_AU
            geo = accuracy.sub(planet, earth)
            sun_distance[name] = accuracy.norm(planet)
        lon = math.degrees(math.atan2(geo[1], geo[0])) % 360.0
        lat = math.degrees(math.atan2(geo[2], math.hypot(geo[0], geo[1])))
        result[name] = (lon, lat, accuracy.norm(geo), 0.0)
    sun_lon = result["Sun"][0]
    for name in result:
        lon, lat, dist, _ = result[name]
        result[name] = (lon, lat, dist, (lon - sun_lon) % 360.0 if name != "Sun" else 0.0,
                        sun_distance[name])
    return result


class Source:
    """Daily positions from one source, cached: fetch(jds) gives the days
    jds not held yet, in their order."""

    def __init__(self, name, fetch):
        self.name = name
        self.fetch = fetch
        self.cache = {}

    def days(self, first, count):
        jds = [first + k for k in range(count)]
        missing = [jd for jd in jds if jd not in self.cache]
        if missing:
            for jd, value in zip(missing, self.fetch(missing)):
                self.cache[jd] = value
        return [(jd, self.cache[jd]) for jd in jds]


def engine_source(binary):
    return Source("kosmora", functools.partial(engine_days, binary))


def reference_source(pool):
    """PyEphem's days, computed in parallel."""
    return Source("PyEphem", lambda jds: pool.map(reference_day, jds, chunksize=8))


def signed(angle):
    return (angle + 180.0) % 360.0 - 180.0


def unwrap(values):
    out = [values[0]]
    for v in values[1:]:
        out.append(out[-1] + signed(v - out[-1]))
    return out


def extremes(jds, values):
    """Local maxima and minima of a daily series, refined by a parabola:
    (jd, value, +1 for a maximum or -1 for a minimum)."""
    found = []
    for k in range(1, len(values) - 1):
        a, b, c = values[k - 1], values[k], values[k + 1]
        if (b > a and b >= c) or (b < a and b <= c):
            den = a - 2 * b + c
            shift = 0.5 * (a - c) / den if den else 0.0
            found.append((jds[k] + shift, b - 0.25 * (a - c) * shift, 1 if b > a else -1))
    return found


def crossings(jds, values, level):
    """Where a series crosses level, by linear interpolation."""
    found = []
    for k in range(len(values) - 1):
        a, b = values[k] - level, values[k + 1] - level
        if a == 0 or a * b < 0:
            found.append(jds[k] + a / (a - b))
    return found


def series(source, body, first, count, column):
    rows = source.days(first, count)
    return [jd for jd, _ in rows], [day[body][column] for _, day in rows]


# --- what a claim can ask for: each returns a number.

def greatest_elongation(source, body, first, count, side):
    jds, east = series(source, body, first, count, 3)
    east = [signed(v) for v in east]
    hits = [(jd, v) for jd, v, kind in extremes(jds, east) if kind == side and v * side > 5]
    if len(hits) != 1:
        raise ValueError("%d greatest elongations found" % len(hits))
    return hits[0]


def conjunction(source, body, first, count, which):
    """which: 'inferior', 'superior' or 'opposition' (east of the Sun = 0 or 180)."""
    jds, east = series(source, body, first, count, 3)
    _, dist = series(source, body, first, count, 2)
    level = 180.0 if which == "opposition" else 0.0
    values = [signed(v - level) for v in east]
    hits = []
    for jd in crossings(jds, values, 0.0):
        k = int(jd - first)
        if abs(values[k]) > 90 or abs(values[min(k + 1, count - 1)]) > 90:
            continue  # the jump from +180 to -180, not a crossing
        near = dist[k] < 1.0
        if which == "inferior" and not near or which == "superior" and near:
            continue
        hits.append(jd)
    if len(hits) != 1:
        raise ValueError("%d %s conjunctions found" % (len(hits), which))
    return hits[0]


def stations(source, body, first, count):
    jds, lon = series(source, body, first, count, 0)
    lon = unwrap(lon)
    return [(jd, v, kind) for jd, v, kind in extremes(jds, lon)]


def retrograde(source, body, first, count):
    """(first station, second station, days, degrees) of the one retrograde
    stretch in the window."""
    found = stations(source, body, first, count)
    if len(found) != 2 or found[0][2] != 1:
        raise ValueError("%d stationary points found" % len(found))
    (t1, l1, _), (t2, l2, _) = found
    return t1, t2, t2 - t1, l1 - l2


def sun_reaches(source, longitude, first, count):
    jds, lon = series(source, "Sun", first, count, 0)
    values = [signed(v - longitude) for v in lon]
    hits = [jd for jd in crossings(jds, values, 0.0) if abs(values[int(jd - first)]) < 90]
    if len(hits) != 1:
        raise ValueError("the Sun reaches %g degrees %d times" % (longitude, len(hits)))
    return hits[0]


def meetings(source, first, count):
    """Jupiter passing Saturn in longitude (direct and retrograde alike)."""
    rows = source.days(first, count)
    jds = [jd for jd, _ in rows]
    diff = [signed(day["Jupiter"][0] - day["Saturn"][0]) for _, day in rows]
    return [jd for jd in crossings(jds, diff, 0.0) if abs(diff[int(jd - first)]) < 90]


def least_distance(source, body, first, count):
    jds, dist = series(source, body, first, count, 2)
    hits = [(jd, v) for jd, v, kind in extremes(jds, dist) if kind == -1]
    if len(hits) != 1:
        raise ValueError("%d least distances found" % len(hits))
    return hits[0]


def oppositions(source, body, first, count):
    """Every opposition of an outer planet in the window."""
    jds, east = series(source, body, first, count, 3)
    values = [signed(v - 180.0) for v in east]
    return [jd for jd in crossings(jds, values, 0.0) if abs(values[int(jd - first)]) < 90]


def opposition_gaps(source, body, first, count):
    found = oppositions(source, body, first, count)
    return [b - a for a, b in zip(found, found[1:])]


def days_within(source, body, first, count, column, degrees):
    """How many days a series (longitude or angle from the Sun) stays within
    `degrees` of the one turning value in the window: how long a track on a
    time line keeps within a given width of its turning point."""
    jds, values = series(source, body, first, count, column)
    values = unwrap([signed(v) for v in values]) if column == 3 else unwrap(values)
    turns = extremes(jds, values)
    if len(turns) != 1:
        raise ValueError("%d turning points found" % len(turns))
    jd, top, _ = turns[0]
    near = [j for j, v in zip(jds, values) if abs(v - top) <= degrees]
    if jds[0] in near or jds[-1] in near:
        raise ValueError("the window is too short")
    return len(near)


def loop_size(source, body, first, count):
    """The retrograde loop of a planet in the geocentric orbit diagram: the
    path of the planet round the Earth between the two times it crosses
    itself, as (length along the line of sight, width across it) in AU."""
    rows = source.days(first, count)
    points = []
    for _, day in rows:
        lon, lat, dist = day[body][0], day[body][1], day[body][2]
        r = dist * math.cos(math.radians(lat))
        points.append((r * math.cos(math.radians(lon)), r * math.sin(math.radians(lon))))
    def cross(p, q, r, t):
        # Whether segment p-q crosses segment r-t.
        def side(a, b, c):
            return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        return side(p, q, r) * side(p, q, t) < 0 and side(r, t, p) * side(r, t, q) < 0
    found = None
    for i in range(len(points) - 1):
        for j in range(i + 2, len(points) - 1):
            if cross(points[i], points[i + 1], points[j], points[j + 1]):
                found = (i, j + 1)
                break
        if found:
            break
    if not found:
        raise ValueError("no loop found")
    loop = points[found[0]:found[1] + 1]
    middle = loop[len(loop) // 2]
    ux, uy = middle[0] / math.hypot(*middle), middle[1] / math.hypot(*middle)
    along = [x * ux + y * uy for x, y in loop]
    across = [-x * uy + y * ux for x, y in loop]
    return max(along) - min(along), max(across) - min(across)


def drawn_loops(source, body, first, years, step):
    """The loops of a planet on "Geocentric Orbits / Outer" as the worksheet
    draws them: a dot every `step` days from `first` while less than one
    orbit (`years` of 365.2422 days) has passed, and a loop wherever the
    chain of dots crosses itself within a year (the end of the chain, back
    over its start after a whole orbit, is no new loop)."""
    count = math.ceil(years * 365.2422 / step)
    rows = source.days(first, (count - 1) * step + 1)[::step]
    points = []
    for _, day in rows:
        lon, lat, dist = day[body][0], day[body][1], day[body][2]
        r = dist * math.cos(math.radians(lat))
        points.append((r * math.cos(math.radians(lon)), r * math.sin(math.radians(lon))))

    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    loops = 0
    reach = 365 // step
    for i in range(len(points) - 1):
        p, q = points[i], points[i + 1]
        for j in range(i + 2, min(i + reach, len(points) - 1)):
            r, t = points[j], points[j + 1]
            if side(p, q, r) * side(p, q, t) < 0 and side(r, t, p) * side(r, t, q) < 0:
                loops += 1
    return loops


def mars_at_opposition(source, iso, column):
    """Mars on the day of its opposition in the 60 days from iso."""
    jd = conjunction(source, "Mars", d(iso), 60, "opposition")
    return source.days(math.floor(jd - 0.5) + 0.5, 1)[0][1]["Mars"][column]


def value_at(source, body, iso, column):
    return source.days(jd_of(iso), 1)[0][1][body][column]


# --- the constellations along the ecliptic: the longitudes (J2000) where
# the ecliptic crosses the official boundaries into each constellation,
# going east, and the star signs: 30-degree stretches counted from the
# equinox of date (in 2021 the equinox of date stands 0.29 degrees east of
# that of 2000).

BOUNDARIES = {
    "Aries": 28.7, "Taurus": 53.5, "Gemini": 90.4, "Cancer": 118.3, "Leo": 138.2,
    "Virgo": 174.2, "Libra": 218.0, "Scorpius": 241.2, "Ophiuchus": 247.7,
    "Sagittarius": 266.3, "Capricornus": 299.7, "Aquarius": 327.9, "Pisces": 351.6,
}
SIGNS = {
    "Aries": 0, "Taurus": 30, "Gemini": 60, "Cancer": 90, "Leo": 120, "Virgo": 150,
    "Libra": 180, "Scorpius": 210, "Sagittarius": 240, "Capricornus": 270,
    "Aquarius": 300, "Pisces": 330,
}
PRECESSION_2021 = 0.29


def ecliptic_constellation(longitude):
    """The constellation the ecliptic crosses at a J2000 longitude."""
    entries = sorted(BOUNDARIES.items(), key=lambda item: item[1])
    name = entries[-1][0]
    for entry, start in entries:
        if longitude >= start:
            name = entry
    return name


# --- the claims. Each: where ("help", "guide"), the words as they stand,
# a function of a source giving a Julian Day (a date claim, "date" the
# quoted ISO date) or a number ("value" and its tolerance), and for a date
# how many days either side of the quoted day the event may fall ("days",
# by default 0.2: the event falls on the quoted day, give or take the
# difference of the two sources; "reference_days" for PyEphem alone).

def d(iso):
    return jd_of(iso)


def ge(body, start, span, side):
    return lambda s: greatest_elongation(s, body, d(start), span, side)[0]


def ge_angle(body, start, span, side):
    return lambda s: abs(greatest_elongation(s, body, d(start), span, side)[1])


def conj(body, start, span, which):
    return lambda s: conjunction(s, body, d(start), span, which)


def retro(body, start, span, part):
    return lambda s: retrograde(s, body, d(start), span)[part]


def meeting(start, span):
    def get(s):
        found = meetings(s, d(start), span)
        if len(found) != 1:
            raise ValueError("%d meetings found" % len(found))
        return found[0]
    return get


def sun_enters(name, longitude, start="2021-01-01"):
    return lambda s: sun_reaches(s, longitude % 360.0, d(start), 366)


def east_of_sun(body, iso):
    return lambda s: signed(value_at(s, body, iso, 3))


def between(first, second):
    return lambda s: first(s) - second(s)


def constant(x):
    return lambda s: x


def constellation_of(body, iso):
    # The constellation, as the index of its name in BOUNDARIES.
    names = list(BOUNDARIES)
    return lambda s: names.index(ecliptic_constellation(value_at(s, body, iso, 0)))


CONSTELLATION_INDEX = {name: k for k, name in enumerate(BOUNDARIES)}

# The zodiac charts' columns, left to right: 30 degrees each from longitude
# 90 at the left edge, longitude growing to the left.
COLUMNS = ["Tau", "Ari", "Psc", "Aqr", "Cap", "Sgr", "Sco", "Lib", "Vir", "Leo", "Cnc", "Gem"]


def column_start(name):
    """The longitude where the Sun (moving east) enters a column."""
    return (60 - 30 * COLUMNS.index(name)) % 360


def column_of(body, iso):
    # The column, as its index in COLUMNS.
    return lambda s: int(((90.0 - value_at(s, body, iso, 0)) % 360.0) // 30.0)


def sun_day_in_column(name, start="2021-01-01"):
    return lambda s: sun_reaches(s, column_start(name), d(start), 366)


def station(body, start, span, index):
    return lambda s: stations(s, body, d(start), span)[index][0]


def days_at_turn(body, start, span, column):
    # The days a track keeps within a quarter millimetre (0.6 degree) of
    # the one turn in the window.
    return lambda s: days_within(s, body, d(start), span, column, 0.25 / 0.42)

# Activity 10's outer chart from 2020 January 1, 10 days a step: the days
# it draws Saturn for, and the loops it shows.
SATURN_DRAWN = math.ceil(29.45771 * 365.2422)


def jupiter_loops_2020(s):
    return drawn_loops(s, "Jupiter", d("2020-01-01"), 11.86224, 10)


def saturn_loops_2020(s):
    return drawn_loops(s, "Saturn", d("2020-01-01"), 29.45771, 10)


V_GE_EAST = ge("Venus", "2020-02-01", 100, 1)
V_INF = conj("Venus", "2020-05-01", 60, "inferior")
V_GE_WEST = ge("Venus", "2020-07-01", 80, -1)

CLAIMS = [
    # Venus in 2020 (activity 8, the dome and heliocentric pair).
    ("guide", "1) 24 March 2020, 46 degrees east of the Sun", V_GE_EAST, {"date": "2020-03-24"}),
    ("guide", "1) 24 March 2020, 46 degrees east of the Sun", ge_angle("Venus", "2020-02-01", 100, 1),
     {"value": 46, "tol": 0.5}),
    ("guide", "Inferior conjunction on 3 June 2020", V_INF, {"date": "2020-06-03"}),
    ("help", "day Venus meets the Sun in the dome (about 3 June)", V_INF, {"date": "2020-06-03"}),
    ("help", "after sunset (about 24 March 2020)", V_GE_EAST, {"date": "2020-03-24"}),
    ("guide", "Greatest western elongation on 13 August 2020, 46 degrees", V_GE_WEST,
     {"date": "2020-08-13"}),
    ("guide", "Greatest western elongation on 13 August 2020, 46 degrees",
     ge_angle("Venus", "2020-07-01", 80, -1), {"value": 46, "tol": 0.5}),
    ("guide", "4) 71 and 71 days", between(V_INF, V_GE_EAST), {"value": 71, "tol": 0.5}),
    ("guide", "4) 71 and 71 days", between(V_GE_WEST, V_INF), {"value": 71, "tol": 0.5}),
    ("help", "conjunction takes about 71 days, and as many again", between(V_INF, V_GE_EAST),
     {"value": 71, "tol": 1}),
    ("help", "For about six weeks around inferior conjunction, by about 16 degrees",
     retro("Venus", "2020-04-20", 100, 2), {"value": 42, "tol": 4}),
    ("help", "For about six weeks around inferior conjunction, by about 16 degrees",
     retro("Venus", "2020-04-20", 100, 3), {"value": 16, "tol": 1}),
    ("guide", "the rest of the 584-day synodic period, about 440 days",
     lambda s: 583.9 - (V_GE_WEST(s) - V_GE_EAST(s)), {"value": 440, "tol": 5}),
    # The sine of the greatest elongation is Venus's distance (activity 12).
    ("guide", "sin 46 x 1 AU = 0.72 AU", constant(math.sin(math.radians(46))),
     {"value": 0.72, "tol": 0.005}),
    ("guide", "0.72 x 1.5 = 1.08 inches", constant(0.72 * 1.5), {"value": 1.08, "tol": 0.005}),
    # Mars in 2020 and 2022 (activity 2, the lesson of the Earth overtaking Mars).
    ("guide", "Mars stops on 9 September 2020", retro("Mars", "2020-08-01", 150, 0),
     {"date": "2020-09-09"}),
    ("guide", "on again after 13 November 2020: about 65 days", retro("Mars", "2020-08-01", 150, 1),
     {"date": "2020-11-13"}),
    ("guide", "on again after 13 November 2020: about 65 days", retro("Mars", "2020-08-01", 150, 2),
     {"value": 65, "tol": 1}),
    ("guide", "3) About 13 degrees", retro("Mars", "2020-08-01", 150, 3), {"value": 13, "tol": 0.5}),
    ("guide", "opposition, on 13 October 2020", conj("Mars", "2020-09-15", 60, "opposition"),
     {"date": "2020-10-13"}),
    ("help", "passes it (opposition, 13 October)", conj("Mars", "2020-09-15", 60, "opposition"),
     {"date": "2020-10-13"}),
    ("guide", "retrograde from 30 October 2022", retro("Mars", "2022-09-15", 150, 0),
     {"date": "2022-10-30"}),
    ("guide", "12 January 2023, about 74 days and 17 degrees", retro("Mars", "2022-09-15", 150, 1),
     {"date": "2023-01-12"}),
    ("guide", "12 January 2023, about 74 days and 17 degrees", retro("Mars", "2022-09-15", 150, 2),
     {"value": 74, "tol": 1}),
    ("guide", "12 January 2023, about 74 days and 17 degrees", retro("Mars", "2022-09-15", 150, 3),
     {"value": 17, "tol": 1}),
    ("guide", "opposition on 8 December 2022", conj("Mars", "2022-11-15", 60, "opposition"),
     {"date": "2022-12-08"}),
    # Mars in 2003 and 2012 (activity 13).
    ("guide", "Oppositions on 28 August 2003", conj("Mars", "2003-08-01", 60, "opposition"),
     {"date": "2003-08-28"}),
    ("guide", "and 3 March 2012", conj("Mars", "2012-02-01", 60, "opposition"),
     {"date": "2012-03-03"}),
    ("guide", "stationary points on 29 July and 27 September 2003",
     retro("Mars", "2003-06-01", 200, 0), {"date": "2003-07-29"}),
    ("guide", "stationary points on 29 July and 27 September 2003",
     retro("Mars", "2003-06-01", 200, 1), {"date": "2003-09-27"}),
    ("guide", "and on 24 January and 14 April 2012", retro("Mars", "2011-12-01", 200, 0),
     {"date": "2012-01-24"}),
    ("guide", "and on 24 January and 14 April 2012", retro("Mars", "2011-12-01", 200, 1),
     {"date": "2012-04-14"}),
    ("guide", "2003: about 60 days and 10 degrees", retro("Mars", "2003-06-01", 200, 2),
     {"value": 60, "tol": 1}),
    ("guide", "2003: about 60 days and 10 degrees", retro("Mars", "2003-06-01", 200, 3),
     {"value": 10, "tol": 0.5}),
    ("guide", "2012: about 81 days and 19 degrees", retro("Mars", "2011-12-01", 200, 2),
     {"value": 81, "tol": 1}),
    ("guide", "2012: about 81 days and 19 degrees", retro("Mars", "2011-12-01", 200, 3),
     {"value": 19, "tol": 0.5}),
    # Mars's distances at the two oppositions, from the Sun and from us.
    ("help", "Mars was 1.38 AU from the Sun and 0.37 AU from us in 2003",
     lambda s: mars_at_opposition(s, "2003-08-01", 4), {"value": 1.38, "tol": 0.005}),
    ("help", "Mars was 1.38 AU from the Sun and 0.37 AU from us in 2003",
     lambda s: mars_at_opposition(s, "2003-08-01", 2), {"value": 0.37, "tol": 0.005}),
    ("help", "1.66 and 0.67 AU in 2012", lambda s: mars_at_opposition(s, "2012-02-01", 4),
     {"value": 1.66, "tol": 0.005}),
    ("help", "1.66 and 0.67 AU in 2012", lambda s: mars_at_opposition(s, "2012-02-01", 2),
     {"value": 0.67, "tol": 0.005}),
    ("help", "Oppositions come 764 to 811 days apart (780 on average",
     lambda s: min(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)), {"value": 764, "tol": 0.5}),
    ("help", "Oppositions come 764 to 811 days apart (780 on average",
     lambda s: max(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)), {"value": 811, "tol": 0.5}),
    ("help", "Oppositions come 764 to 811 days apart (780 on average",
     constant(365.25 / (1 - 1 / 1.8808)), {"value": 780, "tol": 0.5}),
    # Jupiter and Saturn in 2023 (activity 7).
    ("guide", "Saturn turns back on 17 June 2023", retro("Saturn", "2023-05-01", 250, 0),
     {"date": "2023-06-17"}),
    ("guide", "forward again on 4 November 2023 (140 days)", retro("Saturn", "2023-05-01", 250, 1),
     {"date": "2023-11-04"}),
    ("guide", "forward again on 4 November 2023 (140 days)", retro("Saturn", "2023-05-01", 250, 2),
     {"value": 140, "tol": 1}),
    ("guide", "Jupiter from 4 September 2023 to 31 December 2023 (118 days)",
     retro("Jupiter", "2023-07-01", 250, 0), {"date": "2023-09-04"}),
    ("guide", "Jupiter from 4 September 2023 to 31 December 2023 (118 days)",
     retro("Jupiter", "2023-07-01", 250, 1), {"date": "2023-12-31"}),
    ("guide", "Jupiter from 4 September 2023 to 31 December 2023 (118 days)",
     retro("Jupiter", "2023-07-01", 250, 2), {"value": 118, "tol": 1}),
    ("guide", "Saturn meets the opposition dashes on 27 August 2023",
     conj("Saturn", "2023-07-15", 60, "opposition"), {"date": "2023-08-27"}),
    ("guide", "Jupiter on 3 November 2023", conj("Jupiter", "2023-10-01", 60, "opposition"),
     {"date": "2023-11-03"}),
    ("guide", "Saturn goes back about 7 degrees (3 mm)", retro("Saturn", "2023-05-01", 250, 3),
     {"value": 7, "tol": 0.5}),
    ("guide", "Jupiter about 10 (4 mm)", retro("Jupiter", "2023-07-01", 250, 3),
     {"value": 10, "tol": 0.5}),
    ("guide", "Saturn goes back about 7 degrees (3 mm)", constant(7 * 0.42), {"value": 3, "tol": 0.5}),
    ("guide", "Jupiter about 10 (4 mm)", constant(10 * 0.42), {"value": 4, "tol": 0.5}),
    # Jupiter and Saturn in 2020 and 2040 (activity 14).
    ("guide", "Jupiter from 14 May to 12 September", retro("Jupiter", "2020-04-01", 250, 0),
     {"date": "2020-05-14"}),
    ("guide", "Jupiter from 14 May to 12 September", retro("Jupiter", "2020-04-01", 250, 1),
     {"date": "2020-09-12"}),
    ("guide", "Saturn from 11 May to 29 September", retro("Saturn", "2020-04-01", 250, 0),
     {"date": "2020-05-11"}),
    ("guide", "Saturn from 11 May to 29 September", retro("Saturn", "2020-04-01", 250, 1),
     {"date": "2020-09-29"}),
    ("guide", "(Jupiter 14 July, Saturn 20-21 July)", conj("Jupiter", "2020-06-15", 60, "opposition"),
     {"date": "2020-07-14"}),
    ("guide", "(Jupiter 14 July, Saturn 20-21 July)", conj("Saturn", "2020-06-15", 60, "opposition"),
     {"date": "2020-07-20", "days": 1}),
    ("guide", "Saturn on 21 December 2020 (KOSMORA shows it within a day)", meeting("2020-10-01", 120),
     {"date": "2020-12-21", "days": 1, "reference_days": 0}),
    ("help", "The last was on 21 December 2020", meeting("2020-10-01", 120),
     {"date": "2020-12-21", "days": 1, "reference_days": 0}),
    ("help", "the next is on 31 October 2040", meeting("2040-08-01", 180),
     {"date": "2040-10-31", "days": 1, "reference_days": 0}),
    ("guide", "4) 31 October 2040, 19.9 years later", meeting("2040-08-01", 180),
     {"date": "2040-10-31", "days": 1, "reference_days": 0}),
    ("guide", "4) 31 October 2040, 19.9 years later",
     lambda s: (meeting("2040-08-01", 180)(s) - meeting("2020-10-01", 120)(s)) / 365.25,
     {"value": 19.9, "tol": 0.05}),
    ("guide", "about 31 degrees east of the Sun, low in the twilight",
     east_of_sun("Jupiter", "2020-12-21"), {"value": 31, "tol": 0.5}),
    ("help", "1 / (1/11.86 - 1/29.46) = 19.85", constant(1 / (1 / 11.86 - 1 / 29.46)),
     {"value": 19.85, "tol": 0.005}),
    # The worked planet-finder example, 2020 December 21.
    ("help", "Jupiter and Saturn 31 degrees east", east_of_sun("Jupiter", "2020-12-21"),
     {"value": 31, "tol": 0.5}),
    ("help", "Jupiter and Saturn 31 degrees east", east_of_sun("Saturn", "2020-12-21"),
     {"value": 31, "tol": 0.5}),
    ("help", "together in Capricornus", constellation_of("Jupiter", "2020-12-21"),
     {"value": CONSTELLATION_INDEX["Capricornus"], "tol": 0}),
    ("help", "together in Capricornus", constellation_of("Saturn", "2020-12-21"),
     {"value": CONSTELLATION_INDEX["Capricornus"], "tol": 0}),
    ("help", "Mars 113 east, in Pisces", east_of_sun("Mars", "2020-12-21"), {"value": 113, "tol": 0.5}),
    ("help", "Mars 113 east, in Pisces", constellation_of("Mars", "2020-12-21"),
     {"value": CONSTELLATION_INDEX["Pisces"], "tol": 0}),
    ("help", "Venus 23 west", east_of_sun("Venus", "2020-12-21"), {"value": -23, "tol": 0.5}),
    ("help", "Mercury half a degree from the Sun", east_of_sun("Mercury", "2020-12-21"),
     {"value": 0.5, "tol": 0.1}),
    # Synodic periods and the third law (activities 5, 9 and 10).
    ("guide", "Jupiter: about 399 days between oppositions",
     constant(365.25 / (1 - 1 / 11.86)), {"value": 399, "tol": 0.5}),
    ("guide", "2) Saturn about 378 (with 10-day steps, within 10 days)",
     constant(365.25 / (1 - 1 / 29.46)), {"value": 378, "tol": 0.5}),
    ("guide", "oppositions are 764 to 811 days apart over 1980-2040",
     lambda s: min(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)), {"value": 764, "tol": 0.5}),
    ("guide", "oppositions are 764 to 811 days apart over 1980-2040",
     lambda s: max(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)), {"value": 811, "tol": 0.5}),
    ("guide", "(about 765 from the opposition of 2027 to that of 2029), 780 on average",
     lambda s: opposition_gaps(s, "Mars", d("2027-01-01"), 900)[0], {"value": 765, "tol": 0.5}),
    ("guide", "(about 765 from the opposition of 2027 to that of 2029), 780 on average",
     lambda s: sum(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)) /
     len(opposition_gaps(s, "Mars", d("1980-01-01"), 21915)), {"value": 780, "tol": 1.5}),
    ("guide", "1/synodic = 1/1 - 1/1.88 gives 2.14 years, 780 days",
     constant(1 / (1 - 1 / 1.88)), {"value": 2.14, "tol": 0.005}),
    ("guide", "0.24 x 0.24 = 0.058 and 0.39 x 0.39 x 0.39 = 0.059", constant(0.24 ** 2),
     {"value": 0.058, "tol": 0.0005}),
    ("guide", "0.24 x 0.24 = 0.058 and 0.39 x 0.39 x 0.39 = 0.059", constant(0.39 ** 3),
     {"value": 0.059, "tol": 0.0005}),
    ("guide", "0.62 x 0.62 = 0.38 and 0.72 x 0.72 x 0.72 = 0.37", constant(0.62 ** 2),
     {"value": 0.38, "tol": 0.005}),
    ("guide", "0.62 x 0.62 = 0.38 and 0.72 x 0.72 x 0.72 = 0.37", constant(0.72 ** 3),
     {"value": 0.37, "tol": 0.005}),
    ("guide", "1.88 x 1.88 = 3.5 and 1.52 x 1.52 x 1.52 = 3.5", constant(1.88 ** 2),
     {"value": 3.5, "tol": 0.05}),
    ("guide", "1.88 x 1.88 = 3.5 and 1.52 x 1.52 x 1.52 = 3.5", constant(1.52 ** 3),
     {"value": 3.5, "tol": 0.05}),
    ("guide", "Jupiter 11 loops in 11.86 years", jupiter_loops_2020, {"value": 11, "tol": 0}),
    ("guide", "Saturn 28 in 29.46 years", saturn_loops_2020, {"value": 28, "tol": 0}),
    ("guide", "(its last dots only begin a 29th, over its first loop)",
     lambda s: len([t for t, _, kind in stations(s, "Saturn", d("2020-01-01"), SATURN_DRAWN)
                    if kind == 1]), {"value": 29, "tol": 0}),
    ("guide", "11 / 11.86 = 0.93", lambda s: jupiter_loops_2020(s) / 11.86,
     {"value": 0.93, "tol": 0.005}),
    ("guide", "28 / 29.46 = 0.95 a year", lambda s: saturn_loops_2020(s) / 29.46,
     {"value": 0.95, "tol": 0.005}),
    ("guide", "A Saturn count of 29 (0.98)", constant(29 / 29.46), {"value": 0.98, "tol": 0.005}),
    ("guide", "10 or 12 for Jupiter (0.84 or 1.01)", constant(10 / 11.86), {"value": 0.84, "tol": 0.005}),
    ("guide", "10 or 12 for Jupiter (0.84 or 1.01)", constant(12 / 11.86), {"value": 1.01, "tol": 0.005}),
    ("guide", "Jupiter loops once every 399 days and Saturn once every 378 days",
     constant(365.25 / (1 - 1 / 11.86)), {"value": 399, "tol": 0.5}),
    ("guide", "Jupiter loops once every 399 days and Saturn once every 378 days",
     constant(365.25 / (1 - 1 / 29.46)), {"value": 378, "tol": 0.5}),
    ("guide", "about 0.92 and 0.97 a year", constant(1 - 1 / 11.86), {"value": 0.92, "tol": 0.005}),
    ("guide", "about 0.92 and 0.97 a year", constant(1 - 1 / 29.46), {"value": 0.97, "tol": 0.005}),
    ("guide", "365 / 116 = 3.1", constant(365 / 116), {"value": 3.1, "tol": 0.05}),
    # Julian Days (activity 1).
    ("guide", "2000 January 1 is JD 2451544.5, remainder 6", constant(d("2000-01-01")),
     {"value": 2451544.5, "tol": 0}),
    ("guide", "2000 January 1 is JD 2451544.5, remainder 6", constant((2451544.5 + 1.5) % 7),
     {"value": 6, "tol": 0}),
    ("guide", "JD 2299159.5 is 4 October 1582 and JD 2299160.5 is 15 October 1582",
     constant(d("1582-10-04")), {"value": 2299159.5, "tol": 0}),
    ("guide", "JD 2299159.5 is 4 October 1582 and JD 2299160.5 is 15 October 1582",
     constant(d("1582-10-15")), {"value": 2299160.5, "tol": 0}),
    # The Sun's path (the lesson of the zodiac time line), 2021.
    ("guide", "the Sun is in Ophiuchus from about 30 November to 18 December",
     sun_enters("Ophiuchus", BOUNDARIES["Ophiuchus"]), {"date": "2021-11-30"}),
    ("guide", "the Sun is in Ophiuchus from about 30 November to 18 December",
     sun_enters("Sagittarius", BOUNDARIES["Sagittarius"]), {"date": "2021-12-18"}),
    ("guide", "(Virgo about 44 degrees, Scorpius only 7)",
     constant(BOUNDARIES["Libra"] - BOUNDARIES["Virgo"]), {"value": 44, "tol": 0.5}),
    ("guide", "(Virgo about 44 degrees, Scorpius only 7)",
     constant(BOUNDARIES["Ophiuchus"] - BOUNDARIES["Scorpius"]), {"value": 7, "tol": 0.5}),
]

# Columns the Sun crosses one after the other in 2021.
COLUMN_PAIRS = [("Cap", "Aqr"), ("Aqr", "Psc"), ("Psc", "Ari"), ("Ari", "Tau"), ("Tau", "Gem"),
                ("Gem", "Cnc"), ("Cnc", "Leo"), ("Leo", "Vir"), ("Vir", "Lib"), ("Lib", "Sco"),
                ("Sco", "Sgr")]

CLAIMS += [
    # What a pupil can read at a turn of a track.
    ("guide", "for about 55 days for Saturn, 38 for Jupiter, 19 for Mars, and 27 for Venus",
     days_at_turn("Saturn", "2023-04-20", 120, 0), {"value": 55, "tol": 2}),
    ("guide", "for about 55 days for Saturn, 38 for Jupiter, 19 for Mars, and 27 for Venus",
     days_at_turn("Jupiter", "2023-07-20", 90, 0), {"value": 38, "tol": 2}),
    ("guide", "for about 55 days for Saturn, 38 for Jupiter, 19 for Mars, and 27 for Venus",
     days_at_turn("Mars", "2020-08-10", 60, 0), {"value": 19, "tol": 2}),
    ("guide", "for about 55 days for Saturn, 38 for Jupiter, 19 for Mars, and 27 for Venus",
     days_at_turn("Venus", "2020-02-10", 90, 3), {"value": 27, "tol": 2}),
    ("guide", "of its turn for about 27 days", days_at_turn("Venus", "2020-07-10", 70, 3),
     {"value": 27, "tol": 2}),
    # Loops in the geocentric diagram (activity 10).
    ("guide", "loops are about 1.7 AU long and 1.1 AU wide",
     lambda s: loop_size(s, "Saturn", d("2020-01-01"), 400)[0], {"value": 1.7, "tol": 0.05}),
    ("guide", "loops are about 1.7 AU long and 1.1 AU wide",
     lambda s: loop_size(s, "Saturn", d("2020-01-01"), 400)[1], {"value": 1.1, "tol": 0.05}),
    ("guide", "Why are Jupiter's loops smaller than Saturn's (about 1.4 by 0.8 AU)?",
     lambda s: loop_size(s, "Jupiter", d("2019-12-01"), 400)[0], {"value": 1.4, "tol": 0.05}),
    ("guide", "Why are Jupiter's loops smaller than Saturn's (about 1.4 by 0.8 AU)?",
     lambda s: loop_size(s, "Jupiter", d("2019-12-01"), 400)[1], {"value": 0.8, "tol": 0.05}),
    # Mars's brightness at the two oppositions (activity 13).
    ("guide", "(1.66 x 0.67) / (1.38 x 0.37) = 2.18, and 2.18 x 2.18 = 4.75",
     constant(1.66 * 0.67 / (1.38 * 0.37)), {"value": 2.18, "tol": 0.005}),
    ("guide", "(1.66 x 0.67) / (1.38 x 0.37) = 2.18, and 2.18 x 2.18 = 4.75",
     constant(2.18 ** 2), {"value": 4.75, "tol": 0.005}),
    ("guide", "(1.66 x 0.67) / (1.38 x 0.37) = 2.18, and 2.18 x 2.18 = 4.75",
     lambda s: (mars_at_opposition(s, "2012-02-01", 4) * mars_at_opposition(s, "2012-02-01", 2) /
                (mars_at_opposition(s, "2003-08-01", 4) * mars_at_opposition(s, "2003-08-01", 2))),
     {"value": 2.18, "tol": 0.02}),
    ("guide", "magnitudes, -2.96 and -1.15, say 5.3", constant(10 ** (0.4 * (2.96 - 1.15))),
     {"value": 5.3, "tol": 0.05}),
    ("guide", "Give the two ratios (2.18 and 1.81)", constant(0.67 / 0.37), {"value": 1.81, "tol": 0.005}),
    ("guide", "(1/synodic = 1/0.615 - 1/1: 1.6 years, 584 days)",
     constant(365.25 / (1 / 0.615 - 1)), {"value": 584, "tol": 1}),
    ("guide", "(0.31 and 0.47 AU: its orbit is eccentric.)",
     constant(math.sin(math.radians(18))), {"value": 0.31, "tol": 0.005}),
    ("guide", "(0.31 and 0.47 AU: its orbit is eccentric.)",
     constant(math.sin(math.radians(28))), {"value": 0.47, "tol": 0.005}),
    # The worked example: 2026 October 1 (activity 3).
    ("guide", 'Sun" 22.8 for Mercury and 30.5 for Venus, 293.8 for Mars, 311.8 for Jupiter',
     lambda s: value_at(s, "Mercury", "2026-10-01", 3), {"value": 22.8, "tol": 0.2}),
    ("guide", 'Sun" 22.8 for Mercury and 30.5 for Venus, 293.8 for Mars, 311.8 for Jupiter',
     lambda s: value_at(s, "Venus", "2026-10-01", 3), {"value": 30.5, "tol": 0.2}),
    ("guide", 'Sun" 22.8 for Mercury and 30.5 for Venus, 293.8 for Mars, 311.8 for Jupiter',
     lambda s: value_at(s, "Mars", "2026-10-01", 3), {"value": 293.8, "tol": 0.2}),
    ("guide", 'Sun" 22.8 for Mercury and 30.5 for Venus, 293.8 for Mars, 311.8 for Jupiter',
     lambda s: value_at(s, "Jupiter", "2026-10-01", 3), {"value": 311.8, "tol": 0.2}),
    ("guide", "and 183.6 for Saturn", lambda s: value_at(s, "Saturn", "2026-10-01", 3),
     {"value": 183.6, "tol": 0.2}),
    ("guide", "(its opposition is on 4 October 2026)", conj("Saturn", "2026-09-15", 40, "opposition"),
     {"date": "2026-10-04"}),
    # 2026 December 1 (activity 6).
    ("guide", "Saturn is 119 degrees east of the Sun, in the column Psc among the stars of Pisces",
     east_of_sun("Saturn", "2026-12-01"), {"value": 119, "tol": 0.5}),
    ("guide", "Saturn is 119 degrees east of the Sun, in the column Psc among the stars of Pisces",
     column_of("Saturn", "2026-12-01"), {"value": COLUMNS.index("Psc"), "tol": 0}),
    ("guide", "Saturn is 119 degrees east of the Sun, in the column Psc among the stars of Pisces",
     constellation_of("Saturn", "2026-12-01"), {"value": CONSTELLATION_INDEX["Pisces"], "tol": 0}),
    ("guide", "Mars (97 degrees west, column Leo)", east_of_sun("Mars", "2026-12-01"),
     {"value": -97, "tol": 0.5}),
    ("guide", "Mars (97 degrees west, column Leo)", column_of("Mars", "2026-12-01"),
     {"value": COLUMNS.index("Leo"), "tol": 0}),
    ("guide", "Jupiter (102 west, column Cnc, but among the stars of Leo)",
     east_of_sun("Jupiter", "2026-12-01"), {"value": -102, "tol": 0.5}),
    ("guide", "Jupiter (102 west, column Cnc, but among the stars of Leo)",
     column_of("Jupiter", "2026-12-01"), {"value": COLUMNS.index("Cnc"), "tol": 0}),
    ("guide", "Jupiter (102 west, column Cnc, but among the stars of Leo)",
     constellation_of("Jupiter", "2026-12-01"), {"value": CONSTELLATION_INDEX["Leo"], "tol": 0}),
    ("guide", "Venus (41 west) is a brilliant morning star", east_of_sun("Venus", "2026-12-01"),
     {"value": -41, "tol": 0.5}),
    ("guide", "Mercury (17 west, just after its greatest western elongation of 21 November)",
     east_of_sun("Mercury", "2026-12-01"), {"value": -17, "tol": 0.5}),
    # Mercury's greatest elongations in the school year 2026-27 (activity 11).
    ("guide", "12 October 2026 (25.0 degrees east)", ge("Mercury", "2026-09-20", 40, 1),
     {"date": "2026-10-12"}),
    ("guide", "12 October 2026 (25.0 degrees east)", ge_angle("Mercury", "2026-09-20", 40, 1),
     {"value": 25.0, "tol": 0.05}),
    ("guide", "21 November 2026 (19.5 west)", ge("Mercury", "2026-11-05", 30, -1),
     {"date": "2026-11-21"}),
    ("guide", "21 November 2026 (19.5 west)", ge_angle("Mercury", "2026-11-05", 30, -1),
     {"value": 19.5, "tol": 0.05}),
    ("guide", "3 February 2027 (18.3 east)", ge("Mercury", "2027-01-15", 30, 1),
     {"date": "2027-02-03"}),
    ("guide", "3 February 2027 (18.3 east)", ge_angle("Mercury", "2027-01-15", 30, 1),
     {"value": 18.3, "tol": 0.05}),
    ("guide", "17 March 2027 (27.6 west)", ge("Mercury", "2027-03-01", 30, -1),
     {"date": "2027-03-17"}),
    ("guide", "17 March 2027 (27.6 west)", ge_angle("Mercury", "2027-03-01", 30, -1),
     {"value": 27.6, "tol": 0.05}),
    ("guide", "28 May 2027 (22.8 east)", ge("Mercury", "2027-05-10", 30, 1),
     {"date": "2027-05-28"}),
    ("guide", "28 May 2027 (22.8 east)", ge_angle("Mercury", "2027-05-10", 30, 1),
     {"value": 22.8, "tol": 0.05}),
    ("guide", "16 July 2027 (20.5 west)", ge("Mercury", "2027-07-01", 30, -1),
     {"date": "2027-07-16"}),
    ("guide", "16 July 2027 (20.5 west)", ge_angle("Mercury", "2027-07-01", 30, -1),
     {"value": 20.5, "tol": 0.05}),
    ("guide", "the evening of 12 October 2026 (25 degrees east) and the morning of 17 March",
     ge("Mercury", "2026-09-20", 40, 1), {"date": "2026-10-12"}),
    ("guide", "the evening of 12 October 2026 (25 degrees east) and the morning of 17 March",
     ge("Mercury", "2027-03-01", 30, -1), {"date": "2027-03-17"}),
    # Mars and Venus in 2026-27 (the lessons).
    ("guide", "Mars is retrograde from 10 January to 1 April 2027",
     retro("Mars", "2026-12-01", 150, 0), {"date": "2027-01-10"}),
    ("guide", "Mars is retrograde from 10 January to 1 April 2027",
     retro("Mars", "2026-12-01", 150, 1), {"date": "2027-04-01"}),
    ("guide", "this school year's loop (10 January to 1 April 2027)", retro("Mars", "2026-12-01", 150, 0),
     {"date": "2027-01-10"}),
    ("guide", "(Retrograde from 10 January to 1 April 2027, opposition 19 February 2027.)",
     retro("Mars", "2026-12-01", 150, 1), {"date": "2027-04-01"}),
    ("guide", "(Retrograde from 10 January to 1 April 2027, opposition 19 February 2027.)",
     conj("Mars", "2027-02-01", 40, "opposition"), {"date": "2027-02-19"}),
    ("guide", "opposition of 19 February 2027", conj("Mars", "2027-02-01", 40, "opposition"),
     {"date": "2027-02-19"}),
    ("guide", "Find the opposition of 2027 (19 February)",
     conj("Mars", "2027-02-01", 40, "opposition"), {"date": "2027-02-19"}),
    ("guide", "greatest western elongation on 3 January 2027, 47 degrees",
     ge("Venus", "2026-12-01", 70, -1), {"date": "2027-01-03"}),
    ("guide", "greatest western elongation on 3 January 2027, 47 degrees",
     ge_angle("Venus", "2026-12-01", 70, -1), {"value": 47, "tol": 0.5}),
    ("guide", "24 October 2026 (the Venus lesson", conj("Venus", "2026-10-01", 50, "inferior"),
     {"date": "2026-10-24"}),
    ("guide", "(greatest eastern elongation 14 August 2026, inferior",
     ge("Venus", "2026-07-01", 90, 1), {"date": "2026-08-14"}),
    ("guide", "conjunction 24 October 2026, greatest western elongation 3 January 2027)",
     conj("Venus", "2026-10-01", 50, "inferior"), {"date": "2026-10-24"}),
    ("guide", "conjunction 24 October 2026, greatest western elongation 3 January 2027)",
     ge("Venus", "2026-12-01", 70, -1), {"date": "2027-01-03"}),
    # The Sun's path through the chart's columns (2021).
    ("guide", "It crosses a column in about a month (29 to 32 days",
     lambda s: min(sun_day_in_column(b)(s) - sun_day_in_column(a)(s)
                   for a, b in COLUMN_PAIRS), {"value": 29, "tol": 0.6}),
    ("guide", "It crosses a column in about a month (29 to 32 days",
     lambda s: max(sun_day_in_column(b)(s) - sun_day_in_column(a)(s)
                   for a, b in COLUMN_PAIRS), {"value": 32, "tol": 0.6}),
    ("guide", "by up to 13 days (Leo: 23 August against 10 August)",
     # In whole days between the dates, as the two tables give them.
     lambda s: max(abs(math.floor(sun_day_in_column(c)(s) - 0.5) -
                       math.floor(sun_enters(n, BOUNDARIES[n])(s) - 0.5))
                   for c, n in [("Cap", "Capricornus"), ("Aqr", "Aquarius"), ("Psc", "Pisces"),
                                ("Ari", "Aries"), ("Tau", "Taurus"), ("Gem", "Gemini"),
                                ("Cnc", "Cancer"), ("Leo", "Leo"), ("Vir", "Virgo"),
                                ("Lib", "Libra"), ("Sco", "Scorpius"), ("Sgr", "Sagittarius")]),
     {"value": 13, "tol": 0}),
    ("guide", "by up to 13 days (Leo: 23 August against 10 August)", sun_day_in_column("Leo"),
     {"date": "2021-08-23"}),
    ("guide", "by up to 13 days (Leo: 23 August against 10 August)",
     sun_enters("Leo", BOUNDARIES["Leo"]), {"date": "2021-08-10"}),
]

# The Sun entering each column of the chart in 2021, and the sign that
# begins then (its longitude of date one column on: within a day).
COLUMN_TABLE = [
    ("Cap", "2021-01-20", "Aquarius"), ("Aqr", "2021-02-18", "Pisces"),
    ("Psc", "2021-03-20", "Aries"), ("Ari", "2021-04-20", "Taurus"),
    ("Tau", "2021-05-21", "Gemini"), ("Gem", "2021-06-21", "Cancer"),
    ("Cnc", "2021-07-22", "Leo"), ("Leo", "2021-08-23", "Virgo"),
    ("Vir", "2021-09-23", "Libra"), ("Lib", "2021-10-23", "Scorpio"),
    ("Sco", "2021-11-22", "Sagittarius"), ("Sgr", "2021-12-21", "Capricorn"),
]
SIGN_OF_DATE = {"Scorpio": "Scorpius", "Capricorn": "Capricornus"}

# The table of the Sun's entries into the constellations and the signs.
SUN_TABLE = [
    ("Capricornus", "2021-01-19", "2020-12-22"), ("Aquarius", "2021-02-16", "2021-01-20"),
    ("Pisces", "2021-03-12", "2021-02-19"), ("Aries", "2021-04-18", "2021-03-20"),
    ("Taurus", "2021-05-14", "2021-04-20"), ("Gemini", "2021-06-21", "2021-05-21"),
    ("Cancer", "2021-07-21", "2021-06-21"), ("Leo", "2021-08-10", "2021-07-23"),
    ("Virgo", "2021-09-17", "2021-08-23"), ("Libra", "2021-10-31", "2021-09-23"),
    ("Scorpius", "2021-11-23", "2021-10-23"), ("Ophiuchus", "2021-11-30", None),
    ("Sagittarius", "2021-12-18", "2021-11-22"),
]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]


def spoken(iso):
    y, m, day = (int(x) for x in iso.split("-"))
    return "%d %s" % (day, MONTHS[m - 1])


for name, enters, sign in SUN_TABLE:
    row = "| %s | %s | %s |" % (name, spoken(enters), spoken(sign) if sign else "(none)")
    CLAIMS.append(("guide", row, sun_enters(name, BOUNDARIES[name]), {"date": enters}))
    if sign:
        # The sign begins where the Sun reaches its longitude of date.
        start = "2020-12-01" if sign.startswith("2020") else "2021-01-01"
        CLAIMS.append(("guide", row,
                       sun_enters(name, SIGNS[name] + PRECESSION_2021, start), {"date": sign}))
for column, enters, sign in COLUMN_TABLE:
    row = "| %s | %s | %s |" % (column, spoken(enters), sign)
    CLAIMS.append(("guide", row, sun_day_in_column(column), {"date": enters}))
    name = SIGN_OF_DATE.get(sign, sign)
    CLAIMS.append(("guide", row, sun_enters(name, SIGNS[name] + PRECESSION_2021),
                   {"date": enters, "days": 1}))
CLAIMS += [
    # The chart's column "Psc" begins at longitude 0 (J2000), the sign Aries
    # at the equinox of date.
    ("help", 'It enters "Psc" on 20 March, the first day of the star sign Aries',
     sun_enters("Psc", 0), {"date": "2021-03-20"}),
    ("help", 'It enters "Psc" on 20 March, the first day of the star sign Aries',
     sun_enters("Aries", SIGNS["Aries"] + PRECESSION_2021), {"date": "2021-03-20"}),
]

# The handouts: the chart scales, the periods and distances they give the
# pupils to work with, and the dates of their pictures' captions that are
# events (the pictures themselves are what the program shows: a test takes
# them again).
INCH = 25.4
CLAIMS += [
    ("handouts", "1 degree is 0.42 mm", constant(INCH / 2 / 30), {"value": 0.42, "tol": 0.005}),
    ("handouts", "half an inch on the print, so 1 degree is 0.42 mm", constant(INCH / 2 / 30),
     {"value": 0.42, "tol": 0.005}),
    ("handouts", "A tenth of the width of the screen is 36 degrees", constant(360 / 10),
     {"value": 36, "tol": 0}),
    ("handouts", "on a laser print 1 AU is 1.5 inches (38 mm)", constant(1.5 * INCH),
     {"value": 38, "tol": 0.5}),
    # The sidereal periods in years, from the help's days.
    ("handouts", "| Mercury | 0.24 |", constant(88 / 365.25), {"value": 0.24, "tol": 0.005}),
    ("handouts", "| Venus | 0.62 |", constant(225 / 365.25), {"value": 0.62, "tol": 0.005}),
    ("handouts", "| Mars | 1.88 |", constant(687 / 365.25), {"value": 1.88, "tol": 0.005}),
    ("handouts", "1/synodic = 1/0.615 - 1/1", constant(224.7 / 365.25), {"value": 0.615, "tol": 0.0005}),
    ("handouts", "| Jupiter | | 11.86 | |", constant(4332.6 / 365.25), {"value": 11.86, "tol": 0.005}),
    ("handouts", "| Saturn | | 29.46 | |", constant(10759.2 / 365.25), {"value": 29.46, "tol": 0.005}),
    ("handouts", "the period of a planet 5.2 AU from the Sun",
     constant(11.86 ** (2 / 3)), {"value": 5.2, "tol": 0.05}),
    ("handouts", "its synodic period of 116 days", constant(365.25 / (365.25 / 88 - 1)),
     {"value": 116, "tol": 0.5}),
    ("handouts", "whose greatest elongations are 18 to 28 degrees",
     lambda s: ge_angle("Mercury", "2026-12-15", 120, -1)(s), {"value": 28, "tol": 0.5}),
    ("handouts", "whose greatest elongations are 18 to 28 degrees",
     lambda s: ge_angle("Mercury", "2027-01-01", 60, 1)(s), {"value": 18, "tol": 0.5}),
    ("handouts", "about 440 days to come round from farthest west to farthest east",
     lambda s: 583.9 - (V_GE_WEST(s) - V_GE_EAST(s)), {"value": 440, "tol": 5}),
    ("handouts", 'It enters "Psc" on 20 March, the first day of the star sign Aries',
     sun_enters("Psc", 0), {"date": "2021-03-20"}),
    ("handouts", "Jupiter meets Saturn in band B on 2020 December 21", meeting("2020-10-01", 120),
     {"date": "2020-12-21", "days": 1, "reference_days": 0}),
]
# Activity 13 gives the pupils the help's distances of Mars at the
# oppositions of 2003 and 2012.
CLAIMS += [("handouts",) + claim[1:] for claim in CLAIMS
           if claim[0] == "help" and claim[1] in (
               "Mars was 1.38 AU from the Sun and 0.37 AU from us in 2003",
               "1.66 and 0.67 AU in 2012")]

# Claims about the program against the ephemeris: the words, a function of a
# source, and how far the program's figure may be from PyEphem's.
AGREEMENT = [
    ("help", "in 2020 and 2040 within a day", meeting("2020-10-01", 120), 1.0),
    ("help", "in 2020 and 2040 within a day", meeting("2040-08-01", 180), 1.0),
    ("guide", "Saturn on 21 December 2020 (KOSMORA shows it within a day)",
     meeting("2020-10-01", 120), 1.0),
]


def flat_text(path, help_file):
    """The file's words on one line: control column, line ends, Markdown
    emphasis and repeated spaces taken out."""
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    if help_file:
        lines = [line[1:] for line in lines[1:]]
    else:
        lines = [line[2:] if line.startswith("> ") else line for line in lines]
    text = " ".join(lines).replace("**", "")
    return re.sub(r"\s+", " ", text)


def check(binary, show):
    handouts = sorted(os.path.join(HANDOUTS, name) for name in os.listdir(HANDOUTS)
                      if name.endswith(".md"))
    texts = {"help": flat_text(HELP, True), "guide": flat_text(GUIDE, False),
             "handouts": " ".join(flat_text(path, False) for path in handouts)}
    failures = 0
    workers = min(16, os.cpu_count() or 4)
    with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
        sources = [engine_source(binary), reference_source(pool)]
        for where, words, compute, want in CLAIMS:
            if words not in texts[where]:
                print("FAIL %s no longer says: %s" % (where, words))
                failures += 1
                continue
            for source in sources:
                try:
                    got = compute(source)
                except ValueError as error:
                    print("FAIL %s: %s: %s" % (source.name, words, error))
                    failures += 1
                    continue
                if "date" in want:
                    days = want.get("days", 0.2)
                    if source.name == "PyEphem":
                        days = want.get("reference_days", days)
                    day = d(want["date"])
                    # The event falls on the quoted day, or within `days` of it.
                    off = max(day - got, got - (day + 1), 0.0)
                    ok = off <= days
                    shown = "%s (%.2f)" % (date_of(got), got)
                else:
                    ok = abs(got - want["value"]) <= want["tol"] + 1e-9
                    shown = "%.4f" % got
                if not ok or show:
                    print("%s %s: %s: %s, quoted %s" % ("ok  " if ok else "FAIL", source.name,
                                                        words, shown,
                                                        want.get("date", want.get("value"))))
                failures += 0 if ok else 1
        for where, words, compute, most in AGREEMENT:
            if words not in texts[where]:
                print("FAIL %s no longer says: %s" % (where, words))
                failures += 1
                continue
            ours, theirs = (compute(source) for source in sources)
            ok = abs(ours - theirs) <= most
            if not ok or show:
                print("%s kosmora minus PyEphem: %s: %+.2f, at most %g" %
                      ("ok  " if ok else "FAIL", words, ours - theirs, most))
            failures += 0 if ok else 1
    print("%d claims, %d failures" % (len(CLAIMS) + len(AGREEMENT), failures))
    return failures == 0


def great_conjunctions(binary):
    """Jupiter passing Saturn, 1900-2100: the program's dates against PyEphem's."""
    first = d("1900-01-01")
    count = int(d("2100-01-01") - first)
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        ours = meetings(engine_source(binary), first, count)
        theirs = meetings(reference_source(pool), first, count)
    print("PyEphem date   kosmora minus PyEphem, days")
    for a, b in zip(ours, theirs):
        print("%s     %+.1f" % (date_of(b), a - b))
    if len(ours) != len(theirs):
        print("kosmora finds %d meetings, PyEphem %d" % (len(ours), len(theirs)))
        return False
    # ACCURACY says: "at most nine (20 in the slow triple meeting of
    # 1980-81)", from these.
    triple = [abs(a - b) for a, b in zip(ours, theirs) if date_of(b)[:4] in ("1980", "1981")]
    others = [abs(a - b) for a, b in zip(ours, theirs) if date_of(b)[:4] not in ("1980", "1981")]
    ok = 8.5 <= max(others) <= 9.5 and 19 <= max(triple) <= 21
    print("largest: %.1f days, %.1f in 1980-81: %s" % (max(others), max(triple),
                                                       "as quoted" if ok else "NOT as quoted"))
    return ok


def mars_retrogrades(binary):
    """Mars's retrograde stretches 1960-2040 in the program: THE MOTION OF
    MARS says "some 60 to 80 days ... (about 74 on average)"."""
    first = d("1960-01-01")
    count = int(d("2040-01-01") - first)
    found = stations(engine_source(binary), "Mars", first, count)
    days = [b[0] - a[0] for a, b in zip(found, found[1:]) if a[2] == 1 and b[2] == -1]
    mean = sum(days) / len(days)
    ok = 73.5 <= mean <= 74.5 and min(days) >= 59.5 and max(days) <= 81.5
    print("Mars: %d retrograde stretches, %.1f days on average, %.1f to %.1f: %s" %
          (len(days), mean, min(days), max(days), "as quoted" if ok else "NOT as quoted"))
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--show", action="store_true", help="print every computed figure")
    parser.add_argument("--survey", action="store_true",
                        help="the slow checks over many years (not run by the tests)")
    parser.add_argument("kosmora", help="the program, for its --positions")
    args = parser.parse_args()
    if args.survey:
        great = great_conjunctions(args.kosmora)
        mars = mars_retrogrades(args.kosmora)
        return 0 if great and mars else 1
    return 0 if check(args.kosmora, args.show) else 1


if __name__ == "__main__":
    sys.exit(main())
