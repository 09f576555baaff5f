#include "engine/TampuraString.h"

#include <algorithm>
#include <cstring>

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
  // Region first, then the sample: a render in between sees the old sample with a region that
  // its own length cut, never a region longer than what it reads.
  playback.setBegin(0);
  playback.setEnd(usable ? data->frames : 0);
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
                          ? playback.ratio.get() * s->sampleRate / outputRate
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

void TampuraString::pluck() { start(); }

void TampuraString::applyPendingRestart(int channels, float* left, float* right,
                                        uint32_t frames) {
  if (channels == 0 || !playback.restart.pending()) return;
  const float* ramp = playback.fadeRamp.get();
  const uint32_t n = std::min<uint32_t>(frames, playback.blockSize);
  if (ramp != nullptr) {
    for (uint32_t k = 0; k < n; ++k) left[k] *= ramp[k];
    if (channels == 2) {
      for (uint32_t k = 0; k < n; ++k) right[k] *= ramp[k];
    }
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
  if (fade != SwitchFade::In && fade != SwitchFade::Out) return;
  const float* ramp = playback.fadeRamp.get();
  if (ramp == nullptr) return;
  const uint32_t n = std::min<uint32_t>(frames, playback.blockSize);
  const bool in = fade == SwitchFade::In;
  for (int c = 0; c < channels; ++c) {
    float* x = c == 0 ? left : right;
    for (uint32_t k = 0; k < n; ++k) x[k] *= in ? 1.0f - ramp[k] : ramp[k];
  }
}
