// SPDX-License-Identifier: ISC
#include "host/AudioOutput.h"

#include <cstdlib>

#include "host/AlsaPlayer.h"
#include "host/HostFailure.h"
#include "host/JackPlayer.h"

namespace dronehost {

// Takes a null result from JackPlayer::connect as the cue to go on to ALSA, while a rate conflict
// with a running JACK server throws, so it ends the call and does not switch outputs behind the
// user's back.
std::unique_ptr<AudioOutput> openAudioOutput(const HostOptions& options) {
  if (std::unique_ptr<JackPlayer> jack = JackPlayer::connect(options.device)) {
    if (options.rateGiven && jack->sampleRate() != options.rate) {
      throw HostFailure("-r " + std::to_string(options.rate) + ": the JACK server runs at " +
                            std::to_string(jack->sampleRate()) + " Hz (leave out -r to follow it)",
                        kExitUsage);
    }
    return jack;
  }
  std::string device = options.device;
  if (device.empty()) {
    const char* fromEnvironment = std::getenv("AUDIODEV");
    // An AUDIODEV that is set but empty counts as unset.
    device = fromEnvironment && *fromEnvironment ? fromEnvironment : "default";
  }
  return std::make_unique<AlsaPlayer>(options.rate, device);
}

}  // namespace dronehost
