#!/usr/bin/env bash
# Draws the windows the README shows, offscreen (no display needed), each opened by a short script
# of its host's commands:
#   bash scripts/screenshots.sh [fund] [ledger] [finger]      (all three without arguments)
# fund: every fund window on the demo database into docs/CLASS.png. ledger: every tab of the system
# parameters (general ledger, settlement centre "JS", an institution account set), the adjusting
# periods' status dialog, in "CHS" and in "EN" (with the demo's English resource file,
# hosts/ledger/demo/english.ledger), the older build's dialog and the suite's window into
# docs/ledger/. finger: the settings sheet's General page and a plug-in page in English and German,
# and the elevated sheet, into docs/finger/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
[ $# -gt 0 ] || set -- fund ledger finger
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/xdg-runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

# Builds TARGETS quietly: the build's output shows only when it fails.
build_targets() {
  local log
  log=$(mktemp)
  echo "building $* ..." >&2
  if ! { cmake -S "$root" -B "$build" -G Ninja && cmake --build "$build" --target "$@"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

# shoot HOST FOLDER PREFIX ENTRIES...: each entry NAME|COMMANDS (separated by ' ^ ') is piped, after
# the commands of the file PREFIX, into HOST FOLDER/NAME.png.
shoot() {
  local host=$1 folder=$2 prefix=$3
  shift 3
  for entry in "$@"; do
    local name=${entry%%|*} commands=${entry#*|}
    { cat "$prefix"; printf '%s\n' "${commands// ^ /$'\n'}"; } | "$host" "$folder/$name.png" >/dev/null
    echo "${folder#"$root"/}/$name.png"
  done
}

fund() {
  "$root/scripts/build-fund.sh"
  local entries=(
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
  for entry in "${entries[@]}"; do
    local class=${entry%%|*} commands=${entry#*|}
    printf '%s\nscreenshot %s\n' "${commands//;/$'\n'}" "$root/docs/$class.png" |
      "$build/hosts/fund/fund-host" --demo >/dev/null
    echo "docs/$class.png"
  done
}

# The dialog the script leaves open, drawn into the file named.
ledger_host() { "$build/hosts/ledger/ledger-host" --demo --screenshot "$1"; }

ledger() {
  build_targets ledger-host ledger-host-gui optdesk_ledger optdesk_ledger_older
  local docs="$root/docs/ledger" english="$root/hosts/ledger/demo/english.ledger"
  # LANGUAGE PREFIX RESOURCES NAMES: the system parameters' tabs and the status dialog with
  # periods in two years, into PREFIXNAME.png.
  ledger_set() {
    local language=$1 prefix=$2 resources=$3 names=$4
    local gl="props \"Language=$language;SUBID=GL;R7Version=STD;\""
    local js="props \"Language=$language;SUBID=JS;R7Version=STD;\""
    local adjust="profile GL StartYear 2024 ^ $names ^ adjust status 2024 13 closed ^ adjust status 2025 13 open"
    adjust+=" ^ adjust status 2025 14 open ^ adjust unposted 2025 14"
    shoot ledger_host "$docs" "$resources" \
      "${prefix}system|$gl ^ run SystemSetting" \
      "${prefix}gl_basic|$gl ^ run SystemSetting ^ tab Stab 1" \
      "${prefix}gl_vouchers|$gl ^ run SystemSetting ^ tab Stab 1 ^ tab stabGl 1" \
      "${prefix}gl_budget|$gl ^ run SystemSetting ^ tab Stab 1 ^ tab stabGl 2" \
      "${prefix}gl_intercompany|$gl ^ run SystemSetting ^ tab Stab 1 ^ tab stabGl 3" \
      "${prefix}calendar|$gl ^ run SystemSetting ^ tab Stab 2" \
      "${prefix}adjust_tab|$gl ^ profile GL AdjustPeriodCheck 1 ^ $names ^ run SystemSetting ^ tab Stab 4" \
      "${prefix}js_0|$js ^ run SystemSetting ^ tab Stab 3 ^ tab SSTab1 0" \
      "${prefix}js_1|$js ^ run SystemSetting ^ tab Stab 3 ^ tab SSTab1 1" \
      "${prefix}js_2|$js ^ run SystemSetting ^ tab Stab 3 ^ tab SSTab1 2" \
      "${prefix}js_3|$js ^ run SystemSetting ^ tab Stab 3 ^ tab SSTab1 3" \
      "${prefix}js_4|$js ^ run SystemSetting ^ tab Stab 3 ^ tab SSTab1 4" \
      "${prefix}institution_gl_basic|$gl ^ profile GL GaSystem 1 ^ run SystemSetting ^ tab Stab 1" \
      "${prefix}adjust_status|$gl ^ $adjust ^ run AdjustPeriodOpen ^ select trvYear 2025"
  }
  ledger_set CHS "" /dev/null "adjust define 13 审计调整 ^ adjust define 14 复核"
  ledger_set EN en_ "$english" "adjust define 13 \"Audit adjustment\" ^ adjust define 14 Review"
  # The older build's dialog, with the settlement centre installed so that all five tabs show.
  older_host() { "$build/hosts/ledger/ledger-host" --older --demo --screenshot "$1"; }
  local tab=0
  for name in system gl calendar business interest; do
    shoot older_host "$docs" /dev/null "older_$name|setting ZRESC Setup 1 ^ run SystemSetting ^ tab Stab $tab"
    tab=$((tab + 1))
  done
  printf '' | ledger_host "$docs/suite_window.png" >/dev/null
  echo "docs/ledger/suite_window.png"
}

finger() {
  build_targets finger-host finger-host-gui finger-elevated-server optdesk_finger finger_sample_plugins
  local docs="$root/docs/finger"
  # The suite's launcher is installed, so that the General page's option can take effect.
  local launcher='reg set HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" VSZRLauncher sz "C:\VSZR\launcher.exe"'
  for language in en de; do
    local id=0x0409
    [ "$language" = de ] && id=0x0407
    for page in general plugin; do
      local turn=""
      [ "$page" = plugin ] && turn="sheet page 1"
      printf '%s\n' "language $id" "$launcher" "plugin Fingerprints pages=Fingerprints" load "system create" \
        "system show" "$turn" "screenshot $docs/${page}_$language.png" "sheet cancel" |
        "$build/hosts/finger/finger-host" >/dev/null
      echo "docs/finger/${page}_$language.png"
    done
  done
  # The elevated sheet, drawn by the elevated server process after the prompt was accepted.
  printf '%s\n' "$launcher" "plugin Fingerprints pages=Fingerprints" "elevation server ok" "elevation accept" load \
    "system create" "system show" "sheet elevate" "remote screenshot $docs/elevated_en.png" "remote sheet cancel" |
    "$build/hosts/finger/finger-host" >/dev/null 2>&1
  echo "docs/finger/elevated_en.png"
}

for part in "$@"; do
  case $part in
    fund | ledger | finger) "$part" ;;
    *) echo "usage: screenshots.sh [fund] [ledger] [finger]" >&2; exit 1 ;;
  esac
done
