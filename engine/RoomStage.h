#pragma once

#include <cstdint>
#include <memory>

// Two microphones close to the instrument in a short room, for the voices that play the built-in
// sets (their takes carry the body already). Each microphone hears the room its own way: its
// own early reflections and its own diffuse tail, both from the sum of the two channels and
// high-passed, so the image opens above 1 kHz while the low partials stay as they came and
// the mono sum stays whole. A user's sound file never passes through it.
//
// prepare allocates (control thread at a rate change, render thread at a block-size change);
// process runs on the render thread and allocates, locks and reads nothing.
class RoomStage {
public:
  static constexpr int kTaps = 12;  // early reflections per microphone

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
  struct Comb {
    uint32_t delay = 0;
    float feedback = 0.0f;
    float state = 0.0f;  // the comb's own one-pole damping
  };
  struct Channel {
    uint32_t taps[kTaps] = {};
    float tapGains[kTaps] = {};
    Comb combs[4];
    uint32_t allpass[2] = {};
    std::unique_ptr<float[]> combLines[4], allpassLines[2];
    float highPass[4] = {};  // the wet signal's second-order high-pass: x1, x2, y1, y2
  };
  float wetSample(Channel& c, float in);

  double rate_ = 0.0;
  uint32_t size_ = 0, mask_ = 0, at_ = 0;  // the delay lines' length (a power of two) and place
  std::unique_ptr<float[]> input_;         // the mid of the bus, for the early reflections
  Channel channels_[2];
  float hp_[5] = {};                       // b0, b1, b2, a1, a2
  uint32_t ringing_ = 0;                   // frames the tail still sounds after the last input
  double powerLeft_ = 0.0, powerRight_ = 0.0;  // of the room's output, smoothed
  uint32_t frames_ = 0;
  std::unique_ptr<float[]> busLeft_, busRight_;
};
