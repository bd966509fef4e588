#!/usr/bin/env bash
# Builds only what fund-host needs (the host, its window library, the query tool and its screen
# module) into build/, quietly: the build's output shows only when it fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "building fund-host ..." >&2
if ! { cmake -S "$root" -B "$build" -G Ninja && cmake --build "$build" --target fund-host; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
