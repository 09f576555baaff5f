// SPDX-License-Identifier: ISC
#pragma once

#include <jack/ringbuffer.h>
#include <jack/types.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/AudioOutput.h"

namespace dronehost {

// Plays through a running JACK server: two output ports connected to the server's playback
// ports (or to those `ports` names, a pattern as JACK matches port names). The frames pass from
// the writing thread to JACK's process thread through a lock-free ring buffer; a late writer
// gives silence, never a stale block. A server that shuts down (or drops the client) ends the
// playback: a write throws HostFailure instead of waiting for a ring nobody empties.
class JackPlayer : public AudioOutput {
public:
  // Nothing when no server runs (none is started), or when `ports` is given and names no port
  // of it. Throws HostFailure when the server runs but refuses the client.
  static std::unique_ptr<JackPlayer> connect(const std::string& ports);
  ~JackPlayer() override;

  int sampleRate() const override { return sampleRate_; }
  bool write(const float* left, const float* right, size_t frames) override;
  void stop() override;
  std::string description() const override;

private:
  JackPlayer() = default;
  static int process(uint32_t frames, void* self);  // JACK's process thread
  static void shutDown(jack_status_t, const char*, void* self);  // a thread of libjack's
  void throwIfServerGone() const;
  void close();

  jack_client_t* client_ = nullptr;
  jack_port_t* ports_[2] = {nullptr, nullptr};
  jack_ringbuffer_t* ring_ = nullptr;  // interleaved float frames
  std::vector<float> interleaved_;
  std::vector<std::string> connected_;
  std::string server_;
  int sampleRate_ = 0;
  uint32_t period_ = 0;
  std::atomic<bool> stopped_{false};
  std::atomic<bool> serverGone_{false};
};

}  // namespace dronehost
