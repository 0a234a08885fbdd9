#!/usr/bin/python3
"""What showing and printing cost the user, measured on this machine:

  window   the window on a virtual X display (Xvfb) during "Motion Along
           the Ecliptic" and the split screen at delay 0: the program's
           processor time as a share of one core over the measured seconds
           (from /proc), its memory (resident set) and threads at the end,
           and the X server's share;
  printer  a printed dot-matrix page (the time line worksheet on the
           nine-pin printer, headless): the write calls to the printer's
           file (strace -c -e write) and the bytes written;
  page     the page (build/web/site) in Debian's chromium, headless, during
           the same animations: main-thread time a frame, from the
           browser's performance timeline (tools/page_frame_cost.js); and,
           for comparison, the same of a bare page whose canvas changes a
           little each frame.

With --before REV the same is measured, turn about, on the program as it
was at REV (a git revision of this repository), built into build/before
(native) and build/before-src/build/web (the page) from a work tree of REV
in build/before-src; so before and after come from the same machine and
the same run.

Usage: tools/picture_costs.py [--before REV] [--seconds S] [--rounds N]
                              [--screen WxHxD] [window] [printer] [page]
  (all three without a name). The program measured is build/plain/kosmora
  and build/web/site (scripts/test.sh and scripts/web.sh make them).
  Needs Xvfb and x11-utils, strace, node and chromium with puppeteer-core
  (scripts/deps.sh test, web and browser install them). Best run on a quiet
  machine: the load average is printed.
"""

import argparse
import ctypes
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")

# The setup: every body, a calculation interval of one day, delay 0, the
# printer, colour.
def setup_bytes(printer):
    return bytes(70) + b"\x77\x01\x00\x00\x00" + printer.encode() + b"C"

# The animations, from the title screen: the keys as the key-script names
# them.
ANIMATIONS = {
    "ecliptic": ["x", "Down", "Enter", "Enter", "Enter", "Enter", "Enter", "y", "Enter"],
    "split": ["x", "Down", "Down", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
              "y", "Enter"],
}
BROWSER_KEYS = {"Down": "ArrowDown", "Enter": "Enter"}
X_KEYSYMS = {"Down": "Down", "Enter": "Return", "Esc": "Escape"}
PRINTED_TIME_LINE = ("x{Down}{Down}{Down}{Enter}{Home}{Enter}{Enter}{Enter}{Enter}{Enter}"
                     "{idle:600000}Y{idle:100} {idle:600000}{Esc}{Alt-X}")


def fail(text):
    print(f"picture_costs.py: {text}", file=sys.stderr)
    sys.exit(1)


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


# ---- the builds

class Build:
    def __init__(self, name, tree, native):
        self.name = name
        self.kosmora = os.path.join(native, "kosmora")
        self.site = os.path.join(tree, "build", "web", "site")


