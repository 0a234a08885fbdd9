#!/usr/bin/python3
"""Soak test of the whole program: the headless program driven by long
random key scripts, from a fresh start and from an existing setup, with the
printer going to a file.

Each run has its own seed, so a failure is reproduced by its seed alone:
    tools/soak.py --binary build/asan/kosmora --seed 1234 --runs 1 --verbose

After every run it checks:
  - the exit status is 0 or 3 (a run-time error with valid files is a fault);
  - nothing on standard error comes from the sanitizers;
  - kosetup4.1, when it exists, is exactly 77 bytes and holds only values the
    screens can produce (reserved bytes and the body set as they were, an
    interval -9 to 99, a delay 0 to 9, printer L, N or T, colour C or M);
  - no hang: every script ends with the printer made ready and the keys
    Esc, Esc, Esc, Esc, Y followed by a few rounds of Esc, Y; the program
    must then have ended through its exit prompt (status 0) within
    --timeout seconds of real time.
A failing script is shrunk to a short one that fails the same way, and is
written to the --failures folder under its seed.

Usage: tools/soak.py [--binary PATH] [--keys N | --seconds S] [--seed N]
                     [--run-keys N] [--source DIR] [--failures DIR]
"""

import argparse
import os
import random
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SETUP = "kosetup4.1"
SETUP_SIZE = 77

# The keys each kind of screen uses, with their weights: menus and pickers
# (arrows, Enter, Esc, letters), forms (digits, Y/N and the option letters,
# editing keys), the animations' keys (Space, T, N, R, F-keys), the help
# viewer's paging keys. A token is one key of the key-script language.
KEY_WEIGHTS = [
    ("{Down}", 14), ("{Up}", 8), ("{Enter}", 16), ("{Esc}", 7),
    ("Y", 6), ("N", 5), ("y", 1), ("n", 1),
    ("{Left}", 2), ("{Right}", 2), ("{Home}", 2), ("{End}", 2),
    ("{PgUp}", 2), ("{PgDn}", 2), ("{Tab}", 2), ("{Shift-Tab}", 1),
    ("{Bksp}", 2), ("{Del}", 1), ("{Ins}", 1),
    (" ", 4), ("T", 3), ("R", 3), ("S", 2), ("P", 2), ("C", 2), ("M", 2),
    ("L", 1), ("I", 1), ("O", 1), ("H", 1), ("Q", 1),
    ("-", 1), (".", 1), ("/", 1),
] + [(str(d), 1) for d in range(10)] + [
    ("{F%d}" % n, 1) for n in range(1, 11)
] + [(chr(c), 0.1) for c in range(ord("a"), ord("z") + 1)] + [
    ("{Alt-X}", 0.05), ("{Alt-Q}", 0.05),
]
# Tokens that are not keys, mixed in between them: waits, printer states
# and the mouse (a click or right click on any cell or pixel, wheel steps).
EXTRA_WEIGHTS = [
    ("{idle:%d}", 3), ("{printer:busy}", 0.6), ("{printer:nopaper}", 0.4),
    ("{printer:ready}", 1.5), ("{click:%d,%d}", 1.5), ("{click:%d,%d px}", 0.5),
    ("{rclick:%d,%d}", 0.5), ("{wheel:up}", 0.3), ("{wheel:down}", 0.5),
]
EXTRA_SHARE = 0.06

# The no-hang ending: printer ready, Esc four times and Y; then, since Esc
# from the main menu and from the exit prompt alternate between the two,
# rounds of Esc and Y until one lands on the exit prompt.
ENDING = ["{printer:ready}", "{Esc}", "{Esc}", "{Esc}", "{Esc}", "Y"] + ["{Esc}", "Y"] * 4

SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "SUMMARY: ")

# An existing setup: reserved bytes that must be carried unchanged, a body
# set no screen changes, and values the screens can produce.
EXISTING_SETUP = (bytes((i * 7 + 3) & 0xFF for i in range(70)) + bytes([0x5B]) +
                  struct.pack("<hh", 3, 0) + b"NC")


