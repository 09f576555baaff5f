// SPDX-License-Identifier: ISC
#pragma once

#include <functional>
#include <vector>

#include "resources/LoopGrid.h"
#include "resources/Random.h"

// Noise that loops: random amplitudes and phases on the grid lines, shaped by `shape` (amplitude
// per Hz), turned into one loop of samples by an inverse FFT, at unit RMS. The loop's frames
// must be a power of two.
std::vector<double> periodicNoise(const LoopGrid& grid, Random& random,
                                  const std::function<double(double hz)>& shape);
