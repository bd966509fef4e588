#!/usr/bin/env bash
# Builds and starts the fund host on the demo database (created on first use): its main window
# when a display is available, else the terminal host reading commands. Extra arguments go to
# fund-host (and keep it in the terminal).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"
db="$root/demo/fund-demo.db"
mkdir -p "$(dirname "$db")"
args=(--db "$db" --demo)
[ $# -gt 0 ] || args+=(--gui)
exec "$root/build/hosts/fund/fund-host" "${args[@]}" "$@"
