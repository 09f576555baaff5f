// SPDX-License-Identifier: ISC
#pragma once

// Told the frequency factor of a tuning whenever it changes: 2^(pitch / 12) with the pitch in
// semitones, cents and tenths of a cent. The voices listen to their engine's effective tuning.
class TuningListener {
public:
  virtual void tuningChanged(float factor) = 0;
  virtual ~TuningListener() = default;
};
