#!/usr/bin/env bash
# Builds and starts the fund host on the demo database (created on first use), reading commands
# from the terminal. Extra arguments go to fund-host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"
db="$root/demo/fund-demo.db"
mkdir -p "$(dirname "$db")"
args=(--db "$db")
[ -f "$db" ] || args+=(--demo)
exec "$root/build/hosts/fund/fund-host" "${args[@]}" "$@"
