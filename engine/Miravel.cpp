// SPDX-License-Identifier: ISC
#include "engine/Miravel.h"

#include <algorithm>
#include <limits>

#include "params/ShrutiFactoryPrograms.h"
#include "params/ShrutiParameterTable.h"

Miravel::Miravel(int32_t versionNumber)
    : DroneEngine<ShrutiString>(versionNumber, shrutiParameterTable()) {
  addShrutiFactoryPrograms(*this);
}

void Miravel::prepare() {
  // A fade ramp covers at most 65535 frames, the longest block the render path passes; a larger
  // host maximum is cut there rather than wrapped around.
  constexpr int32_t kLongestBlock = std::numeric_limits<uint16_t>::max();
  const int32_t block = std::clamp<int32_t>(bufferFrames, 0, kLongestBlock);
  prepareVoices(sampleRate.get(), static_cast<uint16_t>(block));
  bellows_.prepare(sampleRate.get());
}

const BellowsBlock* Miravel::blow(const ShrutiString& voice, uint32_t frames) {
  if (!voice.blownByBellows.get()) return nullptr;
  if (!blownThisBlock_) {
    blown_ = bellows_.advance(frames);
    blownThisBlock_ = true;
  }
  return &blown_;
}

void Miravel::finishBlock() {
  if (!blownThisBlock_) bellows_.rest();
  blownThisBlock_ = false;
}

void Miravel::changeSampleRate(double rate) {
  sampleRate.set(static_cast<float>(rate));
  prepare();
}

void Miravel::changeBlockSize(int32_t frames) {
  bufferFrames = frames;
  prepare();
}

bool Miravel::getParameterInfo(int32_t index, ParameterInfoRecord& record) {
  return shrutiParameterTable().getParameterInfo(index, record);
}
