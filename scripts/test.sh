#!/usr/bin/env bash
# Builds and runs every test: a plain build, then AddressSanitizer with UndefinedBehaviorSanitizer,
# then ThreadSanitizer over the tests labelled "tsan".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
# Once more what runs on a database server, beside a throwaway PostgreSQL cluster.
"$root/scripts/with-server.sh" ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -R Server

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DOPTDESK_SANITIZE=address,undefined
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DOPTDESK_SANITIZE=thread
ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L tsan
