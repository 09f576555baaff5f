// SPDX-License-Identifier: ISC
#include "resources/artwork/Grain.h"

#include <cmath>

// Repeatable value noise: the seed and integer coordinates hash to a number from 0 to 1, which is
// blended between lattice points and summed over octaves.
double Grain::lattice(int32_t x, int32_t y) const {
  // A small integer hash; unsigned arithmetic wraps by definition.
  uint32_t h =
      seed_ ^ (static_cast<uint32_t>(x) * 0x27d4eb2dU) ^ (static_cast<uint32_t>(y) * 0x165667b1U);
  h ^= h >> 15;
  h *= 0x85ebca6bU;
  h ^= h >> 13;
  h *= 0xc2b2ae35U;
  h ^= h >> 16;
  return static_cast<double>(h) / 4294967295.0;
}

double Grain::at(double x, double y) const {
  // Floor, unlike a plain cast, keeps the fraction non-negative: -0.25 gives cell -1 and fraction
  // 0.75.
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = x - fx, ty = y - fy;
  const double sx = tx * tx * (3.0 - 2.0 * tx), sy = ty * ty * (3.0 - 2.0 * ty);
  const double top = lattice(ix, iy) + sx * (lattice(ix + 1, iy) - lattice(ix, iy));
  const double bottom = lattice(ix, iy + 1) + sx * (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1));
  return top + sy * (bottom - top);
}

double Grain::layered(double x, double y, int octaves) const {
  double sum = 0.0, weight = 1.0, total = 0.0, scale = 1.0;
  for (int i = 0; i < octaves; ++i) {
    sum += weight * at(x * scale + 17.0 * i, y * scale + 31.0 * i);
    total += weight;
    weight *= 0.5;
    scale *= 2.0;
  }
  // Dividing by the total weight, 1.75 for three octaves, keeps the result within 0 to 1; octaves
  // must be at least 1.
  return sum / total;
}
