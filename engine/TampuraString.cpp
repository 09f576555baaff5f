// SPDX-License-Identifier: ISC
#include "engine/TampuraString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ProcessRandom.h"

#include "samples/TampuraSoundFile.h"

void TampuraString::tuningChanged(float factor) {
  globalFactor_ = factor;
  recomputeRatio();
}

void TampuraString::recomputeRatio() {
  // The product of the two float factors in single precision, held as a double.
  const float product = globalFactor_ * pitch.factor();
  playback.ratio.set(static_cast<double>(product));
}

void TampuraString::setSemitones(int16_t value) {
  if (pitch.semitones != value) {
    pitch.semitones = value;
    pitch.notify();
  }
  recomputeRatio();
}

void TampuraString::setCents(float value) {
  if (pitch.cents != value) {
    pitch.cents = value;
    pitch.notify();
  }
  recomputeRatio();
}

void TampuraString::setTenths(int16_t value) {
  if (pitch.tenths != value) {
    pitch.tenths = value;
    pitch.notify();
  }
  recomputeRatio();
}

TampuraString::Attachment TampuraString::prepareAttachment(TampuraSoundFile* file) {
  return {file, file != nullptr ? file->obtainData() : nullptr};
}

bool TampuraString::attach(const Attachment& attachment) {
  TampuraSoundFile* file = attachment.file;
  if (file == nullptr) {
    fileName_[0] = '\0';
    playback.sample.publish(nullptr);
    playback.setBegin(0);
    playback.setEnd(0);
    playback.position.set(0.0);
    return false;
  }
  // A longer name is cut, always leaving the field terminated.
  const size_t n = std::min(file->name.size(), kFileNameCapacity - 1);
  std::memcpy(fileName_, file->name.data(), n);
  fileName_[n] = '\0';

  const AudioData* data = attachment.data;
  const bool usable = data != nullptr && data->loaded;
  // A set sounds one take at a time: until its first pluck, the first. The set the string
  // already plays goes on with its take.
  const bool set = usable && !data->takes.empty();
  if (set && playback.sample.get() == data) return true;
  // Region first, then the sample: a render in between sees the old sample with a region that
  // its own length cut, never a region longer than what it reads.
  playback.setBegin(set ? data->takes[0].begin : 0);
  playback.setEnd(set ? data->takes[0].begin + data->takes[0].frames : usable ? data->frames : 0);
  playback.takeStep.set(set ? data->takes[0].step : 1.0);
  pluckLevel.set(1.0f);
  playback.loopEnabled.set(false);
  // Sequentially consistent (see RenderGuard), which also releases the decoded and prepared
  // samples to a render that sees the pointer.
  playback.sample.publish(data);
  return usable;
}

void TampuraString::prepare(float outputRate, uint16_t blockSize) {
  playback.outputRate.set(outputRate);
  playback.blockSize = blockSize;
  const AudioData* s = playback.sample.get();
  const double step = s != nullptr && s->loaded && outputRate > 0.0f
                          ? playback.ratio.get() * playback.takeStep.get() * s->sampleRate /
                                outputRate
                          : 0.0;
  playback.step.set(step);
  // entry k = (N - 1 - k) / N: from (N - 1) / N down to 0 over one block.
  playback.fadeRamp.reset(new float[blockSize]);
  for (uint32_t k = 0; k < blockSize; ++k) {
    playback.fadeRamp[k] = static_cast<float>(static_cast<double>(blockSize - 1 - k) / blockSize);
  }
}

void TampuraString::start() {
  const int32_t from = std::max(playback.begin(), 0);
  if (playback.playing.get() != 0) {
    playback.restart.post(from);
  } else {
    playback.restart.cancel();
    playback.position.set(from);
    playback.playing.set(1);
  }
}

int32_t TampuraString::chooseTake(const AudioData& set) const {
  const std::vector<SampleTake>& takes = set.takes;
  // The zone nearest the string's pitch, in cents from the set's note.
  const double cents = 1200.0 * std::log2(playback.ratio.get());
  int32_t zone = takes[0].zoneCents;
  for (const SampleTake& t : takes) {
    if (std::abs(t.zoneCents - cents) < std::abs(zone - cents)) zone = t.zoneCents;
  }
  int32_t first = -1, count = 0, lastInZone = -1;
  for (size_t i = 0; i < takes.size(); ++i) {
    if (takes[i].zoneCents != zone) continue;
    if (first < 0) first = static_cast<int32_t>(i);
    if (static_cast<int32_t>(i) == lastTake_) lastInZone = count;
    ++count;
  }
  const float v = std::clamp(variation.get(), 0.0f, 1.0f);
  if (v <= 0.0f || count == 1) return first;
  // Kept (when it is of this zone) with the chance 1 - v; otherwise any other of the zone.
  if (lastInZone >= 0 && static_cast<float>(ProcessRandom::next()) * 0x1.0p-31f >= v)
    return first + lastInZone;
  const int32_t others = lastInZone >= 0 ? count - 1 : count;
  int32_t pick = ProcessRandom::next() % others;
  if (lastInZone >= 0 && pick >= lastInZone) ++pick;
  return first + pick;
}

