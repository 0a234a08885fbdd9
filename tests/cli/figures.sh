#!/usr/bin/env bash
# Every date and figure that the help file and the teacher's guide quote,
# recomputed from the program's --positions and from PyEphem
# (tools/figures.py): a changed figure in the text, or a change in the engine
# that moves an event off its quoted date, fails.
# Usage: figures.sh <kosmora-binary> <source-dir>
set -euo pipefail
kosmora="${1:?usage: figures.sh <kosmora-binary> <source-dir>}"
src="${2:?usage: figures.sh <kosmora-binary> <source-dir>}"
if ! /usr/bin/python3 -c "import ephem" 2>/dev/null; then
  echo "skipped: python3-ephem (PyEphem) is not installed"
  exit 0
fi
exec /usr/bin/python3 "$src/tools/figures.py" "$kosmora"
