#!/usr/bin/env bash
# Draws every fund window on the demo database into docs/CLASS.png, as the README shows them:
#   bash scripts/screenshots.sh
# Each window is opened by a short script of fund-host's commands (offscreen: no display needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-fund.sh"
host="$root/build/hosts/fund/fund-host"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$root/build/xdg-runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

# CLASS|commands before the screenshot, separated by ';'
windows=(
  "w_syspro|open w_syspro"
  # The demo society's books are enabled this month: opening asks twice before re-initialising.
  "w_first_month|answer yes yes;open w_first_month"
  "w_jkcpset|open w_jkcpset"
  "w_kemu|open w_kemu;expand tv_1 1;expand tv_1 1002;select tv_1 100201"
  "w_qybm|open w_qybm"
  "w_xmlb|open w_xmlb;expand tv_1 10;select tv_1 1001"
  "w_xmqxz|open w_xmqxz"
  "w_xmqbg|open w_xmqbg"
  "w_datafile|open w_datafile"
  "w_redata|open w_redata"
)
for entry in "${windows[@]}"; do
  class=${entry%%|*}
  commands=${entry#*|}
  printf '%s\nscreenshot %s\n' "${commands//;/$'\n'}" "$root/docs/$class.png" |
    "$host" --demo >/dev/null
  echo "docs/$class.png"
done
