// SPDX-License-Identifier: ISC
#include "host/LivePlayback.h"

#include <vector>

#include "host/HostFailure.h"

namespace dronehost {

LivePlayback::LivePlayback(HostedComponent& component, std::unique_ptr<AudioOutput> output,
                           uint32_t block)
    : player_(std::move(output)) {
  // Without an output no thread starts, so ended() stays false and stop() has nothing to join.
  if (!player_) return;
  thread_ = std::thread([this, &component, block] { run(component, block); });
}

LivePlayback::~LivePlayback() { stop(); }

void LivePlayback::stop() {
  stopping_.store(true, std::memory_order_relaxed);
  // The join comes first so that no write() is under way when the device is stopped. A second
  // stop(), such as the destructor's, finds nothing to join.
  if (thread_.joinable()) thread_.join();
  if (player_) player_->stop();
}

// Render thread.
void LivePlayback::run(HostedComponent& component, uint32_t block) {
  std::vector<float> left(block), right(block);
  AudioBufferList list;
  list.numberBuffers = 2;
  list.buffers[0].data = left.data();
  list.buffers[1].data = right.data();
  // Each buffer holds one channel, so a block of 512 frames makes 2048 bytes per buffer.
  for (AudioBuffer& b : list.buffers) b.dataByteSize = block * sizeof(float);
  double sampleTime = 0.0;
  try {
    while (!stopping_.load(std::memory_order_relaxed)) {
      const OSStatus status = component.render(block, sampleTime, list);
      if (status != noErr) {
        failure_ = component.name() + ": render refused (status " + std::to_string(status) + ")";
        break;
      }
      sampleTime += block;
      if (!player_->write(list.channel(0), list.channel(1), block)) break;  // a signal
    }
  } catch (const HostFailure& e) {
    failure_ = e.what();  // the output stopped for good: the main thread reports it
  }
  // An end asked for through stop() is not reported. The release store pairs with the acquire in
  // ended(), so a reader that sees true also sees the complete failure_.
  ended_.store(!stopping_.load(std::memory_order_relaxed), std::memory_order_release);
}

}  // namespace dronehost
