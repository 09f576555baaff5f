// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>

// Two microphones close to the instrument in a short room, for the voices that play the built-in
// sets (their takes carry the body already). Each microphone hears the room its own way: its
// own early reflections and its own tail, both from the sum of the two channels, high-passed,
// so the image opens above 1 kHz while the low partials stay as they came and the mono sum
// stays whole. A slow balance keeps the image in the middle. A user's sound file never passes
// through it.
//
// prepare allocates (control thread at a rate change, render thread at a block-size change);
// process runs on the render thread and allocates, locks and reads nothing.
class RoomStage {
public:
  static constexpr int kTaps = 8;   // early reflections per microphone
  static constexpr int kCombs = 4;  // the tail's combs per microphone

  // Sizes the delay lines for the rate and the bus for `frames`, and empties the room.
  void prepare(double sampleRate, uint32_t frames);

  // The bus the sets' voices are rendered into, `frames` entries per channel.
  float* busLeft() { return busLeft_.get(); }
  float* busRight() { return busRight_.get(); }

  // Render thread: the bus (when `fed`; otherwise silence goes in) through the room, added to
  // left/right when `add`, else written to them. False, touching nothing, when nothing was fed
  // and the room has rung out.
  bool process(bool fed, float* left, float* right, uint32_t frames, bool add);

private:
  struct Channel {
    uint32_t taps[kTaps] = {};
    float tapGains[kTaps] = {};
    uint32_t combDelays[kCombs] = {};
    float combFeedback[kCombs] = {};
    std::unique_ptr<float[]> combLines[kCombs];
    std::unique_ptr<float[]> wet;  // this block's room, frames_ entries
  };
  // The room of `n` frames from `from` in the block (the input already holds them), into each
  // microphone's wet; n is at most the shortest comb.
  void roomPiece(uint32_t from, uint32_t n);

  double rate_ = 0.0;
  // The delay lines' length (a power of two, more than the longest delay and the longest piece)
  // and the place of the piece's first frame.
  uint32_t size_ = 0, mask_ = 0, at_ = 0;
  uint32_t piece_ = 1;              // frames processed at once: the shortest comb
  std::unique_ptr<float[]> input_;  // the high-passed mid of the bus
  std::unique_ptr<float[]> send_;   // what enters the combs: the input, darkened (frames_)
  Channel channels_[2];
  float hp_[5] = {};        // the input's second-order high-pass: b0, b1, b2, a1, a2
  float filters_[5] = {};   // its state x1, x2, y1, y2, and the darkening one-pole's
  uint32_t ringing_ = 0;    // frames the room still sounds after the last input
  double powerLeft_ = 0.0, powerRight_ = 0.0;  // of the room's output, smoothed
  uint32_t frames_ = 0;
  std::unique_ptr<float[]> busLeft_, busRight_;
};
