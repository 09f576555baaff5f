#!/bin/sh
# jalv, a real LV2 host, runs the tampura instrument on a dummy JACK server under Xvfb and shows
# its X11 user interface; the screen is then captured and must show the editor's panel.
# Usage: jalv-shows-ui.sh BUNDLE SCREENSHOT_TOOL OUTPUT.png
set -u
bundle=$1 screenshot=$2 output=$3
for tool in Xvfb jackd jack_wait jalv.gtk3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
pids=""
# Newest first, each gone before the next is stopped: a JACK server stopped while a client
# still leaves it dies on the broken socket, and keeps its slot in JACK's registry of servers
# (eight in all, for every user of the machine) and its clients' semaphores in /dev/shm.
cleanup() {
  for pid in $pids; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/lv2" && ln -s "$bundle" "$work/lv2/Drones.lv2"

Xvfb -displayfd 3 -screen 0 800x600x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids="$!"
# Every wait below is for an event, with a bound only so that a broken tool cannot hang the test.
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
server="drones-lv2-$$"
JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids="$! $pids"
jack_wait -s "$server" -w -t 10 >/dev/null 2>&1 ||
  { echo "FAIL: jackd did not start"; cat "$work/jackd.log"; exit 1; }
JACK_DEFAULT_SERVER=$server LV2_PATH="$work/lv2" \
  jalv.gtk3 -c PR_S_1_ON=1 urn:ovnr:drones:kelvaro >"$work/jalv.log" 2>&1 &
jalv=$!
pids="$jalv $pids"
for _ in $(seq 100); do
  grep -q "UI:" "$work/jalv.log" && break
  kill -0 "$jalv" 2>/dev/null || { echo "FAIL: jalv ended early"; cat "$work/jalv.log"; exit 1; }
  sleep 0.1
done
grep -q "UI:.*urn:ovnr:drones:ui" "$work/jalv.log" || {
  echo "FAIL: jalv did not choose the bundle's UI"; cat "$work/jalv.log"; exit 1; }
# The panel is 337 x 267 pixels of pictures; an empty screen or a bare window has far fewer.
# The window maps and paints some time after jalv names the UI: look until it has.
lit=0
for _ in $(seq 60); do
  kill -0 "$jalv" 2>/dev/null || { echo "FAIL: jalv ended early"; cat "$work/jalv.log"; exit 1; }
  lit=$("$screenshot" "$output") || { echo "FAIL: no screenshot"; exit 1; }
  [ "$lit" -ge 60000 ] && break
  sleep 0.5
done
if [ "$lit" -lt 60000 ]; then
  echo "FAIL: only $lit lit pixels on the screen ($output)"; cat "$work/jalv.log"; exit 1
fi
echo "PASS: jalv shows the editor ($lit lit pixels, $output)"
