// SPDX-License-Identifier: ISC
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/SoundFixtures.h"
#include "tests/support/SpcmiFixtures.h"
#include "tests/support/TempDir.h"

namespace inprocess {

// The sound files a user may choose, for the strings of both families: WAVE and AIFF files of
// one and two channels at 16 and 24 bits (a decaying tone of about `frames` frames each, one
// short file besides) and a float SPCMI file of extreme values, written into `dir`; the built-in samples of both families; a file that
// is not there and the empty name. Empty when a file cannot be written.
inline std::vector<std::string> userSoundFiles(const fixtures::TempDir& dir, int frames) {
  std::vector<std::string> names;
  for (int channels = 1; channels <= 2; ++channels) {
    for (int bits : {16, 24}) {
      fixtures::Pcm pcm{channels, bits, {}};
      const double peak = bits == 16 ? 20000.0 : 5000000.0;
      const int length = frames * channels * bits / 32;
      for (int i = 0; i < length * channels; ++i) {
        const double decay = std::exp(-3.0 * i / (length * channels));
        pcm.samples.push_back(static_cast<int32_t>(peak * decay * std::sin(0.015 * i)));
      }
      const std::string stem = dir.file("s" + std::to_string(channels) + "-" + std::to_string(bits));
      if (!fixtures::waveFile(pcm, 44100).save(stem + ".wav") ||
          !fixtures::aiffFile(pcm, 48000).save(stem + ".aif")) {
        return {};
      }
      names.push_back(stem + ".wav");
      names.push_back(stem + ".aif");
    }
  }
  fixtures::Pcm shortTone{1, 16, {}};
  for (int i = 0; i < 300; ++i) shortTone.samples.push_back(static_cast<int32_t>(9000 * std::sin(0.1 * i)));
  if (!fixtures::waveFile(shortTone).save(dir.file("short.wav"))) return {};
  names.push_back(dir.file("short.wav"));
  // Float samples as large as a float goes, and the smallest ones, alternating.
  std::vector<float> extreme;
  for (int i = 0; i < frames; ++i) {
    extreme.push_back(i % 4 == 0 ? 3.0e38f : i % 4 == 1 ? -3.0e38f : i % 4 == 2 ? 1.0e-39f : 0.5f);
  }
  fixtures::SpcmiHeader header;
  header.channels = 1;
  header.bytesPerSample = 4;
  header.frames = frames;
  if (!fixtures::spcmiFile(header, fixtures::spcmiFloatSamples(extreme)).save(dir.file("extreme.spcmi"))) {
    return {};
  }
  names.push_back(dir.file("extreme.spcmi"));
  for (const char* builtIn : {"::Pancham-20040724-Sa", "::Pancham-20040724-SaSoft",
                              "::Note-Acc-3-E-440", "::Note-Acc-3-F-440", "::Note-Acc-3-G-440"}) {
    names.push_back(builtIn);
  }
  names.push_back(dir.file("missing.wav"));
  names.push_back("");
  return names;
}

}  // namespace inprocess
