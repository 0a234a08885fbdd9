#!/usr/bin/env bash
# The events table against the sky (PyEphem): on a sample of years every
# kind of event stays below its measured largest difference plus a little
# (tools/event_accuracy.py, docs/accuracy.md), and every event has its
# partner, so that an event missed, doubled or misnamed fails.
# Usage: event_accuracy.sh <kosmora-binary> <source-dir>
set -euo pipefail
kosmora="${1:?usage: event_accuracy.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: event_accuracy.sh <kosmora-binary> <source-dir>}"
if ! /usr/bin/python3 -c "import ephem" 2>/dev/null; then
  echo "skipped: python3-ephem (PyEphem) is not installed"
  exit 0
fi
exec /usr/bin/python3 "$src/tools/event_accuracy.py" --check "$kosmora"
