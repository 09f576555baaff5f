// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "host/HostOptions.h"

namespace dronehost {

// Where live playback goes: two planar float channels at the output's own rate. Main thread, or
// the one render thread of LivePlayback.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;

  virtual int sampleRate() const = 0;
  // Blocks until the output has taken the frames, or until a signal interrupts the wait; false
  // when interrupted (the rest of the block is dropped). Throws HostFailure, naming the output,
  // when it stops for good (a device unplugged, a server shut down).
  virtual bool write(const float* left, const float* right, size_t frames) = 0;
  // Stops at once, dropping what the output still holds.
  virtual void stop() = 0;
  // Where the sound goes, for the user: "JACK server 'default', ports system:playback_1 and
  // system:playback_2", "ALSA device 'default'".
  virtual std::string description() const = 0;
};

// JACK when a server runs (the one JACK_DEFAULT_SERVER names, else the default; --device then
// names the ports to connect to, and a name no port has falls back to ALSA), else the ALSA
// device of --device, else of AUDIODEV, else the system's. Throws HostFailure when neither can
// play, or when -r asks for a rate other than a JACK server's.
std::unique_ptr<AudioOutput> openAudioOutput(const HostOptions& options);

}  // namespace dronehost
