#!/usr/bin/env bash
# Builds and runs every test: a plain build, then AddressSanitizer with UndefinedBehaviorSanitizer,
# then ThreadSanitizer over the tests labelled "tsan". Every flavour runs even when one before it
# failed; the last lines say how each went.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
summary=()

# flavour NAME COMMAND...: runs a flavour's build and tests and records its summary line,
# "NAME: P passed, F failed" from ctest's counts (added up over its ctest runs), or "NAME: failed"
# when it never got to count.
flavour() {
  local name=$1 log
  shift
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local counts failed=0 total=0
  counts=$(grep -oE '[0-9]+ tests? failed out of [0-9]+' "$log" || true)
  rm -f "$log"
  while read -r f _ _ _ _ t; do
    [ -n "$f" ] || continue
    failed=$((failed + f))
    total=$((total + t))
  done <<<"$counts"
  if [ -n "$counts" ] && { [ "$status" -eq 0 ] || [ "$failed" -gt 0 ]; }; then
    summary+=("$name: $((total - failed)) passed, $failed failed")
  elif [ "$status" -eq 0 ]; then
    summary+=("$name: passed")
  else
    summary+=("$name: failed")
  fi
  [ "$status" -eq 0 ] || failures=1
}
failures=0

plain() {
  "$root/scripts/build.sh" "$root/build" &&
    ctest --test-dir "$root/build" --output-on-failure -j "$jobs" &&
    # Once more what runs on a database server, beside a throwaway PostgreSQL cluster.
    "$root/scripts/with-server.sh" ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -R Server
}
asan() {
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DOPTDESK_SANITIZE=address,undefined &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" &&
    # The server's code paths (the ODBC back end, the hosts on a server) under the sanitizers too.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/scripts/with-server.sh" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -R Server
}
# The platform conformance suite once more on the real Windows API under Wine; the suite's own
# last line ("wine: N passed, M failed", or "wine: failed") is the summary.
wine_suite() {
  local log status
  log=$(mktemp)
  "$root/scripts/wine-conformance.sh" "$root/build" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  summary+=("$(tail -n 1 "$log")")
  rm -f "$log"
  [ "$status" -eq 0 ] || failures=1
}
tsan() {
  "$root/scripts/build.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DOPTDESK_SANITIZE=thread &&
    ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L tsan
}

# What the Debian packages install, run from an unpacked tree (needs the plain build).
installed() {
  "$root/scripts/test-installed.sh" "$root/build"
}

flavour plain plain
wine_suite
flavour installed installed
flavour asan+ubsan asan
flavour tsan tsan

echo
printf '%s\n' "${summary[@]}"
exit "$failures"