def random_script(rng, keys, ending=True, guard=3):
    """A list of tokens with `keys` key tokens, ending in the no-hang keys;
    no Y within `guard` keys after an Esc."""
    names = [k for k, _ in KEY_WEIGHTS]
    weights = [w for _, w in KEY_WEIGHTS]
    extras = [k for k, _ in EXTRA_WEIGHTS]
    extra_weights = [w for _, w in EXTRA_WEIGHTS]
    tokens = []
    since_esc = 99
    for _ in range(keys):
        if rng.random() < EXTRA_SHARE:
            extra = rng.choices(extras, extra_weights)[0]
            if extra.startswith("{idle"):
                extra = extra % rng.choice((20, 100, 500, 2000))
            elif extra.endswith(" px}"):
                extra = extra % (rng.randrange(640), rng.randrange(480))
            elif "%d" in extra:
                extra = extra % (rng.randint(1, 25), rng.randint(1, 80))
            # A right click backs out as Esc does.
            if extra.startswith("{rclick"):
                since_esc = 0
            tokens.append(extra)
        key = rng.choices(names, weights)[0]
        # A Y soon after an Esc would mostly answer the exit prompt and end
        # the run early; the key that stays there is typed instead.
        if not ending and key in ("{Alt-X}", "{Alt-Q}"):
            key = "{Esc}"
        if key in ("Y", "y") and since_esc < guard:
            key = "N"
        since_esc = 0 if key == "{Esc}" else since_esc + 1
        tokens.append(key)
    return tokens + ENDING if ending else tokens


def check_setup(data, before):
    """'' when the setup file's bytes are sound, else what is wrong."""
    if data is None:
        return "" if before is None else "the setup file disappeared"
    if len(data) != SETUP_SIZE:
        return "the setup file is %d bytes, not %d" % (len(data), SETUP_SIZE)
    reserved = before[:71] if before is not None else bytes(70) + b"\x77"
    if data[:71] != reserved:
        return "reserved bytes or the body set changed: %s" % data[:71].hex()
    interval, delay = struct.unpack("<hh", data[71:75])
    if not -9 <= interval <= 99:
        return "interval %d out of -9..99" % interval
    if not 0 <= delay <= 9:
        return "time delay %d out of 0..9" % delay
    if data[75:76] not in (b"L", b"N", b"T"):
        return "printer letter %r" % data[75:76]
    if data[76:77] not in (b"C", b"M"):
        return "colour letter %r" % data[76:77]
    return ""


