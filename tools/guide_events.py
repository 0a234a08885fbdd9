#!/usr/bin/python3
"""Makes the teacher's guide's "Upcoming events" tables from the program's
own events table, `kosmora --events 2027-01-01 2037-01-01`, and checks the
lessons' next good dates against them.

The tables stand in docs/teachers-guide.md between the lines
`<!-- events -->` and `<!-- /events -->`, one per year, with the events a
lesson of the guide is planned around (the selection below): the
equinoxes and solstices; the greatest elongations of Mercury and Venus and
Venus's inferior conjunctions; the stationary points and oppositions of
Mars, Jupiter and Saturn; and two of Venus, Mars, Jupiter and Saturn
passing one another at least 15 degrees from the Sun, where they can be
seen. Each line of a table is one line of the program's output.

Every lesson and activity of the guide has a paragraph "**Next good
date.**"; each date it gives (as "19 February 2027") must be the date of
an event in the tables.

Usage:
    tools/guide_events.py KOSMORA          rewrite the tables in the guide
    tools/guide_events.py --check KOSMORA  exit status 1, saying what
                                           differs, when the guide's tables
                                           are not the program's or a next
                                           good date is not in them
"""

import argparse
import difflib
import os
import re
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUIDE = os.path.join(SOURCE_DIR, "docs", "teachers-guide.md")
RANGE = ("2027-01-01", "2037-01-01")
BEGIN = "<!-- events -->"
END = "<!-- /events -->"
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
BRIGHT = {"Venus", "Mars", "Jupiter", "Saturn"}
# Below this many degrees from the Sun two planets meet in its glare.
SEEN_FROM_SUN = 15.0
HEADER = "date\ttime\tjd\tbody\tevent\twith\tlongitude\telongation\tzodiac"


def program_events(kosmora):
    """The program's table for RANGE, as dicts of its columns."""
    out = subprocess.run([kosmora, "--events", *RANGE], check=True, capture_output=True,
                         text=True).stdout
    lines = out.splitlines()
    if not lines or lines[0] != HEADER:
        sys.exit("guide_events.py: %s --events printed no table" % kosmora)
    names = HEADER.split("\t")
    return [dict(zip(names, line.split("\t"))) for line in lines[1:]]


def chosen(event):
    body, kind, other = event["body"], event["event"], event["with"]
    if body == "Sun":
        return True
    if other:
        return (body in BRIGHT and other in BRIGHT and
                abs(float(event["elongation"])) >= SEEN_FROM_SUN)
    if body in ("Mercury", "Venus"):
        return (kind.startswith("greatest elongation") or
                (body == "Venus" and kind == "inferior conjunction"))
    return kind in ("stationary retrograde", "opposition", "stationary direct")


def long_date(iso):
    """2027-02-19 -> (2027, "19 February")."""
    year, month, day = iso.split("-")
    return int(year), "%d %s" % (int(day), MONTHS[int(month) - 1])


def what(event):
    if event["body"] == "Sun":
        return event["event"]
    if event["with"]:
        return "%s and %s: %s" % (event["body"], event["with"], event["event"])
    return "%s: %s" % (event["body"], event["event"])


def from_sun(event):
    """+46.0 -> "46.0 east", -45.7 -> "45.7 west", 0.0 and 180.0 alone,
    nothing for the Sun itself."""
    elongation = event["elongation"]
    value = float(elongation)
    if event["body"] == "Sun":
        return ""
    if value in (0.0, 180.0):
        return elongation
    return "%s %s" % (elongation.lstrip("-"), "east" if value > 0 else "west")


def tables(events):
    """The text between the markers: a table per year, blank lines around."""
    out = []
    year = None
    for event in events:
        event_year, day = long_date(event["date"])
        if event_year != year:
            year = event_year
            out += ["", "### %d" % year, "",
                    "| Date | Time (UT) | Event | Longitude | From the Sun | Column |",
                    "|---|---|---|---|---|---|"]
        out.append("| %s | %s | %s | %s | %s | %s |" % (
            day, event["time"], what(event), event["longitude"], from_sun(event),
            event["zodiac"]))
    return "\n".join(out) + "\n\n"


def split_guide(text):
    begin = text.find(BEGIN + "\n")
    end = text.find(END + "\n")
    if begin < 0 or end < begin:
        sys.exit("guide_events.py: %s has no lines %s and %s" % (GUIDE, BEGIN, END))
    begin += len(BEGIN) + 1
    return text[:begin], text[begin:end], text[end:]


def next_date_problems(text, events):
    """What is wrong with the lessons' next good dates, one line each."""
    dates = set()
    for event in events:
        year, day = long_date(event["date"])
        dates.add("%s %d" % (day, year))
    problems = []
    sections = re.split(r"^## ", text, flags=re.M)[1:]
    for section in sections:
        title = section.split("\n", 1)[0]
        if not re.match(r"(Lesson|Activity \d+):", title):
            continue
        paragraphs = [p for p in re.split(r"\n\s*\n", section)
                      if p.startswith("**Next good date.**")]
        if len(paragraphs) != 1:
            problems.append('"%s" has %d paragraphs "**Next good date.**", not one'
                            % (title, len(paragraphs)))
            continue
        words = " ".join(paragraphs[0].split())
        pattern = r"\b(\d{1,2} (?:%s) \d{4})\b" % "|".join(MONTHS)
        for date in re.findall(pattern, words):
            if date not in dates:
                problems.append('"%s": %s is not the date of an event in "Upcoming events"'
                                % (title, date))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare instead of rewriting; exit status 1 on a difference")
    parser.add_argument("kosmora", help="the program, e.g. build/plain/kosmora")
    args = parser.parse_args()
    events = [e for e in program_events(args.kosmora) if chosen(e)]
    with open(GUIDE, encoding="utf-8") as f:
        text = f.read()
    before, standing, after = split_guide(text)
    made = tables(events)
    if not args.check:
        if made != standing:
            with open(GUIDE, "w", encoding="utf-8") as f:
                f.write(before + made + after)
        return 0
    failed = False
    if made != standing:
        failed = True
        print("The guide's \"Upcoming events\" are not the program's (tools/guide_events.py %s "
              "remakes them):" % args.kosmora)
        sys.stdout.writelines(difflib.unified_diff(
            standing.splitlines(True), made.splitlines(True), "the guide", "the program"))
    for problem in next_date_problems(text, events):
        failed = True
        print(problem)
    if not failed:
        print("guide events: ok (%d events of %s to %s)" % (len(events), *RANGE))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
