// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/AudioOutput.h"

struct _snd_pcm;

namespace dronehost {

// Plays two planar float channels through an ALSA device, the system's default unless named.
// A device that cannot be opened or set up throws HostFailure naming it.
class AlsaPlayer : public AudioOutput {
public:
  explicit AlsaPlayer(int sampleRate, std::string device = "default");
  ~AlsaPlayer() override;
  AlsaPlayer(const AlsaPlayer&) = delete;
  AlsaPlayer& operator=(const AlsaPlayer&) = delete;

  // Blocks until the device has taken the frames, or until a signal interrupts the wait; returns
  // false when interrupted (the rest of the block is dropped). An underrun or a suspend is
  // recovered from; a device that went away, or fails again at once after each recovery, throws
  // HostFailure naming it.
  bool write(const float* left, const float* right, size_t frames) override;
  // Stops at once, dropping what the device still holds.
  void stop() override;
  int sampleRate() const override { return sampleRate_; }
  std::string description() const override { return "ALSA device '" + device_ + "'"; }

protected:
  // The one call that hands frames to the device, as snd_pcm_writei: the frames taken, or a
  // negative error code. Tests stand in for a device that goes away.
  virtual long writeInterleaved(const float* frames, unsigned long count);

private:
  [[noreturn]] void fail(const std::string& what, int error) const;

  std::string device_;
  int sampleRate_;
  _snd_pcm* pcm_ = nullptr;
  bool failed_ = false;  // nothing left to drain
  std::vector<float> interleaved_;
};

}  // namespace dronehost