def build_before(rev, jobs):
    tree = os.path.join(SOURCE, "build", "before-src")
    native = os.path.join(SOURCE, "build", "before")
    if os.path.isdir(tree):
        run(["git", "-C", tree, "checkout", "-q", "--detach", rev])
    else:
        run(["git", "-C", SOURCE, "worktree", "add", "-q", "--detach", tree, rev])
    quiet = {"stdout": subprocess.DEVNULL}
    run(["cmake", "-S", tree, "-B", native, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
        **quiet)
    run(["cmake", "--build", native, "-j", str(jobs), "--target", "kosmora", "kosmora_window"],
        **quiet)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    run([os.path.join(tree, "scripts", "giflib_source.sh"), os.path.join(tree, "build", "giflib")],
        **quiet)
    web = os.path.join(tree, "build", "web")
    run(["emcmake", "cmake", "-S", tree, "-B", web, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
        env=env, **quiet)
    run(["cmake", "--build", web, "-j", str(jobs)], env=env, **quiet)
    return Build(f"before ({rev})", tree, native)


def program_folder(printer):
    folder = tempfile.mkdtemp(prefix="kosmora-costs-")
    for name in os.listdir(os.path.join(SOURCE, "data")):
        if name.endswith(".txt"):
            shutil.copy(os.path.join(SOURCE, "data", name), folder)
    with open(os.path.join(folder, "kosetup4.1"), "wb") as f:
        f.write(setup_bytes(printer))
    return folder


# ---- the window

class FakeKeys:
    """Key presses on an X display through its XTEST extension."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            fail(f"cannot open the display {display}")

    def press(self, name, alt=False):
        def code(keysym):
            return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(keysym.encode()))
        key = code(X_KEYSYMS.get(name, name))
        if alt:
            self.xtst.XTestFakeKeyEvent(self.dpy, code("Alt_L"), 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, key, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, key, 0, 0)
        if alt:
            self.xtst.XTestFakeKeyEvent(self.dpy, code("Alt_L"), 0, 0)
        self.x.XFlush(self.dpy)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status_of(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            values[key] = value.strip()
    return int(values["VmRSS"].split()[0]) / 1024, int(values["Threads"])


def start_xvfb(screen):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0", screen],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(read, 1)
        if not c:
            fail("Xvfb did not start (package xvfb)")
        number += c
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def window_shown(display):
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=display))
    return '"KOSMORA' in tree.stdout


def measure_window(build, animation, seconds, screen):
    xvfb, display = start_xvfb(screen)
    folder = program_folder("L")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    prog = subprocess.Popen([build.kosmora], cwd=folder, env=env, stderr=subprocess.DEVNULL)
    try:
        for _ in range(300):
            if prog.poll() is not None:
                fail(f"{build.kosmora} ended before its window opened")
            if window_shown(display):
                break
            time.sleep(0.1)
        else:
            fail("no window named KOSMORA appeared")
        time.sleep(1.5)
        keys = FakeKeys(display)
        for key in ANIMATIONS[animation]:
            keys.press(key)
            time.sleep(0.4)
        time.sleep(2)  # under way
        cpu0, xcpu0, t0 = cpu_seconds(prog.pid), cpu_seconds(xvfb.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, xcpu1, t1 = cpu_seconds(prog.pid), cpu_seconds(xvfb.pid), time.monotonic()
        rss, threads = status_of(prog.pid)
        keys.press("x", alt=True)
        keys.close()
        try:
            prog.wait(10)
        except subprocess.TimeoutExpired:
            pass
        return {"cpu": 100 * (cpu1 - cpu0) / (t1 - t0), "x": 100 * (xcpu1 - xcpu0) / (t1 - t0),
                "rss": rss, "threads": threads}
    finally:
        if prog.poll() is None:
            prog.kill()
            prog.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


# ---- the printer

def measure_printer(build):
    folder = program_folder("N")
    try:
        summary = os.path.join(folder, "strace.txt")
        page = os.path.join(folder, "page.prn")
        run(["strace", "-f", "-c", "-e", "trace=write", "-P", page, "-o", summary, build.kosmora,
             "--headless", "--keys", PRINTED_TIME_LINE, "--printer", page], cwd=folder,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        writes = 0
        with open(summary) as f:
            for line in f:
                parts = line.split()
                if parts and parts[-1] == "write":
                    writes = int(parts[3])
        return {"writes": writes, "bytes": os.path.getsize(page)}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# ---- the page

def measure_page(build, animation, seconds):
    """animation None: a bare page whose canvas changes each frame."""
    site = "--bare" if animation is None else build.site
    if animation is not None and not os.path.isfile(os.path.join(site, "index.html")):
        fail(f"no page in {site} (scripts/web.sh builds it)")
    keys = " ".join(BROWSER_KEYS.get(k, k) for k in ANIMATIONS.get(animation, []))
    out = subprocess.run(["node", os.path.join(SOURCE, "tools", "page_frame_cost.js"), site,
                          keys, str(seconds)], capture_output=True, text=True)
    if out.returncode != 0:
        fail(out.stderr.strip())
    return json.loads(out.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", metavar="REV")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--screen", default="1920x1080x24")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("what", nargs="*", metavar="window|printer|page")
    args = parser.parse_args()
    what = args.what or ["window", "printer", "page"]
    if any(w not in ("window", "printer", "page") for w in what) or args.seconds <= 0:
        parser.error("measures: window, printer, page")
    builds = [Build("now", SOURCE, os.path.join(SOURCE, "build", "plain"))]
    if args.before:
        builds.insert(0, build_before(args.before, args.jobs))
    for b in builds:
        if not os.access(b.kosmora, os.X_OK):
            fail(f"no program {b.kosmora}")

    print(f"load average: {' '.join(open('/proc/loadavg').read().split()[:3])}")
    results = {}
    for _ in range(args.rounds):
        for b in builds:
            r = results.setdefault(b.name, {})
            if "window" in what:
                for animation in ANIMATIONS:
                    r.setdefault(f"window {animation}", []).append(
                        measure_window(b, animation, args.seconds, args.screen))
            if "printer" in what:
                r.setdefault("printer", []).append(measure_printer(b))
            if "page" in what:
                for animation in ANIMATIONS:
                    r.setdefault(f"page {animation}", []).append(
                        measure_page(b, animation, args.seconds))
    if "page" in what:
        results["a bare canvas page, 10 x 10 pixels put each frame"] = {
            "page floor": [measure_page(None, None, args.seconds) for _ in range(args.rounds)]}
    print(f"load average: {' '.join(open('/proc/loadavg').read().split()[:3])}")

    def median(rows, key):
        return statistics.median(row[key] for row in rows)

    for name, r in results.items():
        print(f"== {name}")
        for animation in ANIMATIONS:
            rows = r.get(f"window {animation}")
            if rows:
                print(f"window, {animation:8}  {median(rows, 'cpu'):5.1f} % of a core "
                      f"(X server {median(rows, 'x'):4.1f} %), {median(rows, 'rss'):5.1f} MB "
                      f"resident, {median(rows, 'threads'):.0f} threads")
        if "printer" in r:
            p = r["printer"][-1]
            print(f"printer, nine-pin time line page: {p['writes']} write calls, "
                  f"{p['bytes']} bytes")
        for animation in list(ANIMATIONS) + ["floor"]:
            rows = r.get(f"page {animation}")
            if rows:
                print(f"page, {animation:8}  {median(rows, 'msPerFrame'):.3f} ms main thread a "
                      f"frame, of it {median(rows, 'cpuMsPerFrame'):.3f} ms its processor time "
                      f"({median(rows, 'frames'):.0f} frames; run-time's task counter "
                      f"{median(rows, 'taskDurationMsPerFrame'):.3f} ms)")


if __name__ == "__main__":
    main()
