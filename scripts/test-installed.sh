#!/usr/bin/env bash
# Tests what the packages install: test-installed.sh BUILD. Makes the Debian packages from a built
# tree, unpacks them into a fresh root and runs each installed host from there, with no build
# path and no LD_LIBRARY_PATH: a fund transcript on the demo database in a temporary home (the
# repair starts the installed query tool), a transcript of each ledger build, a finger transcript
# through the installed elevated server; then each GUI host draws its window offscreen. Prints
# "installed: N passed, F failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: test-installed.sh BUILD}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

if ! (cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "installed: failed"
  exit 1
fi
for deb in "$work"/packages/*.deb; do
  dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Installed-Size\|Depends\): /  /p'
  dpkg-deb -x "$deb" "$work/root"
done
usr=$work/root/usr

# transcript NAME HOST SCRIPT: runs the script through the installed host with the options of its
# `# args:` header in a fresh folder and home, and compares standard output with SCRIPT's .out.
transcript() {
  local name=$1 host=$2 script=$3 dir=$work/run/$1 header
  mkdir -p "$dir/home"
  header=$(sed -n 's/^# args: //p' "$script" | head -n 1)
  header=${header//\$WORK/$dir}
  local -a args=()
  eval "args=($header)"
  local expected_exit
  expected_exit=$(sed -n 's/^# exit: //p' "$script" | head -n 1)
  (cd "$dir" && env -u LD_LIBRARY_PATH HOME="$dir/home" OPTDESK_REGISTRY_ROOT= \
    "$usr/bin/$host" "${args[@]}" "$script" >"$dir/out" 2>"$dir/err")
  local rc=$?
  if [ "$rc" -eq "${expected_exit:-0}" ] && diff -u "${script%.*}.out" "$dir/out" >"$dir/diff"; then
    ok "$name"
  else
    fail "$name (exit $rc)"
    head -n 40 "$dir/diff" "$dir/err"
  fi
}

transcript fund-repair fund-host "$root/hosts/fund/tests/transcripts/repair_conventional_name.fund"
transcript ledger-full ledger-host "$root/hosts/ledger/tests/transcripts/company_name.ledger"
transcript ledger-older ledger-host "$root/hosts/ledger/tests/transcripts-older/open.ledger"
transcript finger-elevation finger-host "$root/hosts/finger/tests/transcripts/elevation_ok.finger"

# Every host answers --version with the packages' version and has its manual page.
version=$(dpkg-deb --field "$(ls "$work"/packages/optdesk-fund_*.deb)" Version)
for host in fund-host ledger-host finger-host; do
  if [ "$(env -u LD_LIBRARY_PATH "$usr/bin/$host" --version)" = "$host (optdesk) $version" ] &&
    gzip -dc "$usr/share/man/man1/$host.1.gz" | grep -q '^\.SH COMMANDS'; then
    ok "$host --version and manual page"
  else
    fail "$host --version and manual page"
  fi
done

# Each GUI host starts offscreen and draws a window; the pictures stay in BUILD/installed/ for a
# person to look at.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
shots=$build/installed
mkdir -p "$shots"
# screenshot HOST OPTIONS SCRIPT-LINES...: the host runs the lines and draws into HOST.png, at
# the end or where a line says PNG (a modal sheet is drawn while it is open).
screenshot() {
  local host=$1 options=$2 png=$shots/$1.png
  shift 2
  rm -f "$png"
  local -a lines=("${@//PNG/$png}")
  [[ "$*" == *PNG* ]] || options="$options --screenshot $png"
  # shellcheck disable=SC2086 # the options are words
  if printf '%s\n' "${lines[@]}" | (cd "$work" && env -u LD_LIBRARY_PATH HOME="$work/run" \
      "$usr/bin/$host" $options >"$work/$host.out" 2>&1) &&
    [ -s "$shots/$host.png" ]; then
    ok "$host draws $png"
  else
    fail "$host screenshot"
    tail -n 20 "$work/$host.out"
  fi
}
screenshot fund-host --demo "open w_syspro"
screenshot ledger-host --demo "run SystemSetting"
screenshot finger-host "" "plugin Fingerprints pages=Fingerprints" load "system create" "system show" \
  "screenshot PNG" "sheet cancel"

echo "installed: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
