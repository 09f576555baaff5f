#include "engine/RoomStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kTaps = RoomStage::kTaps;

// Each microphone's reflections (ms, and their gains: the nearest walls and the floor, each
// microphone its own distances and signs) and its tail: four damped combs and two allpasses,
// their lengths apart between the two so their tails share nothing.
struct Voicing {
  double tapsMs[kTaps];
  float tapGains[kTaps];
  double combsMs[4];
  double allpassMs[2];
};
constexpr Voicing kMicrophones[2] = {
    {{2.3, 3.9, 5.2, 6.8, 8.5, 10.3, 12.6, 14.9, 17.2, 19.8, 22.7, 25.9},
     {0.550f, -0.495f, -0.446f, 0.401f, -0.361f, 0.325f, 0.292f, -0.263f, 0.237f, -0.213f, -0.192f, 0.173f},
     {27.1, 31.9, 36.7, 41.3},
     {5.1, 1.7}},
    {{2.7, 4.4, 5.9, 7.4, 9.2, 11.1, 13.5, 15.8, 18.3, 21.1, 24.0, 27.3},
     {-0.550f, 0.495f, -0.446f, -0.401f, 0.361f, 0.325f, -0.292f, 0.263f, -0.237f, 0.213f, -0.192f, -0.173f},
     {28.9, 33.7, 38.3, 43.9},
     {4.3, 1.3}},
};
constexpr double kLongestMs = 50.0;
constexpr double kTailSeconds = 0.5;    // T60 of the diffuse tail
constexpr float kTailSend = 0.25f;      // what enters the tail
constexpr float kTailLevel = 0.5f;      // the tail against the reflections
constexpr float kCombDamping = 0.3f;    // the walls take the highest partials first
constexpr float kAllpassGain = 0.6f;
constexpr double kHighPassHz = 600.0;   // below, the room adds nothing
constexpr float kWet = 0.75f;           // the room against the instrument, above kHighPassHz
constexpr float kOutput = 0.75f;        // the sum as loud as the instrument alone
constexpr float kDenormal = 1e-20f;
// The reflections of a steady note meet its partials at their own phases in each microphone, so
// one channel may come out a little louder for a while: a slow balance (time constant in s,
// the largest correction in dB) keeps the image in the middle.
constexpr double kBalanceSeconds = 2.0;
constexpr double kBalanceRangeDb = 1.5;

}  // namespace

void RoomStage::prepare(double sampleRate, uint32_t frames) {
  if (sampleRate != rate_ && sampleRate > 0.0) {
    rate_ = sampleRate;
    const auto longest = static_cast<uint32_t>(std::ceil(kLongestMs * 1e-3 * sampleRate)) + 1;
    size_ = 1;
    while (size_ < longest) size_ *= 2;
    mask_ = size_ - 1;
    input_.reset(new float[size_]());
    for (int c = 0; c < 2; ++c) {
      Channel& ch = channels_[c];
      const Voicing& v = kMicrophones[c];
      auto delay = [&](double ms) {
        return std::clamp<uint32_t>(static_cast<uint32_t>(std::lround(ms * 1e-3 * sampleRate)),
                                    1, size_ - 1);
      };
      for (int k = 0; k < kTaps; ++k) {
        ch.taps[k] = delay(v.tapsMs[k]);
        ch.tapGains[k] = v.tapGains[k];
      }
      for (int k = 0; k < 4; ++k) {
        ch.combs[k].delay = delay(v.combsMs[k]);
        ch.combs[k].feedback =
            static_cast<float>(std::pow(10.0, -3.0 * v.combsMs[k] * 1e-3 / kTailSeconds));
        ch.combLines[k].reset(new float[size_]());
      }
      for (int k = 0; k < 2; ++k) {
        ch.allpass[k] = delay(v.allpassMs[k]);
        ch.allpassLines[k].reset(new float[size_]());
      }
    }
    // Second-order Butterworth high-pass (the bilinear transform).
    const double w = std::tan(std::numbers::pi * kHighPassHz / sampleRate);
    const double q = std::numbers::sqrt2 / 2.0;
    const double norm = 1.0 / (1.0 + w / q + w * w);
    hp_[0] = static_cast<float>(norm);
    hp_[1] = static_cast<float>(-2.0 * norm);
    hp_[2] = static_cast<float>(norm);
    hp_[3] = static_cast<float>(2.0 * (w * w - 1.0) * norm);
    hp_[4] = static_cast<float>((1.0 - w / q + w * w) * norm);
  }
  if (frames > frames_ || !busLeft_) {
    frames_ = std::max(frames, 1u);
    busLeft_.reset(new float[frames_]());
    busRight_.reset(new float[frames_]());
  }
  // An empty room: nothing of an earlier stream rings on.
  if (input_) std::fill(input_.get(), input_.get() + size_, 0.0f);
  for (Channel& ch : channels_) {
    for (auto& line : ch.combLines)
      if (line) std::fill(line.get(), line.get() + size_, 0.0f);
    for (auto& line : ch.allpassLines)
      if (line) std::fill(line.get(), line.get() + size_, 0.0f);
    for (Comb& comb : ch.combs) comb.state = 0.0f;
    std::fill(std::begin(ch.highPass), std::end(ch.highPass), 0.0f);
  }
  ringing_ = 0;
  powerLeft_ = powerRight_ = 0.0;
}