TampuraString::Pluck TampuraString::choosePluck(const AudioData& set) const {
  Pluck p;
  p.take = chooseTake(set);
  const float v = std::clamp(variation.get(), 0.0f, 1.0f);
  if (v <= 0.0f) return p;
  auto signedUniform = [] { return static_cast<double>(ProcessRandom::next()) * 0x1.0p-30 - 1.0; };
  p.level = std::pow(10.0f, v * kPluckLevelRangeDb * static_cast<float>(signedUniform()) / 20.0f);
  p.detune = std::exp2(v * kPluckDetuneCents * signedUniform() / 1200.0);
  return p;
}

void TampuraString::useTake(const AudioData& set, const Pluck& pluck) {
  const SampleTake& t = set.takes[static_cast<size_t>(pluck.take)];
  playback.setBegin(t.begin);
  playback.setEnd(t.begin + t.frames);
  playback.takeStep.set(t.step * pluck.detune);
  playback.startAtStep();
  takeStarted_ = true;
  pluckLevel.set(pluck.level);
  lastTake_ = pluck.take;
}

void TampuraString::pluck() {
  const AudioData* s = playback.sample.get();
  if (s == nullptr || !s->loaded || s->takes.empty()) {
    // Any other sample plays at its own step and level (a set attached before may have left
    // its own while this block's pluck raced with the attach).
    if (playback.takeStep.get() != 1.0) playback.takeStep.set(1.0);
    if (pluckLevel.get() != 1.0f) pluckLevel.set(1.0f);
    start();
    return;
  }
  const Pluck next = choosePluck(*s);
  const int32_t from = s->takes[static_cast<size_t>(next.take)].begin;
  if (playback.playing.get() != 0) {
    // The sounding take fades over the next block; the new one starts after it.
    pending_ = next;
    playback.restart.post(from);
  } else {
    playback.restart.cancel();
    pending_ = Pluck{};
    useTake(*s, next);
    playback.position.set(from);
    playback.playing.set(1);
  }
}

void TampuraString::applyPendingRestart(int channels, float* left, float* right,
                                        uint32_t frames) {
  if (channels == 0 || !playback.restart.pending()) return;
  fadeBlock(/*in=*/false, channels, left, right, frames);
  if (pending_.take >= 0) {
    // The set may have been replaced since the pluck: only a take it still holds is used.
    const AudioData* s = playback.sample.get();
    if (s != nullptr && static_cast<size_t>(pending_.take) < s->takes.size())
      useTake(*s, pending_);
    pending_ = Pluck{};
  }
  playback.position.set(playback.restart.take());
  playback.playing.set(1);
}

TampuraString::SwitchFade TampuraString::takeSwitch(bool ready) {
  if (!ready) {
    heard_ = sounding_ = false;
    if (audible.get()) audible.set(false);
    return SwitchFade::Silent;
  }
  const bool isOn = on.get();
  SwitchFade fade = SwitchFade::None;
  if (isOn && !heard_ && (sounding_ || fadeInAtStart.get())) fade = SwitchFade::In;
  if (!isOn) fade = heard_ ? SwitchFade::Out : SwitchFade::Silent;
  heard_ = isOn;
  sounding_ = true;
  if (audible.get() != isOn) audible.set(isOn);
  return fade;
}

void TampuraString::applySwitchFade(SwitchFade fade, int channels, float* left, float* right,
                                    uint32_t frames) const {
  if (fade == SwitchFade::In || fade == SwitchFade::Out) {
    fadeBlock(fade == SwitchFade::In, channels, left, right, frames);
  }
}

void TampuraString::fadeBlock(bool in, int channels, float* left, float* right,
                              uint32_t frames) const {
  const float* ramp = playback.fadeRamp.get();
  if (ramp == nullptr) return;
  const uint32_t n = std::min<uint32_t>(frames, playback.blockSize);
  for (int c = 0; c < channels; ++c) {
    float* x = c == 0 ? left : right;
    for (uint32_t k = 0; k < n; ++k) x[k] *= in ? 1.0f - ramp[k] : ramp[k];
  }
}
