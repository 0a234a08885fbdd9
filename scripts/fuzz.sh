#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (build/fuzz), and runs each of them -- all
# at once -- for SECONDS (default 600). New inputs go to build/fuzz/corpus/NAME,
# findings to build/fuzz/findings/NAME/; a finding worth keeping goes into
# tests/fuzz/NAME/, whose files the tests replay.
# Usage: scripts/fuzz.sh [SECONDS [NAME...]]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="$src/build/fuzz"
CC=clang CXX=clang++ cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOSMORA_FUZZ=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$src"/tests/fuzz/*_fuzz.cpp; do
    n="$(basename "$f" _fuzz.cpp)"
    names+=("$n")
  done
fi
targets=()
for n in "${names[@]}"; do targets+=("kosmora_fuzz_$n"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
pids=()
for n in "${names[@]}"; do
  mkdir -p "$build/corpus/$n" "$build/findings/$n"
  "$build/kosmora_fuzz_$n" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$n/" "$build/corpus/$n" "$src/tests/fuzz/$n" \
    >"$build/$n.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  n="${names[$i]}"
  echo "$n: $(grep -E '^stat::number_of_executed_units' "$build/$n.log" | awk '{print $2}') runs," \
    "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$build/$n.log" | tail -n 1)" \
    "$(ls "$build/findings/$n" | wc -l) findings"
done
exit "$status"
