#!/usr/bin/env bash
# The speed of the WebAssembly build under node against the native build:
# builds the benchmarks of bench/ both ways (build/plain/kosmora_bench with
# the benchmark library, build/web/kosmora_bench.js with its stand-in),
# runs them by turns, and prints each benchmark's time in both (the median
# of the rounds) and how many times slower the web build is. The target for
# an animation frame and a worksheet is 2 times at most. Best run on a
# quiet machine: the load average is printed first.
# Usage: tools/web_bench.sh [--rounds N] [--min-time SECONDS] [REGEX]
#   REGEX picks the benchmarks by name (all of them without it).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
rounds=3 min_time=0.5 filter=.
usage() {
  echo "usage: tools/web_bench.sh [--rounds N] [--min-time SECONDS] [REGEX]" >&2
  exit 64
}
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage; rounds="$2"; shift 2 ;;
    --min-time) [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage; min_time="$2"; shift 2 ;;
    -*) usage ;;
    *) [ "$filter" = . ] || usage; filter="$1"; shift ;;
  esac
done

echo "== native build" >&2
native="$src/build/plain"
[ -f "$native/CMakeCache.txt" ] || cmake -S "$src" -B "$native" -G Ninja >/dev/null
cmake --build "$native" -j 6 --target kosmora_bench >&2
echo "== web build" >&2
"$src/scripts/deps.sh" web >&2
# emscripten's own tools find Debian's JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
web="$src/build/web"
[ -f "$web/CMakeCache.txt" ] ||
  emcmake cmake -S "$src" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$web" -j 6 --target kosmora_bench >&2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=("--benchmark_filter=$filter" "--benchmark_min_time=$min_time")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  echo "== round $round of $rounds" >&2
  "$native/kosmora_bench" "${args[@]}" >"$work/native.$round" 2>"$work/native.err" ||
    { cat "$work/native.err" >&2; exit 1; }
  node "$web/kosmora_bench.js" "${args[@]}" >"$work/web.$round" 2>"$work/web.err" ||
    { cat "$work/web.err" >&2; exit 1; }
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

/usr/bin/python3 - "$work" "$rounds" <<'PY'
import re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
# NAME  TIME UNIT  CPU UNIT  ITERATIONS, as both programs print it.
line = re.compile(r"^(\S+)\s+([0-9.e+]+) (ns|us|ms|s)\s+[0-9.e+]+ (?:ns|us|ms|s)\s+\d+$")
scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
times = {"native": {}, "web": {}}
order = []
for kind in times:
    for r in range(1, rounds + 1):
        for text in open(f"{work}/{kind}.{r}"):
            m = line.match(text.rstrip("\n"))
            if not m:
                continue
            name = m.group(1)
            if name not in order:
                order.append(name)
            times[kind].setdefault(name, []).append(float(m.group(2)) * scale[m.group(3)])

def show(ns):
    for unit in ("s", "ms", "us"):
        if ns >= scale[unit]:
            return f"{ns / scale[unit]:#8.3g} {unit}"
    return f"{ns:#8.3g} ns"

width = max([len(n) for n in order] + [9])
print(f"{'benchmark':<{width}}  {'native':>11}  {'node':>11}  {'ratio':>5}")
for name in order:
    if name not in times["native"] or name not in times["web"]:
        print(f"{name:<{width}}  only in the {'native' if name in times['native'] else 'web'} build")
        continue
    native = statistics.median(times["native"][name])
    web = statistics.median(times["web"][name])
    ratio = web / native
    note = "  over 2 times" if ratio > 2.0 else ""
    print(f"{name:<{width}}  {show(native)}  {show(web)}  {ratio:5.2f}{note}")
PY
