#!/bin/sh
# SPDX-License-Identifier: ISC
# jalv, a real LV2 host, runs a freshly made tampura instrument on a dummy JACK server with no
# control set and no preset chosen; what it plays is recorded and must be a drone.
# Usage: jalv-sounds-at-once.sh BUNDLE
set -u
bundle=$1
. "$(dirname "$0")/host-test.sh"
require_tools jackd jalv jack_rec jack_lsp sox
open_work_folder "$bundle"
export JACK_DEFAULT_SERVER=$jack_server_name
start_jack_server "$JACK_DEFAULT_SERVER" "$work/jackd.log" || {
  echo "FAIL: no JACK server would start"; cat "$work/jackd.log"; exit 1; }
# jalv's console reads commands from its input, a pipe this script holds open while it records.
mkfifo "$work/commands"
LV2_PATH="$work/lv2" jalv urn:ovnr:drones:kelvaro <"$work/commands" >"$work/jalv.log" 2>&1 &
pids="$! $pids"
exec 4>"$work/commands"
for _ in $(seq 50); do
  jack_lsp 2>>"$work/lsp.log" | grep -q "Kelvaro:out_right" && break
  sleep 0.1
done
jack_lsp 2>>"$work/lsp.log" | grep -q "Kelvaro:out_right" || {
  echo "FAIL: jalv did not start the plug-in"; cat "$work/jalv.log"; exit 1; }
jack_rec -f "$work/drone.wav" -d 3 Kelvaro:out_left Kelvaro:out_right >"$work/rec.log" 2>&1
rms=$(sox "$work/drone.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
[ -n "$rms" ] || { echo "FAIL: nothing was recorded"; cat "$work/rec.log"; exit 1; }
if awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }'; then
  echo "PASS: a new Kelvaro in jalv sounds at once (RMS $rms)"
else
  echo "FAIL: a new Kelvaro in jalv is silent (RMS $rms)"; cat "$work/jalv.log"; exit 1
fi
