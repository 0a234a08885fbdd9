#!/usr/bin/python3
"""Works out, independently of the program, the worked values that the
astronomy engine's tests (tests/astro/) hold, and prints each beside an
independent ephemeris.

  * Dates: the Julian Day of each worked date from PyEphem's calendar
    (PyEphem counts the years before 1 AD without a year 0: astronomical
    year y <= 0 is its year y - 1).
  * Positions: the mean orbital elements of Meeus, Astronomical Algorithms,
    table 31.B (referred to the ecliptic and equinox of J2000.0), worked
    here from the table with an implementation of its own: the elements at
    T, Kepler's equation solved to 1e-15 rad, the orbit turned onto the
    ecliptic (Meeus, ch. 31 and 33). Beside each, PyEphem's geometric
    position (VSOP87, as tools/accuracy.py takes it), which shows how far
    the mean elements stray from the planets' true motion at that date.

Usage:
    tools/worked_values.py      print the tables

Runs under Debian's /usr/bin/python3 with the python3-ephem package.
"""

import math
import os
import sys

import ephem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accuracy  # noqa: E402  (PyEphem's geometric vectors)

# Meeus, Astronomical Algorithms, table 31.B: L, e, i, node, perihelion
# (degrees but e), a (AU); each a polynomial in T, lowest power first.
TABLE_31B = {
    "Mercury": ([252.250906, 149472.6746358, -0.00000535, 0.000000002],
                [0.20563175, 0.000020406, -0.0000000284, -0.00000000017],
                [7.004986, -0.0059516, 0.00000081, 0.000000041],
                [48.330893, -0.1254229, -0.00008833, -0.000000196],
                [77.456119, 0.1588643, -0.00001343, 0.000000039],
                [0.38709831]),
    "Venus": ([181.979801, 58517.815676, 0.00000165, -0.000000002],
              [0.00677188, -0.000047766, 0.0000000975, 0.00000000044],
              [3.394662, -0.0008568, -0.00003244, 0.00000001],
              [76.67992, -0.278008, -0.00014256, -0.000000198],
              [131.563707, 0.0048646, -0.00138232, -0.000005332],
              [0.72332982]),
    "Earth": ([100.466449, 35999.3728519, -0.00000568, 0.0],
              [0.01670862, -0.000042037, -0.0000001236, 0.00000000004],
              [0.0, 0.0130546, -0.00000931, -0.000000034],
              [174.873174, -0.2410908, 0.00004067, -0.000001327],
              [102.937348, 0.3225557, 0.00015026, 0.000000478],
              [1.000001018]),
    "Mars": ([355.433275, 19140.2993313, 0.00000261, -0.000000003],
             [0.09340062, 0.000090483, -0.0000000806, -0.00000000035],
             [1.849726, -0.0081479, -0.00002255, -0.000000027],
             [49.558093, -0.2949846, -0.00063993, -0.000002143],
             [336.060234, 0.4438898, -0.00017321, 0.0000003],
             [1.523679342]),
    "Jupiter": ([34.351484, 3034.9056746, -0.00008501, 0.000000004],
                [0.04849485, 0.000163244, -0.0000004719, -0.00000000197],
                [1.30327, -0.0019872, 0.00003318, 0.000000092],
                [100.464441, 0.1766828, 0.00090387, -0.000007032],
                [14.331309, 0.2155525, 0.00072252, -0.00000459],
                [5.202603191, 0.0000001913]),
    "Saturn": ([50.077471, 1222.1137943, 0.00021004, -0.000000019],
               [0.05550862, -0.000346818, -0.0000006456, 0.00000000338],
               [2.488878, 0.0025515, -0.00004903, 0.000000018],
               [113.665524, -0.2566649, -0.00018345, 0.000000357],
               [93.056787, 0.5665496, 0.00052809, 0.000004882],
               [9.554909596, -0.0000021389]),
}

J2000 = 2451545.0


def poly(coefficients, t):
    return sum(c * t ** k for k, c in enumerate(coefficients))


def mean_element_vector(name, jd):
    """Heliocentric (x, y, z) on the J2000 ecliptic, AU, from table 31.B."""
    t = (jd - J2000) / 36525.0
    lon, ecc, inc, node, peri, axis = (poly(q, t) for q in TABLE_31B[name])
    m = math.radians(lon - peri)
    big_e = m
    for _ in range(100):
        step = (m + ecc * math.sin(big_e) - big_e) / (1.0 - ecc * math.cos(big_e))
        big_e += step
        if abs(step) < 1e-15:
            break
    nu = 2.0 * math.atan2(math.sqrt(1.0 + ecc) * math.sin(big_e / 2.0),
                          math.sqrt(1.0 - ecc) * math.cos(big_e / 2.0))
    r = axis * (1.0 - ecc * math.cos(big_e))
    u = nu + math.radians(peri - node)
    o, i = math.radians(node), math.radians(inc)
    return (r * (math.cos(o) * math.cos(u) - math.sin(o) * math.sin(u) * math.cos(i)),
            r * (math.sin(o) * math.cos(u) + math.cos(o) * math.sin(u) * math.cos(i)),
            r * math.sin(u) * math.sin(i))


