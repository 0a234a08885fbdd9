#!/usr/bin/env bash
# The teacher's guide's "Upcoming events" are the program's own table
# (tools/guide_events.py remakes them from kosmora --events 2027-01-01
# 2037-01-01), and every lesson's next good date is an event of them.
# Usage: guide_events.sh <kosmora-binary> <source-dir>
set -euo pipefail
kosmora="${1:?usage: guide_events.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: guide_events.sh <kosmora-binary> <source-dir>}"
exec /usr/bin/python3 "$src/tools/guide_events.py" --check "$kosmora"
