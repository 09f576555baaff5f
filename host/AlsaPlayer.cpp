// SPDX-License-Identifier: ISC
#include "host/AlsaPlayer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <utility>

#include "host/HostFailure.h"

namespace dronehost {
namespace {

constexpr size_t kChunkFrames = 1024;
constexpr unsigned kLatencyMicroseconds = 100000;  // enough to ride out a busy machine
// Recoveries in a row with no frame taken between them: a device that is really back takes
// frames after the first; one that went away may keep answering with the same error.
constexpr int kRecoveriesInARow = 3;

// ALSA prints its own diagnostics on stderr; ours is the one line of HostFailure.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaPlayer::AlsaPlayer(int sampleRate, std::string device)
    : device_(std::move(device)), sampleRate_(sampleRate), interleaved_(2 * kChunkFrames) {
  snd_lib_error_set_handler(quietAlsa);
  int error = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
  if (error < 0) {
    pcm_ = nullptr;
    fail("cannot open the audio device", error);
  }
  error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                             static_cast<unsigned>(sampleRate), 1, kLatencyMicroseconds);
  if (error < 0) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    fail("cannot play two float channels at " + std::to_string(sampleRate) + " Hz on", error);
  }
}

AlsaPlayer::~AlsaPlayer() {
  if (pcm_) {
    if (!failed_) snd_pcm_drain(pcm_);
    snd_pcm_close(pcm_);
  }
}

bool AlsaPlayer::write(const float* left, const float* right, size_t frames) {
  while (frames > 0) {
    const size_t n = std::min(frames, kChunkFrames);
    for (size_t i = 0; i < n; ++i) {
      interleaved_[2 * i] = left[i];
      interleaved_[2 * i + 1] = right[i];
    }
    size_t done = 0;
    int recoveries = 0;
    while (done < n) {
      const long written = writeInterleaved(interleaved_.data() + 2 * done, n - done);
      if (written == -EINTR) return false;
      if (written < 0) {
        // An underrun or a suspend: recover and carry on with the same frames. Anything else
        // (-ENODEV, -EBADFD: the device went away) the recovery hands back as it is.
        const int error = ++recoveries > kRecoveriesInARow
                              ? static_cast<int>(written)
                              : snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        if (error == -EINTR) return false;
        if (error < 0) {
          failed_ = true;
          fail("playback stopped on the ALSA device", error);
        }
        continue;
      }
      recoveries = 0;
      done += static_cast<size_t>(written);
    }
    left += n;
    right += n;
    frames -= n;
  }
  return true;
}

long AlsaPlayer::writeInterleaved(const float* frames, unsigned long count) {
  return snd_pcm_writei(pcm_, frames, count);
}

void AlsaPlayer::stop() {
  if (pcm_) snd_pcm_drop(pcm_);
}

void AlsaPlayer::fail(const std::string& what, int error) const {
  throw HostFailure(what + " '" + device_ + "': " + snd_strerror(error));
}

}  // namespace dronehost
