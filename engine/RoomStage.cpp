// SPDX-License-Identifier: ISC
#include "engine/RoomStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

constexpr int kTaps = RoomStage::kTaps;
constexpr int kCombs = RoomStage::kCombs;

// Each microphone's reflections (ms, and their gains: the nearest walls and the floor, each
// microphone its own distances and signs) and its tail's combs, their lengths apart between
// the two so their tails share nothing.
struct Voicing {
  double tapsMs[kTaps];
  float tapGains[kTaps];
  double combsMs[kCombs];
};
constexpr Voicing kMicrophones[2] = {
    {{2.3, 3.9, 5.2, 6.8, 8.5, 10.3, 12.6, 14.9},
     {0.62f, -0.56f, -0.50f, 0.45f, -0.41f, 0.37f, 0.33f, -0.30f},
     {27.1, 31.9, 36.7, 41.3}},
    {{2.7, 4.4, 5.9, 7.4, 9.2, 11.1, 13.5, 15.8},
     {-0.62f, 0.56f, -0.50f, -0.45f, 0.41f, 0.37f, -0.33f, 0.30f},
     {28.9, 33.7, 38.3, 43.9}},
};
constexpr double kLongestMs = 50.0;
constexpr double kTailSeconds = 0.5;  // T60 of the tail
constexpr float kTailSend = 0.25f;    // what enters the tail
constexpr float kTailLevel = 0.5f;    // the tail against the reflections
constexpr float kDarkening = 0.3f;    // one-pole low-pass of the tail's input: walls take the top
constexpr double kHighPassHz = 600.0;  // below, the room adds nothing
constexpr float kWet = 0.7f;           // the room against the instrument, above kHighPassHz
constexpr float kOutput = 0.75f;       // the sum as loud as the instrument alone
// The reflections of a steady note meet its partials at their own phases in each microphone, so
// one channel may come out a little louder for a while: a slow balance (time constant in s,
// the largest correction in dB) keeps the image in the middle.
constexpr double kBalanceSeconds = 2.0;
constexpr double kBalanceRangeDb = 1.5;

// Denormal sums in the tails' feedback are flushed to zero while the room runs (the processor's
// flags as they were again afterwards).
class FlushDenormals {
public:
#if defined(__SSE__)
  FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }
  ~FlushDenormals() { _mm_setcsr(saved_); }

private:
  unsigned saved_;
#else
  // Where no flag flushes them, denormals are computed as they come (a user-provided pair, so
  // that the guard is no unused variable).
  FlushDenormals() {}
  ~FlushDenormals() {}
#endif
};

}  // namespace

