#!/bin/sh
# SPDX-License-Identifier: ISC
# A real DAW: Ardour's headless Lua session on its dummy backend makes a session with a MIDI
# track playing Kelvaro and an audio track through Miravel Effect, chooses a preset on each,
# saves, opens the session again and checks that the presets and their sound files came back,
# then exports a few seconds that must sound, at the level dronehost renders the same settings.
# Last, a user's sound file on a string travels with the session: saved into it, the session
# folder moved and the file deleted, the session opened and saved again still holds the sound.
# Usage: ardour-session.sh BUNDLE DRONEHOST
set -u
bundle=$1 dronehost=$2
here=$(cd "$(dirname "$0")" && pwd)
lua="" export_tool=""
for version in 9 8 7; do
  if [ -n "$(command -v "ardour$version-lua")" ] &&
     [ -n "$(command -v "ardour$version-export")" ]; then
    lua=ardour$version-lua export_tool=ardour$version-export
    break
  fi
done
[ -n "$lua" ] || { echo "SKIP: Ardour's headless tools are not installed"; exit 0; }
. "$here/host-test.sh"
require_tools sox
open_work_folder "$bundle"
mkdir "$work/home"
# Ardour keeps its configuration and caches under the home folder: this test's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export LV2_PATH="$work/lv2" SESSION_DIR="$work/session"
export TAMPURA_PRESET="Madhyam, soft attack" SHRUTI_PRESET="Pancham Accordeon F"
fail() { echo "FAIL: $*"; exit 1; }

"$lua" "$here/ardour/make-session.lua" >"$work/make.log" 2>&1
grep -q "^MADE" "$work/make.log" || { cat "$work/make.log"; fail "the session was not made"; }

# The session range, which a session without regions lacks and the export needs: 4 s, in
# Ardour's audio time (superclock ticks: 282240000 a second in Ardour 7, 56448000 later).
ticks=56448000
[ "$lua" = ardour7-lua ] && ticks=282240000
range="<Location id=\"90001\" name=\"session\" start=\"a0\" end=\"a$((4 * ticks))\" \
flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cd=\"0\"/>"
sed -i "s|<Locations/>|<Locations>$range</Locations>|" "$SESSION_DIR/drones.ardour"

"$lua" "$here/ardour/check-session.lua" >"$work/check.log" 2>&1
grep -q "^RANGE 0 192000" "$work/check.log" ||
  { cat "$work/check.log"; fail "no 4 s session range"; }
grep -qF "PLUGIN Tampura|Kelvaro|PRESET $TAMPURA_PRESET|SEMITONES -7" "$work/check.log" ||
  { cat "$work/check.log"; fail "Kelvaro's preset did not come back"; }
grep -qF "PLUGIN Shruti|Miravel Effect|PRESET $SHRUTI_PRESET|" "$work/check.log" ||
  { cat "$work/check.log"; fail "Miravel Effect's preset did not come back"; }
states=$(find "$SESSION_DIR/plugins" -name state.ttl)
[ -n "$states" ] || fail "the session keeps no plug-in state"
for sample in "::Pancham-20040724-SaSoft" "::Note-Acc-3-F-440"; do
  # shellcheck disable=SC2086
  grep -q "$sample" $states || fail "the sound file $sample did not come back"
done

"$export_tool" -b float -o "$work/export.wav" "$SESSION_DIR" drones >"$work/export.log" 2>&1 ||
  { cat "$work/export.log"; fail "the export failed"; }
rms() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
exported=$(rms "$work/export.wav")
awk -v r="$exported" 'BEGIN { exit !(r > 0.01) }' || fail "the export is silent (RMS $exported)"

# dronehost, the same settings: the two drones summed as the master bus sums the tracks.
"$dronehost" render -q -p "$TAMPURA_PRESET" -d 4 -o "$work/tampura.wav" || fail "dronehost"
"$dronehost" render -q -c miravel -p "$SHRUTI_PRESET" -d 4 -o "$work/shruti.wav" || fail "dronehost"
sox -m -v 1 "$work/tampura.wav" -v 1 "$work/shruti.wav" "$work/both.wav"
rendered=$(rms "$work/both.wav")
difference=$(awk -v a="$exported" -v b="$rendered" \
  'BEGIN { printf "%.2f", 20 * log(a / b) / log(10) }')
echo "export RMS $exported, dronehost RMS $rendered, $difference dB apart"
# No two renders pluck alike (each pluck its own take, a little louder or softer): 2 dB.
awk -v d="$difference" 'BEGIN { exit !(d > -2 && d < 2) }' || fail "levels differ by $difference dB"

# The user's file named in Kelvaro's saved state, as if chosen in the session.
sox -n -r 48000 -c 1 -b 16 "$work/user-tone.wav" synth 2 sine 200 vol 0.3 || fail "sox"
# shellcheck disable=SC2086
kelvaro_state=$(grep -l "kelvaro>" $states)
plugin_dir=$(dirname "$(dirname "$kelvaro_state")")
sed -i "s|\(STRING_FILE_3>\) \"::Pancham-20040724-SaSoft\"|\1 <file://$work/user-tone.wav>|" \
  "$kelvaro_state"
grep -q "user-tone.wav" "$kelvaro_state" || fail "no user's file in $kelvaro_state"
"$lua" "$here/ardour/save-session.lua" >"$work/save.log" 2>&1
grep -q "^SAVED" "$work/save.log" || { cat "$work/save.log"; fail "the session was not saved"; }
mv "$SESSION_DIR" "$work/moved"
rm "$work/user-tone.wav"
SESSION_DIR="$work/moved" "$lua" "$here/ardour/save-session.lua" >"$work/moved.log" 2>&1
grep -q "^SAVED" "$work/moved.log" || { cat "$work/moved.log"; fail "the moved session failed"; }
# Opened from its new place, the state found the file inside the session and kept it again.
latest=$(ls -d "$work/moved/${plugin_dir#"$SESSION_DIR/"}"/state* | sort -V | tail -n 1)
grep -qF "STRING_FILE_3> <sounds/user-tone.wav>" "$latest/state.ttl" ||
  { cat "$work/moved.log" "$latest/state.ttl"; fail "the moved session lost the user's file"; }
[ -s "$latest/sounds/user-tone.wav" ] || fail "the moved session holds no user's file"
! grep -q "Drones: warning" "$work/moved.log" || { cat "$work/moved.log"; fail "warnings"; }
echo "PASS: Ardour saves, reopens and exports the drones at dronehost's level, and a moved" \
  "session keeps the user's sound file"
