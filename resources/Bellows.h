// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <vector>

#include "resources/LoopGrid.h"

// The player's pumping: a slow, uneven swell of the blowing pressure, made of a few movements
// that each complete whole cycles over the loop. pressure(n) is the deviation from the mean,
// within -1 ... 1; drift(n) is its running integral in loop cycles, from which a reed whose
// pitch follows the pressure takes its phase.
class Bellows {
public:
  struct Movement {
    uint32_t cyclesPerLoop;
    double weight;
    double offset;  // phase, cycles
  };

  Bellows(const LoopGrid& grid, std::vector<Movement> movements);

  struct Curve {
    std::vector<double> pressure, drift;  // one value per sample of the loop
  };

  double pressure(uint64_t n) const;
  // Integral of pressure over samples 0 ... n, in units of loop length (so a reed of k cycles per
  // loop whose frequency is scaled by (1 + e pressure) has phase k (n / frames + e drift(n))),
  // up to a constant.
  double drift(uint64_t n) const;

  // Both, for every sample of the loop.
  Curve sampled() const;

private:
  LoopGrid grid_;
  std::vector<Movement> movements_;
};
