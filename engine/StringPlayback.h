#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "AudioData.h"
#include "InterpolationQuality.h"

// The playback state of one voice and the kernel that renders it: the voice's sample is read
// from the current position at a fractional step, interpolated at the chosen quality, and
// played once through its region [begin, end) or looped a given number of times.
//
// The main thread (file, pitch and quality changes, shruti starts) writes the shared fields
// while the render thread runs renderBlock; those fields are atomics used with relaxed loads
// and stores, and the kernel reads each of them once per block.
class StringPlayback {
public:
  StringPlayback() = default;
  StringPlayback(const StringPlayback&) = delete;
  StringPlayback& operator=(const StringPlayback&) = delete;

  // Render thread. Overwrites frames entries of left (and of right when two channels are
  // rendered) and returns the number of channels written: 0 (nothing written: no loaded
  // sample, not playing, empty region), 1, or 2 for a two-channel sample with stereoOut. A
  // voice that ends inside the block writes 0.0 to the rest of it. Allocates and locks nothing.
  int renderBlock(bool stereoOut, float* left, float* right, uint16_t frames);

  // Region assignment, with the position kept inside: a position at or past a new end wraps to
  // its integer part modulo end (0 for an empty region), one below a new begin moves to begin.
  void setBegin(int32_t frame);
  void setEnd(int32_t frame);
  int32_t begin() const { return begin_.load(std::memory_order_relaxed); }
  int32_t end() const { return end_.load(std::memory_order_relaxed); }

  // Not owned; may be empty. Stored and loaded sequentially consistent (see RenderGuard), so a
  // render that sees a new sample also sees its decoded frames.
  std::atomic<const AudioData*> sample{nullptr};
  std::atomic<float> outputRate{0.0f};            // Hz, the host's sample rate
  std::atomic<double> position{0.0};              // frames; integer part = frame index
  uint16_t blockSize = 0;                         // frames per host block; sizes the fade ramp
  std::atomic<double> ratio{1.0};                 // pitch ratio, > 0; 1.0 = recorded pitch
  std::atomic<double> step{1.0};                  // frames read per output frame, set per block
  std::atomic<InterpolationQuality> quality{InterpolationQuality::Correct};
  std::atomic<bool> loopEnabled{false};           // false: play the region once
  std::atomic<int32_t> loopCount{0};              // passes left when looping
  std::atomic<bool> restartPending{false};        // a deferred pluck waits for the next block
  std::atomic<int32_t> restartPosition{0};        // where the deferred pluck starts
  std::unique_ptr<float[]> fadeRamp;              // blockSize entries
  std::atomic<int32_t> playing{0};                // 1 while sounding; only then rendered

private:
  std::atomic<int32_t> begin_{0};  // first frame of the region
  std::atomic<int32_t> end_{0};    // one past the last frame of the region
};
