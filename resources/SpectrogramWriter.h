// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

// A picture of how a sound's spectrum moves, for a person to judge: time across, frequency up
// (linear), level as colour over the 72 dB below the loudest point, with axis marks, a title and
// optional vertical markers (a loop's seam, say). Written as PNG.
struct SpectrogramView {
  std::string title;
  double maxHz = 6000.0;
  double seconds = 0.0;         // 0: the whole signal
  std::vector<double> markers;  // s
  int width = 1200;             // plot area, pixels
  int height = 500;
};

bool writeSpectrogramPng(const std::string& path, const std::vector<double>& signal,
                         double sampleRate, const SpectrogramView& view);

// Frees the drawing library's caches (fonts and the like) once no more pictures are drawn, so a
// leak checker sees only what is really lost.
void releaseSpectrogramResources();