class Runner:
    def __init__(self, binary, source, timeout):
        self.binary = os.path.abspath(binary)
        self.source = source
        self.timeout = timeout
        self.work = tempfile.mkdtemp(prefix="kosmora-soak-")
        self.env = dict(os.environ)
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        self.env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        self.max_rss_kb = 0

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run(self, tokens, existing):
        """Runs one script; returns (fault or '', status, stderr)."""
        work = os.path.join(self.work, "run")
        shutil.rmtree(work, ignore_errors=True)
        os.mkdir(work)
        for name in ("kostars.txt", "kolines.txt", "help.txt"):
            shutil.copy(os.path.join(self.source, "data", name), work)
        before = EXISTING_SETUP if existing else None
        if existing:
            with open(os.path.join(work, SETUP), "wb") as f:
                f.write(before)
        keys_file = os.path.join(self.work, "keys")
        with open(keys_file, "w", encoding="latin-1") as f:
            f.write("".join(tokens))
        command = [self.binary, "--headless", "--keys-file", keys_file, "--date", "1993-11-30",
                   "--printer", os.path.join(work, "printer.out")]
        start = time.monotonic()
        try:
            proc = subprocess.Popen(command, cwd=work, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                _, err = proc.communicate(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.communicate()
                return "hang: no end within %g s of real time" % self.timeout, None, ""
            finally:
                usage = resource.getrusage(resource.RUSAGE_CHILDREN)
                self.max_rss_kb = max(self.max_rss_kb, usage.ru_maxrss)
        finally:
            self.seconds = time.monotonic() - start
        err = err.decode("utf-8", "replace")
        status = proc.returncode
        if any(mark in err for mark in SANITIZER_MARKS):
            return "sanitizer report", status, err
        if status not in (0, 3):
            return "exit status %d" % status, status, err
        if status == 3:
            return "the no-hang ending did not end the program", status, err
        path = os.path.join(work, SETUP)
        data = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
        problem = check_setup(data, before)
        if problem:
            return problem, status, err
        return "", status, err


def memory(runner, keys, seed):
    """Resident memory of one run of `keys` keys, sampled while it runs
    (the key script is parsed at the start, so what grows after the first
    samples is the program's own): (first sample, peak, last sample) in KiB
    and the exit status, which must be 3 (the whole script used up)."""
    tokens = random_script(random.Random(seed), keys, ending=False, guard=40)
    work = os.path.join(runner.work, "run")
    shutil.rmtree(work, ignore_errors=True)
    os.mkdir(work)
    for name in ("kostars.txt", "kolines.txt", "help.txt"):
        shutil.copy(os.path.join(runner.source, "data", name), work)
    keys_file = os.path.join(runner.work, "keys")
    with open(keys_file, "w", encoding="latin-1") as f:
        f.write("".join(tokens))
    proc = subprocess.Popen([runner.binary, "--headless", "--keys-file", keys_file,
                             "--printer", os.path.join(work, "printer.out")],
                            cwd=work, env=runner.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    samples = []
    while proc.poll() is None:
        try:
            with open("/proc/%d/status" % proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        samples.append(int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.01)
    # Past the start-up: the first sample after a tenth of the run.
    settled = samples[len(samples) // 10] if samples else 0
    return settled, max(samples, default=0), samples[-1] if samples else 0, proc.returncode


def kind_of(fault):
    return fault.split(":")[0].split(" is ")[0]


def shrink(runner, tokens, existing, fault, budget_s):
    """A shorter script failing the same way (the ending is kept)."""
    body = tokens[:-len(ENDING)]
    want = kind_of(fault)
    deadline = time.monotonic() + budget_s
    chunk = max(1, len(body) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        i = 0
        changed = False
        while i < len(body) and time.monotonic() < deadline:
            trial = body[:i] + body[i + chunk:]
            got, _, _ = runner.run(trial + ENDING, existing)
            if got and kind_of(got) == want:
                body = trial
                changed = True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return body + ENDING


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "asan", "kosmora"))
    parser.add_argument("--source", default=os.path.join(here, ".."))
    parser.add_argument("--keys", type=int, default=0, help="total keys over all runs")
    parser.add_argument("--seconds", type=float, default=0, help="run for about this long")
    parser.add_argument("--runs", type=int, default=0, help="number of runs")
    parser.add_argument("--seed", type=int, default=1, help="seed of the first run")
    parser.add_argument("--run-keys", type=int, default=400, help="random keys per run")
    parser.add_argument("--timeout", type=float, default=30.0, help="real seconds = hang")
    parser.add_argument("--failures", default="", help="folder for shrunk failing scripts")
    parser.add_argument("--shrink-seconds", type=float, default=120.0)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--memory", type=int, default=0,
                        help="measure resident memory over one run of this many keys")
    args = parser.parse_args()
    if not (args.keys or args.seconds or args.runs):
        args.keys = 20000
    if not os.access(args.binary, os.X_OK):
        sys.exit("soak: no program at %s" % args.binary)

    runner = Runner(args.binary, args.source, args.timeout)
    if args.memory:
        try:
            settled, peak, last, code = memory(runner, args.memory, args.seed)
        finally:
            runner.close()
        print("memory: %d keys, resident %d KiB after a tenth of the run, %d KiB at the end, "
              "peak %d KiB: growth %d KiB; exit status %d" %
              (args.memory, settled, last, peak, last - settled, code))
        return 0 if code == 3 else 1
    started = time.monotonic()
    runs = keys = 0
    faults = []
    seed = args.seed
    try:
        while True:
            if args.runs and runs >= args.runs:
                break
            if args.keys and keys >= args.keys:
                break
            if args.seconds and time.monotonic() - started >= args.seconds:
                break
            rng = random.Random(seed)
            existing = seed % 2 == 0
            tokens = random_script(rng, args.run_keys)
            fault, status, err = runner.run(tokens, existing)
            runs += 1
            keys += args.run_keys + len(ENDING) - 1
            if args.verbose:
                print("seed %d (%s setup): %s, status %s, %.1f s" %
                      (seed, "existing" if existing else "fresh", fault or "ok", status,
                       runner.seconds), flush=True)
            if fault:
                print("FAULT seed %d (%s setup): %s" %
                      (seed, "existing" if existing else "fresh", fault), flush=True)
                for line in err.splitlines()[:12]:
                    print("    " + line)
                short = shrink(runner, tokens, existing, fault, args.shrink_seconds)
                script = "".join(short)
                print("    shrunk to %d tokens: %s" % (len(short), script), flush=True)
                if args.failures:
                    os.makedirs(args.failures, exist_ok=True)
                    with open(os.path.join(args.failures, "seed-%d.keys" % seed), "w",
                              encoding="latin-1") as f:
                        f.write(script + "\n")
                faults.append((seed, fault))
            seed += 1
    finally:
        runner.close()
    elapsed = time.monotonic() - started
    print("soak: %d runs, %d keys, %d faults, %.0f s, peak RSS of a run %d KiB" %
          (runs, keys, len(faults), elapsed, runner.max_rss_kb))
    for seed, fault in faults:
        print("  seed %d: %s" % (seed, fault))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
