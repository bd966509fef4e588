#!/usr/bin/env bash
# Builds the platform conformance suite with mingw-w64 against the real Windows headers and
# libraries and runs it with wine64 in a throwaway prefix under a temporary folder, so nothing of
# this machine's own Wine or settings is touched. Prints the suite's output; its last line is
# "wine: N passed, M failed". Usage: wine-conformance.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build}/conformance-wine
shift || true
suite=$root/platform/conformance
cxx=x86_64-w64-mingw32-g++
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)

mkdir -p "$out"
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
"${launcher[@]}" "$cxx" -std=c++20 -O1 -Wall -Wextra -I"$suite/include" \
  "$suite"/main.cpp "$suite"/windows/*.cpp "$suite"/tests/*.cpp \
  -static -o "$out/conformance.exe" -loleaut32 -ladvapi32 -luser32 -lcomctl32 -lgdi32 ||
  { echo "wine: failed"; exit 1; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/optdesk-wine.XXXXXX")
log=$prefix.log
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null; rm -rf "$prefix" "$log"' EXIT
# No Mono or Gecko installer prompts, no menu entries, no display.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY
# Windows without a display: Wine's null graphics driver, which a process takes when it starts.
# This first command also makes the prefix; the wait lets the prefix's own start-up finish and
# the server store the setting, so that the suite's process starts with it.
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
WINEPREFIX="$prefix" "$wineserver" -w
"$wine" "$out/conformance.exe" "$@" 2>/dev/null | tr -d '\r' | tee "$log"
status=${PIPESTATUS[0]}
# A run that died before its summary counts as failed.
tail -n 1 "$log" | grep -qE '^wine: [0-9]+ passed, [0-9]+ failed$' || { echo "wine: failed"; exit 1; }
exit "$status"
