#!/usr/bin/env bash
# A short soak: random key scripts from fixed seeds, from a fresh start and
# from an existing setup, each ended by the no-hang keys (tools/soak.py says
# what is checked after every run). About 20 seconds under the sanitizers;
# a few seconds with a plain build. A fault names its seed; rerun it with
#   tools/soak.py --binary PROGRAM --seed SEED --runs 1 --verbose
# Usage: soak.sh <kosmora-binary> <source-dir>
set -u
kosmora="${1:?usage: soak.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: soak.sh <kosmora-binary> <source-dir>}"
if grep -q __asan_init "$kosmora"; then
  runs=250 seconds=20
else
  runs=60 seconds=5
fi
exec /usr/bin/python3 "$src/tools/soak.py" --binary "$kosmora" --source "$src" \
  --seed 1 --runs "$runs" --seconds "$seconds" --shrink-seconds 30
