#!/usr/bin/env bash
# Builds what the fund host needs and starts it on the demo database (created on first use): its
# main window when a display is available, else the terminal host reading commands.
#   demo.sh [--reset] [FUND-HOST ARGS...]
# --reset makes the demo database again (its periods follow the day it is made). Other arguments
# go to fund-host (and keep it in the terminal).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
db="$root/demo/fund-demo.db"

if [ "${1:-}" = "--reset" ]; then
  shift
  rm -f "$db"
fi

"$root/scripts/build-fund.sh"

# Qt wants a runtime folder only its user can enter; a session without one gets a private one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/xdg-runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

mkdir -p "$(dirname "$db")"
args=(--db "$db" --demo)
[ $# -gt 0 ] || args+=(--gui)
exec "$build/hosts/fund/fund-host" "${args[@]}" "$@"
