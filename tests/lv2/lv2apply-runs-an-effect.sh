#!/bin/sh
# SPDX-License-Identifier: ISC
# lv2apply, which offers a plug-in no features and connects no message port, runs each effect
# over a sound file: the output keeps the input and adds the drone.
# Usage: lv2apply-runs-an-effect.sh BUNDLE
set -u
bundle=$1
. "$(dirname "$0")/host-test.sh"
require_tools lv2apply sox soxi
open_work_folder "$bundle"
sox -n -r 48000 -c 2 -b 16 "$work/in.wav" synth 3 sine 440 vol 0.2
for effect in urn:ovnr:drones:kelvaro-effect urn:ovnr:drones:miravel-effect; do
  LV2_PATH="$work/lv2" lv2apply -i "$work/in.wav" -o "$work/out.wav" "$effect" \
    >"$work/lv2apply.log" 2>&1 ||
    { echo "FAIL: lv2apply $effect"; cat "$work/lv2apply.log"; exit 1; }
  length=$(soxi -D "$work/out.wav")
  [ "$length" = "$(soxi -D "$work/in.wav")" ] || { echo "FAIL: $effect gave $length s"; exit 1; }
  sox -m -v 1 "$work/out.wav" -v -1 "$work/in.wav" "$work/drone.wav"
  rms=$(sox "$work/drone.wav" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }')
  awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' ||
    { echo "FAIL: $effect added no drone ($rms)"; exit 1; }
  echo "$effect: drone RMS $rms"
done
echo "PASS: lv2apply runs both effects over a file"
