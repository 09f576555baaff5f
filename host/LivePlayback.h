// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "host/AudioOutput.h"
#include "host/HostedComponent.h"
#include "host/HostOptions.h"

namespace dronehost {

// A component played live while the main thread runs its editor: a render thread of its own
// renders block after block, as a host's audio thread does, into `output`; without an output it
// plays nothing. The component must outlive the playback.
class LivePlayback {
public:
  LivePlayback(HostedComponent& component, std::unique_ptr<AudioOutput> output, uint32_t block);
  ~LivePlayback();
  LivePlayback(const LivePlayback&) = delete;
  LivePlayback& operator=(const LivePlayback&) = delete;

  bool playing() const { return player_ != nullptr; }
  // Ends the render thread and silences the device.
  void stop();
  // Whether the playback ended by itself (a render refused, the output stopped for good, or a
  // signal broke the write), and why, empty for a signal. Main thread.
  bool ended() const { return ended_.load(std::memory_order_acquire); }
  const std::string& failure() const { return failure_; }

private:
  void run(HostedComponent& component, uint32_t block);

  std::unique_ptr<AudioOutput> player_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> ended_{false};
  std::string failure_;  // written by the render thread before ended_
  std::thread thread_;
};

}  // namespace dronehost