void RoomStage::prepare(double sampleRate, uint32_t frames) {
  if (!(sampleRate > 0.0)) return;
  frames = std::max(frames, 1u);
  const auto longest = static_cast<uint32_t>(std::ceil(kLongestMs * 1e-3 * sampleRate)) + 1;
  if (sampleRate != rate_) {
    rate_ = sampleRate;
    size_ = 1;
    while (size_ < 2 * longest) size_ *= 2;
    mask_ = size_ - 1;
    at_ = 0;
    input_.reset(new float[size_]());
    piece_ = longest;
    for (int c = 0; c < 2; ++c) {
      Channel& ch = channels_[c];
      const Voicing& v = kMicrophones[c];
      auto delay = [&](double ms) {
        return std::clamp<uint32_t>(static_cast<uint32_t>(std::lround(ms * 1e-3 * sampleRate)),
                                    1, longest);
      };
      for (int k = 0; k < kTaps; ++k) {
        ch.taps[k] = delay(v.tapsMs[k]);
        ch.tapGains[k] = v.tapGains[k];
      }
      for (int k = 0; k < kCombs; ++k) {
        ch.combDelays[k] = delay(v.combsMs[k]);
        piece_ = std::min(piece_, ch.combDelays[k]);
        ch.combFeedback[k] =
            static_cast<float>(std::pow(10.0, -3.0 * v.combsMs[k] * 1e-3 / kTailSeconds));
        ch.combLines[k].reset(new float[size_]());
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
    frames_ = frames;
    for (auto* buffer : {&busLeft_, &busRight_, &send_, &channels_[0].wet, &channels_[1].wet})
      buffer->reset(new float[frames_]());
  }
  // An empty room: nothing of an earlier stream rings on.
  std::fill(input_.get(), input_.get() + size_, 0.0f);
  for (Channel& ch : channels_) {
    for (auto& line : ch.combLines) std::fill(line.get(), line.get() + size_, 0.0f);
  }
  std::fill(std::begin(filters_), std::end(filters_), 0.0f);
  ringing_ = 0;
  powerLeft_ = powerRight_ = 0.0;
}

void RoomStage::roomPiece(uint32_t from, uint32_t n) {
  // Runs of the rings that wrap around neither at the read nor at the write end, so that each
  // inner loop is a plain vector loop.
  const uint32_t mask = mask_, size = size_;
  auto runs = [&](uint32_t read, uint32_t write, auto body) {
    for (uint32_t done = 0; done < n;) {
      const uint32_t r = (read + done) & mask, w = (write + done) & mask;
      const uint32_t run = std::min({n - done, size - r, size - w});
      body(r, w, done, run);
      done += run;
    }
  };
  const float* in = input_.get();
  const float* send = send_.get() + from;
  for (Channel& c : channels_) {
    float* wet = c.wet.get() + from;
    std::fill(wet, wet + n, 0.0f);
    for (int k = 0; k < kTaps; ++k) {
      const float g = c.tapGains[k];
      runs(at_ - c.taps[k], at_, [&](uint32_t r, uint32_t, uint32_t done, uint32_t run) {
        const float* __restrict src = in + r;
        float* __restrict dst = wet + done;
        for (size_t i = 0; i < run; ++i) dst[i] += g * src[i];
      });
    }
    // A comb reads only what earlier pieces wrote: no piece is longer than the comb.
    for (int k = 0; k < kCombs; ++k) {
      float* line = c.combLines[k].get();
      const float fb = c.combFeedback[k];
      runs(at_ - c.combDelays[k], at_, [&](uint32_t r, uint32_t w, uint32_t done, uint32_t run) {
        const float* __restrict src = line + r;
        float* __restrict dst = line + w;
        const float* __restrict into = send + done;
        float* __restrict out = wet + done;
        for (size_t i = 0; i < run; ++i) {
          const float s = src[i];
          dst[i] = into[i] + fb * s;
          out[i] += kTailLevel * s;
        }
      });
    }
  }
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
  const FlushDenormals flush;
  if (!fed) {
    std::fill(busLeft_.get(), busLeft_.get() + frames, 0.0f);
    std::fill(busRight_.get(), busRight_.get() + frames, 0.0f);
  }
  const float* l = busLeft_.get();
  const float* r = busRight_.get();
  for (uint32_t from = 0; from < frames; from += piece_) {
    const uint32_t n = std::min(piece_, frames - from);
    // The room hears the mid, high-passed; the tail hears that darkened.
    float x1 = filters_[0], x2 = filters_[1], y1 = filters_[2], y2 = filters_[3];
    float dark = filters_[4];
    const float b0 = hp_[0], b1 = hp_[1], b2 = hp_[2], a1 = hp_[3], a2 = hp_[4];
    for (uint32_t i = from; i < from + n; ++i) {
      const float x = 0.5f * (l[i] + r[i]);
      const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      input_[(at_ + i - from) & mask_] = y;
      dark = y + kDarkening * (dark - y);
      send_[i] = kTailSend * dark;
    }
    filters_[0] = x1;
    filters_[1] = x2;
    filters_[2] = y1;
    filters_[3] = y2;
    filters_[4] = dark;
    roomPiece(from, n);
    at_ = (at_ + n) & mask_;
  }
  // This block's balance, from the power of the blocks before it.
  const double ratio = powerLeft_ > 0.0 && powerRight_ > 0.0 ? powerRight_ / powerLeft_ : 1.0;
  const double limit = std::pow(10.0, kBalanceRangeDb / 10.0);
  const auto toLeft =
      static_cast<float>(std::sqrt(std::sqrt(std::clamp(ratio, 1.0 / limit, limit))));
  const float gains[2] = {kOutput * toLeft, kOutput / toLeft};
  const float* dry[2] = {l, r};
  float* out[2] = {left, right};
  double power[2] = {0.0, 0.0};
  for (int c = 0; c < 2; ++c) {
    const float* __restrict wet = channels_[c].wet.get();
    const float* __restrict d = dry[c];
    float* __restrict o = out[c];
    const float g = gains[c];
    if (add) {
      for (size_t i = 0; i < frames; ++i) o[i] += g * (d[i] + kWet * wet[i]);
    } else {
      for (size_t i = 0; i < frames; ++i) o[i] = g * (d[i] + kWet * wet[i]);
    }
    // The balance needs the power only roughly: every fourth frame.
    double p = 0.0;
    for (size_t i = 0; i < frames; i += 4) {
      const float x = d[i] + kWet * wet[i];
      p += 4.0 * double(x) * x;
    }
    power[c] = p;
  }
  const double keep = std::exp(-static_cast<double>(frames) / (kBalanceSeconds * rate_));
  powerLeft_ = keep * powerLeft_ + (1.0 - keep) * power[0];
  powerRight_ = keep * powerRight_ + (1.0 - keep) * power[1];
  return true;
}