float RoomStage::wetSample(Channel& c, float in) {
  float early = 0.0f;
  for (int k = 0; k < kTaps; ++k) early += c.tapGains[k] * input_[(at_ - c.taps[k]) & mask_];
  float tail = 0.0f;
  for (int k = 0; k < 4; ++k) {
    Comb& comb = c.combs[k];
    float* line = c.combLines[k].get();
    const float out = line[(at_ - comb.delay) & mask_];
    comb.state = out + kCombDamping * (comb.state - out);
    if (std::abs(comb.state) < kDenormal) comb.state = 0.0f;
    line[at_] = kTailSend * in + comb.feedback * comb.state;
    tail += out;
  }
  for (int k = 0; k < 2; ++k) {
    float* line = c.allpassLines[k].get();
    const float delayed = line[(at_ - c.allpass[k]) & mask_];
    const float out = delayed - kAllpassGain * tail;
    line[at_] = tail + kAllpassGain * out;
    tail = out;
  }
  const float x = early + kTailLevel * tail;
  float* h = c.highPass;
  const float y = hp_[0] * x + hp_[1] * h[0] + hp_[2] * h[1] - hp_[3] * h[2] - hp_[4] * h[3];
  h[1] = h[0];
  h[0] = x;
  h[3] = h[2];
  h[2] = std::abs(y) < kDenormal ? 0.0f : y;
  return y;
}

bool RoomStage::process(bool fed, float* left, float* right, uint32_t frames, bool add) {
  if (!input_ || frames > frames_) return false;
  if (fed) {
    ringing_ = static_cast<uint32_t>(kTailSeconds * rate_) + size_;
  } else if (ringing_ == 0) {
    return false;
  } else {
    ringing_ = ringing_ > frames ? ringing_ - frames : 0;
  }
  // This block's balance, from the power of the blocks before it.
  const double ratio = powerLeft_ > 0.0 && powerRight_ > 0.0 ? powerRight_ / powerLeft_ : 1.0;
  const double limit = std::pow(10.0, kBalanceRangeDb / 10.0);
  const auto toLeft = static_cast<float>(std::sqrt(std::sqrt(std::clamp(ratio, 1.0 / limit, limit))));
  const float gainLeft = kOutput * toLeft, gainRight = kOutput / toLeft;
  double blockLeft = 0.0, blockRight = 0.0;
  for (uint32_t i = 0; i < frames; ++i) {
    const float l = fed ? busLeft_[i] : 0.0f, r = fed ? busRight_[i] : 0.0f;
    input_[at_] = 0.5f * (l + r);
    const float wetL = l + kWet * wetSample(channels_[0], input_[at_]);
    const float wetR = r + kWet * wetSample(channels_[1], input_[at_]);
    blockLeft += double(wetL) * wetL;
    blockRight += double(wetR) * wetR;
    const float outL = gainLeft * wetL, outR = gainRight * wetR;
    if (add) {
      left[i] += outL;
      right[i] += outR;
    } else {
      left[i] = outL;
      right[i] = outR;
    }
    at_ = (at_ + 1) & mask_;
  }
  const double keep = std::exp(-static_cast<double>(frames) / (kBalanceSeconds * rate_));
  powerLeft_ = keep * powerLeft_ + (1.0 - keep) * blockLeft;
  powerRight_ = keep * powerRight_ + (1.0 - keep) * blockRight;
  return true;
}
