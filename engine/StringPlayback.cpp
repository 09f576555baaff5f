#include "engine/StringPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/BlockState.h"
#include "engine/CopyPath.h"
#include "engine/InterpolatedPath.h"
#include "engine/PlaybackRegion.h"

namespace {

// The integer part of a position at or past end (> 0), modulo end.
double wrapToEnd(double position, int32_t end) {
  return std::fmod(std::floor(position), static_cast<double>(end));
}

}  // namespace

void StringPlayback::setBegin(int32_t frame) {
  begin_.set(frame);
  if (position.get() < frame) position.set(frame);
}

void StringPlayback::setEnd(int32_t frame) {
  end_.set(frame);
  const double p = position.get();
  if (p >= frame) position.set(frame > 0 ? wrapToEnd(p, frame) : 0.0);
}

int StringPlayback::renderBlock(bool stereoOut, float* left, float* right, uint16_t frames,
                                const BlockOutput& output) {
  const AudioData* s = sample.get();
  if (s == nullptr || !s->loaded || playing.get() != 1) return 0;

  // The take's factor is 1.0 for every sample but a built-in set's: the same bits as without it.
  const double currentStep = static_cast<double>(s->sampleRate) * ratio.get() * takeStep.get() /
                             static_cast<double>(outputRate.get());
  step.set(currentStep);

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
  double start = position.get();
  if (start >= region.endFrame) start = wrapToEnd(start, e);
  if (!(start >= region.beginFrame)) start = region.beginFrame;  // also a position that is NaN
  const int32_t passes = loopCount.get();
  BlockCursor cursor{start, passes, loopEnabled.get()};

  // Channels other than one or two are played as mono from channel 0.
  const bool stereo = stereoOut && s->channels == 2 && s->right != nullptr && right != nullptr;
  const bool toRight = stereo || (output.monoToBoth && right != nullptr);
  BlockOutput o = output;
  o.monoToBoth = !stereo && toRight;
  const BlockChannels ch{
      {s->left, stereo ? s->right : s->left}, {left, toRight ? right : left}, o};
  if (currentStep == 1.0)
    copyBlock(ch, stereo, frames, region, cursor);
  else
    interpolateBlock(quality.get(), stereo, ch, frames, currentStep, region, cursor);

  position.set(cursor.position);
  if (cursor.loopCount != passes) loopCount.set(cursor.loopCount);
  if (!cursor.playing) playing.set(0);
  return stereo ? 2 : 1;
}
