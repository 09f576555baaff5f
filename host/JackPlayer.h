#pragma once

#include <jack/ringbuffer.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/AudioOutput.h"

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace dronehost {

// Plays through a running JACK server: two output ports connected to the server's playback
// ports (or to those `ports` names, a pattern as JACK matches port names). The frames pass from
// the writing thread to JACK's process thread through a lock-free ring buffer; a late writer
// gives silence, never a stale block.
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
};

}  // namespace dronehost
