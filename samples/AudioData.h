// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One take of a built-in set: a stretch of the record's frames, recorded at a pitch `zoneCents`
// from the set's note; played `step` times faster (2^(-zoneCents / 1200)) it sounds that note.
struct SampleTake {
  int32_t begin = 0;
  int32_t frames = 0;
  int32_t zoneCents = 0;
  double step = 1.0;
};

// A decoded sample: 32-bit float samples, one plane per channel, the planes one after the other
// in `data`. Filled by the readers, read by the voices.
struct AudioData {
  std::string name;  // the name under which the sound was requested
  std::string path;  // the file system path that was read
  float sampleRate = 0.0f;
  int32_t channels = 0;
  int32_t frames = 0;
  int32_t channelStride = 0;  // samples from one channel plane to the next; equals frames
  int32_t sampleCount = 0;    // frames x channels, the number of floats in data
  std::unique_ptr<float[]> data;
  float* firstChannel = nullptr;  // = data; where the readers write channel 0
  float* left = nullptr;          // = data; channel 0 for playback
  float* right = nullptr;         // = data + channelStride when stereo, else = data
  bool loaded = false;
  // Set once the shruti engine has made the record into a seamless loop, so that a second voice
  // using the same record does not shorten it again.
  bool loopPrepared = false;
  // A built-in set's takes, in the order of its take table; empty for every other sample.
  // Written by the loader before the record is published, then only read.
  std::vector<SampleTake> takes;
  // A built-in set's other recordings of the same instrument at other pitches, owned with this
  // one. Each zone's rate is the one at which it sounds this record's note, so a voice plays any
  // of them at its own ratio; the zone's own pitch lies 12 log2(sampleRate / zone rate)
  // semitones from this record's. Empty for every other sound.
  std::vector<std::unique_ptr<AudioData>> zones;

  // Empties the record back to "nothing decoded", keeping name and path.
  void clear();

  // Sets frames, channels and the derived counts, and allocates planes for them (zeroed unless
  // the caller fills every sample itself), with firstChannel, left and right pointing into them.
  // False when the count does not fit the record's 32-bit fields or memory runs out; the record
  // is then left cleared.
  bool allocate(int32_t channelCount, int32_t frameCount, bool zeroed = true);
};