def ephemeris_vector(name, jd):
    """PyEphem's geometric heliocentric (x, y, z) on the J2000 ecliptic, AU."""
    ut = accuracy.ut_for_tt(jd)
    earth = tuple(-x for x in accuracy.astrometric_vector(ephem.Sun(), ut))
    if name == "Earth":
        return earth
    body = getattr(ephem, name)()
    tau = accuracy.norm(accuracy.astrometric_vector(body, ut)) * accuracy.LIGHT_DAYS_PER_AU
    for _ in range(2):
        later = ut + tau
        seen = accuracy.astrometric_vector(body, later)
        earth_later = tuple(-x for x in accuracy.astrometric_vector(ephem.Sun(), later))
        planet = accuracy.add(seen, earth_later)
        tau = accuracy.norm(seen) * accuracy.LIGHT_DAYS_PER_AU
    return planet


def polar(y, x, full_circle=True):
    angle = math.atan2(y, x)
    if full_circle and angle < 0:
        angle += 2 * math.pi
    return angle


def geocentric(vector_of, name, jd):
    earth = vector_of("Earth", jd)
    body = (0.0, 0.0, 0.0) if name == "Sun" else vector_of(name, jd)
    return accuracy.sub(body, earth)


def spherical(v):
    p = math.hypot(v[0], v[1])
    return polar(v[1], v[0]), math.atan2(v[2], p), math.hypot(p, v[2])


def sun_relative(vector_of, name, jd):
    lon = spherical(geocentric(vector_of, name, jd))[0]
    sun = spherical(geocentric(vector_of, "Sun", jd))[0]
    return (lon - sun) % (2 * math.pi)


def earth_frame(vector_of, name, jd):
    x, y, z = vector_of(name, jd)
    ex, ey, _ = vector_of("Earth", jd)
    p, turn = math.hypot(x, y), polar(y, x) - polar(ey, ex)
    return p * math.cos(turn), p * math.sin(turn), z


def row(label, ours, theirs):
    fmt = lambda v: "(" + ", ".join("%.5f" % x for x in v) + ")"
    diff = max(abs(a - b) for a, b in zip(ours, theirs))
    print("%-34s %-30s PyEphem %-30s largest difference %.5f" % (label, fmt(ours), fmt(theirs),
                                                                  diff))


def main():
    print("Julian Days of the worked dates (PyEphem):")
    for y, m, d in [(2000, 1, 1.5), (1957, 10, 4.81), (333, 1, 27.5), (-584, 5, 28.63),
                    (-4712, 1, 1.5), (1582, 10, 4), (1582, 10, 15), (2000, 3, 1),
                    (1999, 12, 31), (1900, 1, 1), (2000, 1, 1)]:
        jd = ephem.julian_date(ephem.Date((y if y > 0 else y - 1, m, d)))
        print("  %5d %2d %5.2f  %.5f" % (y, m, d, jd))
    print()
    print("Heliocentric positions (table 31.B), AU:")
    for name, jd in [("Earth", J2000), ("Mars", J2000), ("Jupiter", J2000), ("Saturn", J2000),
                     ("Venus", 2448976.5), ("Earth", 2448976.5)]:
        row("  %s at %.1f" % (name, jd), mean_element_vector(name, jd),
            ephemeris_vector(name, jd))
    print()
    print("Geocentric positions at J2000.0 (longitude, latitude rad; distance AU):")
    for name in ["Sun", "Venus", "Mars", "Jupiter", "Saturn"]:
        row("  " + name, spherical(geocentric(mean_element_vector, name, J2000)),
            spherical(geocentric(ephemeris_vector, name, J2000)))
    print()
    print("Longitudes from the Sun at J2000.0, rad:")
    for name in ["Venus", "Jupiter"]:
        row("  " + name, (sun_relative(mean_element_vector, name, J2000),),
            (sun_relative(ephemeris_vector, name, J2000),))
    print()
    print("Earth-frame positions at J2000.0, AU:")
    for name in ["Earth", "Mars"]:
        row("  " + name, earth_frame(mean_element_vector, name, J2000),
            earth_frame(ephemeris_vector, name, J2000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
