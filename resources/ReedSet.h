// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <vector>

#include "resources/Bellows.h"
#include "resources/Enclosure.h"
#include "resources/LoopGrid.h"
#include "resources/ReedTone.h"
#include "resources/StereoSample.h"

// One note of a shruti box: two or three reeds tuned slightly apart (heard as slow beating),
// blown by the bellows, with the breath of air through the slots and the colour of the box,
// in stereo. Synthesised on the loop grid, so the whole sample loops seamlessly:
// x[n + frames] = x[n]. Not yet normalised.
class ReedSet {
public:
  struct Reed {
    double detuneCents;       // from the note, rounded to the grid
    double left, right;       // level in each channel
    double pitchFollowCents;  // pitch change per unit of bellows pressure
    double phase;             // starting phase, cycles
    double voicingShift;      // where its slot opens, against the set's voicing
  };
  struct Settings {
    double noteHz = 164.81;
    LoopGrid grid;
    std::vector<Reed> reeds;
    std::vector<Bellows::Movement> bellows;
    ReedTone::Voicing voicing;
    double levelFollow = 0.08;  // level change per unit of pressure (about 0.7 dB)
    double breathDb = -30.0;    // air noise against the tone
    Enclosure leftBox{{}, 4000.0, 80.0};
    Enclosure rightBox{{}, 4000.0, 80.0};
    double highestHz = 16000.0;  // nothing is synthesised above
    // How long each slot stays open, as a share of the voicing's (ReedTone::Voicing): a reed of
    // another pitch in the same box lets its pulse of air through in about the same time (the
    // ratio of its pitch to the voicing's note), so the spectrum's shape stays put in Hz.
    double pulseScale = 1.0;
    uint64_t seed = 1;
  };

  // Cycles per loop of each reed: the note's grid line moved by the reed's detuning.
  static std::vector<uint32_t> reedCycles(const Settings& settings);

  static StereoSample render(const Settings& settings);

  // Typical settings for a note: three reeds a few cents apart (in tune, sharp, flat), each cut
  // a little differently, blown steadily (the engine blows the bellows), a wooden box voiced
  // differently for each channel, on a loop of 2^18 frames.
  static Settings shrutiBox(double noteHz, uint64_t seed);
};
