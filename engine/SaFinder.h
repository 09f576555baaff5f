// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Find Sa: the tonic of a recording of singing or playing, for an effect to tune its drone to.
// It allocates and takes a fraction of a second for its 15 s, so it runs on the control thread
// or a worker (the LV2 port's), never in the render path. The standard library alone.
namespace sa_finder {

// The most of the input it listens to.
inline constexpr double kListenSeconds = 15.0;

struct Tonic {
  // Sa as a fractional MIDI note (60 = C4), folded by octaves into C2 ... B3 (35.5 ... 59.5).
  double note = 0.0;
  // How much of the stable pitch the winning note and its fifth hold, 0 ... 1.
  double support = 0.0;
};

// The tonic of mono `samples` at `rate` Hz (the first kListenSeconds of them): the pitch of
// each 10 ms frame (a normalised difference function), the frames whose pitch holds steady
// folded into one octave as a histogram, and the note best supported with its fifth. Nothing
// when there is no clear Sa: too little steady pitch (noise, silence, only glides) or no note
// standing out of the histogram.
std::optional<Tonic> findSa(std::span<const float> samples, double rate);

}  // namespace sa_finder
