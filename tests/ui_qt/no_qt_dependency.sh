#!/usr/bin/env bash
# The suite's libraries and the exporter never link Qt: only the window
# plugin does, so a console-only machine runs them without Qt installed.
#   no_qt_dependency.sh FILE...
set -euo pipefail
status=0
for file in "$@"; do
  needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || { echo "FAILED: $file: no dynamic section read"; status=1; continue; }
  if echo "$needed" | grep -i 'qt'; then
    echo "FAILED: $(basename "$file") needs Qt"
    status=1
  fi
done
exit $status
