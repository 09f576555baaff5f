// SPDX-License-Identifier: ISC
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "resources/Bellows.h"
#include "resources/LoopGrid.h"

// One free reed. Its tongue swings nearly sinusoidally through the slot; air passes while the
// tongue is clear of it, mostly on one side of its swing and less on the other, so the flow
// comes in uneven pulses with odd and even harmonics. What radiates is the change of that flow.
// More blowing pressure swings the tongue wider and opens the slot for longer, which brightens
// the tone and raises the pitch a little: both follow the bellows.
class ReedTone {
public:
  struct Voicing {
    double openAt = 0.55;         // tongue position (of its swing, -1 ... 1) where the slot opens
    double backOpenAt = 0.80;     // the same on the far side of the swing
    double backShare = 0.30;      // how much the far side lets through
    double exponent = 1.0;        // how the opening grows past the edge
    double pressureOpens = 0.05;  // the edges move this much per unit of pressure
    // How long the slot stays open against the edges' own angle: the tongue's position
    // cos(2 pi phase) passes an edge e at the angle acos(e) either side of its swing's end, and
    // that angle is scaled (a reed of another pitch letting its pulse through in the same time).
    double pulseScale = 1.0;
  };

  // harmonics: how many to synthesise (the highest must stay below Nyquist).
  ReedTone(const Voicing& voicing, int harmonics);

  // The slot's opening at a phase of the swing (cycles) and a pressure; 0 when closed.
  double opening(double phase, double pressure) const;

  // The reed's phase (cycles) at sample n; render and anything that follows the reed's swing
  // use it.
  static double phaseAt(const LoopGrid& grid, const Bellows::Curve& bellows, uint32_t cycles,
                        double pitchFollow, double offset, uint32_t n) {
    return offset + grid.phase(cycles, n) + cycles * pitchFollow * bellows.drift[n];
  }

  // The reed making `cycles` cycles per loop (its pitch), its frequency scaled by
  // (1 + pitchFollow x pressure) and its level by (1 + levelFollow x pressure), starting at phase
  // `offset` (cycles): one loop of samples, the harmonics at unit RMS on average.
  std::vector<double> render(const LoopGrid& grid, const Bellows::Curve& bellows, uint32_t cycles,
                             double pitchFollow, double levelFollow, double offset) const;

private:
  Voicing voicing_;
  std::vector<std::complex<double>> mean_;   // harmonic amplitudes at the mean pressure
  std::vector<std::complex<double>> slope_;  // their change per unit of pressure
};
