#include "StringPlayback.h"

#include <algorithm>
#include <cmath>

#include "BlockState.h"
#include "CopyPath.h"
#include "InterpolatedPath.h"
#include "PlaybackRegion.h"

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

// The integer part of a position at or past end (> 0), modulo end.
double wrapToEnd(double position, int32_t end) {
  return std::fmod(std::floor(position), static_cast<double>(end));
}

}  // namespace

void StringPlayback::setBegin(int32_t frame) {
  begin_.store(frame, relaxed);
  if (position.load(relaxed) < frame) position.store(frame, relaxed);
}

void StringPlayback::setEnd(int32_t frame) {
  end_.store(frame, relaxed);
  const double p = position.load(relaxed);
  if (p >= frame) position.store(frame > 0 ? wrapToEnd(p, frame) : 0.0, relaxed);
}

int StringPlayback::renderBlock(bool stereoOut, float* left, float* right, uint16_t frames) {
  const AudioData* s = sample.load(std::memory_order_seq_cst);
  if (s == nullptr || !s->loaded || playing.load(relaxed) != 1) return 0;

  const double currentStep = static_cast<double>(s->sampleRate) * ratio.load(relaxed) /
                             static_cast<double>(outputRate.load(relaxed));
  step.store(currentStep, relaxed);

  // The region is cut to what the sample holds, so that a shorter sample replacing a longer one
  // is never read past its end; a record without sample planes holds nothing.
  const int32_t available = s->left != nullptr && s->channels > 0 ? std::max(s->frames, 0) : 0;
  int32_t b = begin();
  int32_t e = end();
  if (b < 0) setBegin(b = 0);
  if (e > available) setEnd(e = available);
  if (b > e) setEnd(e = std::clamp(b, 0, available));
  if (b >= e) return 0;
  // A rate of 0 (a voice not yet prepared) or a broken rate gives no usable step.
  if (!(currentStep > 0.0 && std::isfinite(currentStep)) || left == nullptr) return 0;

  const PlaybackRegion region = PlaybackRegion::make(b, e);
  double start = position.load(relaxed);
  if (start >= region.endFrame) start = wrapToEnd(start, e);
  if (!(start >= region.beginFrame)) start = region.beginFrame;  // also a position that is NaN
  const int32_t passes = loopCount.load(relaxed);
  BlockCursor cursor{start, passes, loopEnabled.load(relaxed)};

  // Channels other than one or two are played as mono from channel 0.
  const bool stereo = stereoOut && s->channels == 2 && s->right != nullptr && right != nullptr;
  const BlockChannels ch{{s->left, stereo ? s->right : s->left}, {left, stereo ? right : left}};
  if (currentStep == 1.0)
    copyBlock(ch, stereo, frames, region, cursor);
  else
    interpolateBlock(quality.load(relaxed), stereo, ch, frames, currentStep, region, cursor);

  position.store(cursor.position, relaxed);
  if (cursor.loopCount != passes) loopCount.store(cursor.loopCount, relaxed);
  if (!cursor.playing) playing.store(0, relaxed);
  return stereo ? 2 : 1;
}
