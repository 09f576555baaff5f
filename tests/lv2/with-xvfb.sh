#!/bin/sh
# Runs a command with DISPLAY on a virtual X server of its own, which ends with it.
# Usage: with-xvfb.sh COMMAND [ARGUMENT...]
set -u
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 0; }
displayfile=$(mktemp)
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 3>"$displayfile" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$displayfile")"
export DISPLAY
rm -f "$displayfile"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
