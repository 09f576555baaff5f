// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <vector>

// A generated sound before it is written: two channels of equal length at one rate.
struct StereoSample {
  double rate = 44100.0;
  std::vector<double> left;
  std::vector<double> right;

  size_t frames() const { return left.size(); }
};
