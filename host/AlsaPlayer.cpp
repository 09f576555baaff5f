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
    snd_pcm_drain(pcm_);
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
    while (done < n) {
      const snd_pcm_sframes_t written =
          snd_pcm_writei(pcm_, interleaved_.data() + 2 * done, n - done);
      if (written == -EINTR) return false;
      if (written < 0) {
        // An underrun or a suspend: recover and carry on with the same frames.
        const int error = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        if (error == -EINTR) return false;
        if (error < 0) fail("playback failed on", error);
        continue;
      }
      done += static_cast<size_t>(written);
    }
    left += n;
    right += n;
    frames -= n;
  }
  return true;
}

void AlsaPlayer::stop() {
  if (pcm_) snd_pcm_drop(pcm_);
}

void AlsaPlayer::fail(const std::string& what, int error) const {
  throw HostFailure(what + " '" + device_ + "': " + snd_strerror(error));
}

}  // namespace dronehost
