// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// The longest sound file a load accepts, counted in decoded samples (frames x channels, every
// channel of the file taking a plane of the record): one hour of stereo at 192 kHz, 1,382,400,000
// samples (5.5 GB of floats). A drone string needs seconds to minutes, so no user meets it, and a
// header (or a sparse file) declaring more is refused before anything is allocated.
inline constexpr uint64_t kMaxSoundFileSamples = uint64_t{3600} * 192000 * 2;

// The most channels and the highest rate a sound file may declare. Beyond them no recording
// exists; a header saying otherwise is damaged, and the record would play nothing sensible.
inline constexpr int64_t kMaxSoundFileChannels = 1024;
inline constexpr double kMaxSoundFileRate = 1e6;

// The reason of the refusal of a sound file whose data decodes to no frame at all.
inline constexpr const char* kNoFramesReason = "no frames";

// Empty when frames x channels is within the limit, else the reason of the refusal, the limit in
// it.
std::string soundFileLengthFailure(uint64_t frames, uint64_t channels);

// Empty when a sound file of this rate (Hz) and channel count can be played, else the reason of
// the refusal ("sample rate 0 Hz", "32767 channels; up to 1024"). Checked before the record is
// allocated.
std::string soundFileShapeFailure(double rate, int64_t channels);
