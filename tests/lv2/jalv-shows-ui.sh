#!/bin/sh
# SPDX-License-Identifier: ISC
# jalv, a real LV2 host, runs the tampura instrument on a dummy JACK server under Xvfb and shows
# its X11 user interface; the screen is then captured and must show the editor's panel.
# Usage: jalv-shows-ui.sh BUNDLE SCREENSHOT_TOOL OUTPUT.png
set -u
bundle=$1 screenshot=$2 output=$3
. "$(dirname "$0")/host-test.sh"
require_tools Xvfb jackd jack_lsp jalv.gtk3
open_work_folder "$bundle"

Xvfb -displayfd 3 -screen 0 800x600x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
server=$jack_server_name
start_jack_server "$server" "$work/jackd.log" || {
  echo "FAIL: no JACK server would start"; cat "$work/jackd.log"; exit 1; }
JACK_DEFAULT_SERVER=$server LV2_PATH="$work/lv2" \
  jalv.gtk3 -c PR_S_1_ON=1 urn:ovnr:drones:kelvaro >"$work/jalv.log" 2>&1 &
jalv=$!
pids="$jalv $pids"
# jalv names its UI, then maps and paints the window: each is waited for, not timed, so that a
# busy machine only makes the test slower. The bounds are there for a host that never gets there.
for _ in $(seq 100); do
  grep -q "UI:" "$work/jalv.log" && break
  kill -0 "$jalv" 2>>"$work/jalv.log" || {
    echo "FAIL: jalv ended early"; cat "$work/jalv.log"; exit 1; }
  sleep 0.1
done
grep -q "UI:.*urn:ovnr:drones:ui" "$work/jalv.log" || {
  echo "FAIL: jalv did not choose the bundle's UI"; cat "$work/jalv.log"; exit 1; }
# The panel is 337 x 267 pixels of pictures; an empty screen or a bare window has far fewer.
lit=0
for _ in $(seq 60); do
  kill -0 "$jalv" 2>>"$work/jalv.log" || {
    echo "FAIL: jalv ended early"; cat "$work/jalv.log"; exit 1; }
  lit=$("$screenshot" "$output") || { echo "FAIL: no screenshot"; exit 1; }
  [ "$lit" -ge 60000 ] && break
  sleep 0.5
done
if [ "$lit" -lt 60000 ]; then
  echo "FAIL: only $lit lit pixels on the screen ($output)"; cat "$work/jalv.log"; exit 1
fi
echo "PASS: jalv shows the editor ($lit lit pixels, $output)"
