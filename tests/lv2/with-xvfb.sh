#!/bin/sh
# SPDX-License-Identifier: ISC
# Runs a command with DISPLAY on a virtual X server of its own, which ends with it; the screen
# holds a user interface at twice its size whole, as a screenshot of it needs. Without shared
# memory: cairo's X11 surfaces keep some of their shared-memory records past the display's
# closing, which the leak checker of the sanitizer build would report.
# Usage: with-xvfb.sh COMMAND [ARGUMENT...]
set -u
[ -n "$(command -v Xvfb)" ] || { echo "SKIP: Xvfb is not installed"; exit 0; }
work=$(mktemp -d)
Xvfb -displayfd 3 -noreset -extension MIT-SHM -screen 0 1600x1200x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
"$@"
status=$?
kill "$server" 2>>"$work/xvfb.log"
wait "$server"
rm -rf "$work"
exit "$status"
