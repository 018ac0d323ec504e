#!/usr/bin/env bash
# Starts a private Firebird 3 server on 127.0.0.1:3050 for the test run.
# Sourced by test.sh and asan.sh: exports TERAVO_TEST_FIREBIRD (a folder the server may write
# databases in), TERAVO_TEST_FIREBIRD_USER, TERAVO_TEST_FIREBIRD_PASSWORD and FB_PID, and defines
# stop_firebird_server, which the script that sourced it calls when its run ends.
set -euo pipefail

# Stops the server (FB_PID) and removes its folder. Now and then the server ignores SIGTERM after a
# run and would hold the run for minutes; it holds nothing the run still needs, so after 20 s it
# is killed.
stop_firebird_server() {
  local pid="${FB_PID:-}" tenths=0
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do
      if [ "$tenths" -ge 200 ]; then
        echo "firebird-test-server: the server did not stop in 20 s; killing it" >&2
        kill -9 "$pid" 2>/dev/null || true
        break
      fi
      sleep 0.1
      tenths=$((tenths + 1))
    done
    wait "$pid" 2>/dev/null || true
  fi
  if [ -n "${TERAVO_TEST_FIREBIRD:-}" ]; then rm -rf "$TERAVO_TEST_FIREBIRD"; fi
}

FB_PASS=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb

if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  echo "firebird-test-server: port 3050 is taken; stop the other Firebird server first" >&2
  exit 1
fi
echo "create or alter user sysdba password '$FB_PASS' using plugin Srp; commit;" |
  setpriv --reuid=firebird --regid=firebird --init-groups isql-fb -q -user sysdba "$SECURITY_DB" >/dev/null

FBDIR=$(mktemp -d /tmp/teravo-fb.XXXXXX)
chown firebird:firebird "$FBDIR"
chmod 0777 "$FBDIR"
setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird >"$FBDIR/server.log" 2>&1 &
FB_PID=$!
for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break; sleep 0.1; done
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  echo "firebird-test-server: the server did not start; its log:" >&2
  cat "$FBDIR/server.log" >&2
  TERAVO_TEST_FIREBIRD="$FBDIR" stop_firebird_server
  exit 1
fi
export TERAVO_TEST_FIREBIRD="$FBDIR" TERAVO_TEST_FIREBIRD_USER=SYSDBA TERAVO_TEST_FIREBIRD_PASSWORD="$FB_PASS" FB_PID
