#!/usr/bin/env bash
# with-server.sh COMMAND [ARG...]: runs COMMAND beside a throwaway PostgreSQL cluster and removes
# the cluster afterwards, also when COMMAND fails or is interrupted.
#
# The cluster lives in a fresh temporary folder, owned by an unprivileged user (nobody when run as
# root), listens on a Unix socket in that folder and on 127.0.0.1 only, and holds the database
# `optdesk` with the fund schema and the server functions the windows use, made from the template
# `optdesk_template` (from which tests make databases of their own). COMMAND sees
#   OPTDESK_TEST_ODBC       an ODBC connection string for it, without a password
#   OPTDESK_ODBC_PASSWORD   the password (a fresh random one)
#   OPTDESK_TEST_TEMPLATE   the template database to make fresh databases from
# and, for programs built with LeakSanitizer, the suppression of a leak inside the PostgreSQL ODBC
# driver (scripts/lsan-odbc-driver.supp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || { echo "usage: with-server.sh COMMAND [ARG...]" >&2; exit 2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "with-server.sh: PostgreSQL is not installed (scripts/setup.sh)" >&2; exit 2; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u nobody --)
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/optdesk-pg.XXXXXX")
cleanup() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
chmod 700 "$dir"
[ ${#as_owner[@]} -eq 0 ] || chown nobody "$dir"

password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
(umask 077 && printf '%s\n' "$password" >"$dir/pw")
[ ${#as_owner[@]} -eq 0 ] || chown nobody "$dir/pw"
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U optdesk --pwfile="$dir/pw" --auth=scram-sha-256 \
  -E UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
rm -f "$dir/pw"

# A port of the loopback that nothing else holds: the server itself says when it is taken.
started=
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + RANDOM % 30000))
  if "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
       -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c full_page_writes=off -c max_connections=60" \
       start >/dev/null 2>&1; then
    started=1
    break
  fi
done
[ -n "$started" ] || { cat "$dir/server.log" >&2; echo "with-server.sh: the server did not start" >&2; exit 1; }

export PGPASSWORD=$password
psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U optdesk)
# Tests make databases of their own from the template; nobody connects to it.
"${psql[@]}" -d postgres -c "CREATE DATABASE optdesk_template"
"${psql[@]}" -d optdesk_template -f "$root/hosts/fund/sql/server.sql" -f "$root/hosts/fund/sql/schema.sql" >/dev/null
"${psql[@]}" -d postgres -c "CREATE DATABASE optdesk TEMPLATE optdesk_template"
unset PGPASSWORD

export OPTDESK_TEST_ODBC="Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=optdesk;UID=optdesk"
export OPTDESK_ODBC_PASSWORD=$password
export OPTDESK_TEST_TEMPLATE=optdesk_template
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/scripts/lsan-odbc-driver.supp
status=0
"$@" || status=$?
exit $status
