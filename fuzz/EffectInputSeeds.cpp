// SPDX-License-Identifier: ISC
#include "fuzz/EffectInputSeeds.h"

#include <sndfile.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "fuzz/FuzzSampleFiles.h"
#include "tests/support/MisleadingSoundFiles.h"

namespace {

// Gathers sound files as byte strings, then emits each one twice, behind either effect byte. Files
// that libsndfile encodes pass through the scratch folder and are read back. The FLAC and Ogg
// files stay there, so that after their plain bytes are collected they can be altered in place to
// give a second, misleading seed.
std::vector<float> sine(int channels, int frames) {
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<float>(0.4 * std::sin(0.05 * (c + 1) * f)));
  return samples;
}

// `frames` frames of a sound file as libsndfile writes it in `format`, through the file at `path`.
std::string written(const std::string& path, int format, int rate, int channels, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  const std::vector<float> samples = sine(channels, frames);
  const bool complete = sf_writef_float(file, samples.data(), frames) == frames;
  // The close comes first in the test, so the handle is released even after a short write.
  if (sf_close(file) != 0 || !complete) throw std::runtime_error(path + ": not written");
  const std::vector<uint8_t> bytes = fixtures::fileBytes(path).bytes;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::string> effectInputSeeds(const std::string& scratch) {
  std::vector<std::string> files;
  for (const FuzzSampleFile& f : fuzzSampleFiles()) {
    if (f.format != FuzzSampleFile::Format::Spcmi)
      files.emplace_back(f.bytes.begin(), f.bytes.end());
  }
  const std::string flac = scratch + "/seed.flac", ogg = scratch + "/seed.ogg";
  files.push_back(written(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 2400));
  files.push_back(written(scratch + "/seed.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 8000, 1, 800));
  // Pages after the first, so that the last one declares the length.
  files.push_back(written(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 22050));
  // As a FLAC written to a pipe: no length, and bytes after the last frame.
  if (!fixtures::declareFlacLengthUnknown(flac)) throw std::runtime_error("no FLAC seed");
  const std::vector<uint8_t> unknown = fixtures::fileBytes(flac).bytes;
  files.push_back(std::string(unknown.begin(), unknown.end()) + std::string(27, '\x5a'));
  // At 44,100 frames a second this claims about 15,673 seconds, or 4.35 hours, for a file that
  // holds half a second.
  if (!fixtures::declareLastOggGranule(ogg, 691200000)) throw std::runtime_error("no Ogg seed");
  const std::vector<uint8_t> far = fixtures::fileBytes(ogg).bytes;
  files.emplace_back(far.begin(), far.end());
  const float inf = std::numeric_limits<float>::infinity();
  const fixtures::ByteWriter blasts =
      fixtures::floatWaveFile({std::nanf(""), inf, -inf, 1e30f, 0.5f, -0.5f}, 2, 48000);
  files.emplace_back(blasts.bytes.begin(), blasts.bytes.end());

  // Each file for both effects.
  std::vector<std::string> seeds;
  // Adding a char to a std::string puts that byte in front, zero included. The target tests the
  // low bit, so 0 picks TampuraEffect and 1 picks ShrutiEffect.
  for (const std::string& file : files)
    for (char effect : {'\0', '\1'}) seeds.push_back(effect + file);
  return seeds;
}
