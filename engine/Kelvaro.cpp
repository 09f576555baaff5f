// SPDX-License-Identifier: ISC
#include "engine/Kelvaro.h"

#include <algorithm>

#include "engine/ProcessRandom.h"
#include "params/TampuraFactoryPrograms.h"
#include "params/TampuraParameterTable.h"

// Turns control changes into scheduler state for the plucked strings. The switch, gap and speed
// setters store their value first and then schedule a recompute, so that the new start points see
// it. Rate and block-size changes also rewind the cycle to position 0 and end in prepare, which
// reads both values back from the scheduler.
Kelvaro::Kelvaro(int32_t versionNumber)
    : DroneEngine<TampuraString>(versionNumber, tampuraParameterTable()) {
  schedule = this;
  addTampuraFactoryPrograms(*this);
  ProcessRandom::seedFromTimeOnce();
}

void Kelvaro::setOn(int32_t stringIndex, bool on) {
  if (!valid(stringIndex)) return;
  DroneEngine<TampuraString>::setOn(stringIndex, on);
  scheduler.on[stringIndex].set(on);
  scheduler.scheduleRecompute();
}

void Kelvaro::setNoteLength(int32_t stringIndex, int32_t milliseconds) {
  if (!valid(stringIndex)) return;
  gaps[stringIndex] = milliseconds;
  scheduler.gaps[stringIndex].set(milliseconds);
  scheduler.scheduleRecompute();
}

// Answers from the engine's own copy, not the scheduler's; an invalid index gives 0.
int32_t Kelvaro::getNoteLength(int32_t stringIndex) const {
  return valid(stringIndex) ? gaps[stringIndex] : 0;
}

void Kelvaro::setSpeed(int32_t percent) {
  scheduler.setSpeed(percent);
  scheduler.scheduleRecompute();
}

int32_t Kelvaro::getSpeed() const { return scheduler.speed.get(); }

void Kelvaro::setFuzz(float amount) { scheduler.setFuzz(amount); }

float Kelvaro::getFuzz() const { return scheduler.fuzzAmount.get(); }

void Kelvaro::setPluckVariation(float amount) {
  const float held = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;  // NaN too
  for (TampuraString& v : voices) v.variation.set(held);
}

void Kelvaro::prepare() {
  // Clamped ahead of the cast to uint16_t, where 65536 would wrap to 0 and -1 to 65535.
  const int32_t block = std::clamp(scheduler.blockSize.get(), 0, 65535);
  prepareVoices(static_cast<float>(scheduler.sampleRate.get()),
                static_cast<uint16_t>(block));
  // bufferFrames is not clamped: after changeBlockSize(70000) the voices get 65535 but the room
  // gets 70000.
  room.prepare(scheduler.sampleRate.get(), static_cast<uint32_t>(std::max(bufferFrames, block)));
}

void Kelvaro::changeSampleRate(double rate) {
  scheduler.setSampleRate(rate);
  scheduler.position.set(0);
  scheduler.scheduleRecompute();
  prepare();
}

void Kelvaro::changeBlockSize(int32_t frames) {
  bufferFrames = frames;
  scheduler.blockSize.set(frames);
  scheduler.position.set(0);
  prepare();
}

bool Kelvaro::getParameterInfo(int32_t index, ParameterInfoRecord& record) {
  return tampuraParameterTable().getParameterInfo(index, record);
}
