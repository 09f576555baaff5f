// SPDX-License-Identifier: ISC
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

// A glide is rendered in pieces of this many frames, each at a step of its own.
constexpr uint32_t kGlideFrames = 32;

void renderAtStep(InterpolationQuality quality, bool stereo, const BlockChannels& ch,
                  uint32_t frames, double step, const PlaybackRegion& region,
                  BlockCursor& cursor) {
  if (step == 1.0)
    copyBlock(ch, stereo, frames, region, cursor);
  else
    interpolateBlock(quality, stereo, ch, frames, step, region, cursor);
}

// The block with the step moving from `from` to `to` in a straight line, piece by piece, the
// last piece at `to`: the position runs on through the pieces, so the pitch bends without a
// break in the wave.
void glide(InterpolationQuality quality, bool stereo, const BlockChannels& ch, uint32_t frames,
           double from, double to, const PlaybackRegion& region, BlockCursor& cursor) {
  const uint32_t pieces = (frames + kGlideFrames - 1) / kGlideFrames;
  for (uint32_t p = 0; p < pieces; ++p) {
    const uint32_t at = p * kGlideFrames;
    BlockChannels piece = ch;
    piece.out[0] += at;
    piece.out[1] += at;
    const double step = p + 1 == pieces ? to : from + (to - from) * (p + 1) / pieces;
    renderAtStep(quality, stereo, piece, std::min(kGlideFrames, frames - at), step, region,
                 cursor);
    if (!cursor.playing) {
      // The voice ended inside the piece: the rest of the block is silent.
      stopAtEnd(ch, stereo, std::min(at + kGlideFrames, frames), frames, region, cursor);
      return;
    }
  }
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
  if (s == nullptr || !s->loaded || playing.get() != 1) {
    renderedStep_ = 0.0;
    return 0;
  }

  // A take's factor and a bend of 1.0 (every sample but a built-in set's, no bellows) leave the
  // step's bits as they were without them.
  const double currentStep = static_cast<double>(s->sampleRate) * ratio.get() * takeStep.get() *
                             bend /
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
  // A rate of 0 (a voice not yet prepared) or a broken rate gives no usable step.
  if (b >= e || !(currentStep > 0.0 && std::isfinite(currentStep)) || left == nullptr) {
    renderedStep_ = 0.0;
    return 0;
  }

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
  // A pitch that changed since the last block this voice sounded in glides across this one.
  if (renderedStep_ > 0.0 && renderedStep_ != currentStep)
    glide(quality.get(), stereo, ch, frames, renderedStep_, currentStep, region, cursor);
  else
    renderAtStep(quality.get(), stereo, ch, frames, currentStep, region, cursor);
  renderedStep_ = cursor.playing ? currentStep : 0.0;

  position.set(cursor.position);
  if (cursor.loopCount != passes) loopCount.set(cursor.loopCount);
  if (!cursor.playing) playing.set(0);
  return stereo ? 2 : 1;
}
