#pragma once

#include <cstdint>
#include <string>

// The longest sound file a load accepts, counted in decoded samples (frames x channels, every
// channel of the file taking a plane of the record): one hour of stereo at 192 kHz, 1,382,400,000
// samples (5.5 GB of floats). A drone string needs seconds to minutes, so no user meets it, and a
// header (or a sparse file) declaring more is refused before anything is allocated.
inline constexpr uint64_t kMaxSoundFileSamples = uint64_t{3600} * 192000 * 2;

// Empty when frames x channels is within the limit, else the reason of the refusal, the limit in
// it.
std::string soundFileLengthFailure(uint64_t frames, uint64_t channels);
