#!/bin/sh
# jalv, a real LV2 host, runs a freshly made tampura instrument on a dummy JACK server with no
# control set and no preset chosen; what it plays is recorded and must be a drone.
# Usage: jalv-sounds-at-once.sh BUNDLE
set -u
bundle=$1
for tool in jackd jalv jack_rec jack_lsp jack_wait sox; do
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
server="drones-sound-$$"
export JACK_DEFAULT_SERVER=$server
JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids="$!"
# Every wait below is for an event, with a bound only so that a broken tool cannot hang the test.
jack_wait -w -t 10 >/dev/null 2>&1 ||
  { echo "FAIL: jackd did not start"; cat "$work/jackd.log"; exit 1; }
# jalv's console reads commands from its input, a pipe this script holds open while it records.
mkfifo "$work/commands"
LV2_PATH="$work/lv2" jalv urn:ovnr:drones:kelvaro <"$work/commands" >"$work/jalv.log" 2>&1 &
pids="$! $pids"
exec 4>"$work/commands"
for _ in $(seq 200); do
  jack_lsp 2>/dev/null | grep -q "Kelvaro:out_right" && break
  sleep 0.1
done
jack_lsp 2>/dev/null | grep -q "Kelvaro:out_right" || {
  echo "FAIL: jalv did not start the plug-in"; cat "$work/jalv.log"; exit 1; }
jack_rec -f "$work/drone.wav" -d 3 Kelvaro:out_left Kelvaro:out_right >"$work/rec.log" 2>&1
rms=$(sox "$work/drone.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
[ -n "$rms" ] || { echo "FAIL: nothing was recorded"; cat "$work/rec.log"; exit 1; }
if awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }'; then
  echo "PASS: a new Kelvaro in jalv sounds at once (RMS $rms)"
else
  echo "FAIL: a new Kelvaro in jalv is silent (RMS $rms)"; cat "$work/jalv.log"; exit 1
fi
