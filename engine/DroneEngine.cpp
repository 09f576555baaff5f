// SPDX-License-Identifier: ISC
#include "engine/DroneEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "params/IntegerRule.h"
#include "engine/ParameterRouting.h"
#include "engine/ShrutiString.h"
#include "engine/TampuraString.h"

// Holds the control side of a drone instrument whose voice type is a template argument. Per-string
// calls check the index, then store into or read from that voice, while general pitch goes through
// the shared tuning, to which the constructor subscribes every voice. Numbered parameters are
// looked up in the parameter table and routed with the engine itself as target. A sound file is
// loaded into a slot and installed, and what it replaces is freed only after a block boundary.
// prepareVoices readies the voices and the mix buffers.
template <class Voice>
DroneEngine<Voice>::DroneEngine(int32_t versionNumber, const ParameterTable& table)
    : parameters(table) {
  int32_t major, minor, patch;
  // Numbers above 65536 are read as one byte each for minor and patch: 66051 gives 1.2.3. Others
  // are read as decimal digits with the last one dropped: 1230 also gives 1.2.3.
  if (versionNumber > 65536) {
    major = versionNumber / 65536;
    minor = (versionNumber / 256) % 256;
    patch = versionNumber % 256;
  } else {
    major = versionNumber / 1000;
    minor = (versionNumber % 1000) / 100;
    patch = (versionNumber % 100) / 10;
  }
  std::snprintf(versionText, sizeof versionText, "%d.%d.%d", major, minor, patch);
  for (Voice& v : voices) tuning.effective.addListener(v);
  for (Voice& v : voices) v.playback.quality.set(InterpolationQuality::High);
}

template <class Voice>
DroneEngine<Voice>::~DroneEngine() {
  // The voices go before the cache that owns their samples; detach them first all the same.
  for (Voice& v : voices) v.playback.sample.publish(nullptr);
}

template <class Voice>
SoundFileResult DroneEngine<Voice>::requestFile(int32_t stringIndex, const std::string& name) {
  typename SoundFileSlots<Voice>::Load load = slots.load(stringIndex, name);
  const bool installed = slots.install(load);
  // The order matters: the new sample is installed first, then the wait lets a block that may
  // still be reading the old one finish, and only then is the old one freed.
  if (load.released) {
    renderGuard.waitForBlockBoundary();
    load.released.reset();
  }
  return SoundFileSlots<Voice>::outcome(load, installed);
}

template <class Voice>
bool DroneEngine<Voice>::selectFile(int32_t stringIndex, const std::string& name) {
  return requestFile(stringIndex, name).ok();
}

// Unlike setOn, this also tells the editor, if there is one, so its switch follows a change the
// user did not make there.
template <class Voice>
void DroneEngine<Voice>::switchOn(int32_t stringIndex) {
  setOn(stringIndex, true);
  if (editor != nullptr) editor->onOffChanged(stringIndex);
}

template <class Voice>
bool DroneEngine<Voice>::selectFileForAll(const std::string& name) {
  bool any = false;
  // selectFile stands left of the || so that it runs for every voice; the other way round, the
  // first success would skip the remaining strings.
  for (int32_t i = 0; i < kVoiceCount; ++i) any = selectFile(i, name) || any;
  return any;
}

template <class Voice>
void DroneEngine<Voice>::switchOnAll() {
  for (int32_t i = 0; i < kVoiceCount; ++i) switchOn(i);
}

template <class Voice>
void DroneEngine<Voice>::setOn(int32_t stringIndex, bool on) {
  if (valid(stringIndex)) voices[stringIndex].setSwitch(on);
}

template <class Voice>
bool DroneEngine<Voice>::isOn(int32_t stringIndex) const {
  return valid(stringIndex) && voices[stringIndex].on.get();
}

// A level that is not a number (or infinite) would put NaN or infinity on the host's output for
// good: such a value is ignored. Any other is held within 0 .. kMaxLevel, the faders' range. A
// denormal one would make every sample of the voice denormal, slow to compute: it is silence.
namespace {
// Callers test isfinite first, because std::clamp hands NaN back unchanged and would turn infinity
// into the top level. Examples: 1e-40 and -0.5 both become 0.
float heldLevel(float level, float top) {
  if (std::fpclassify(level) == FP_SUBNORMAL) return 0.0f;
  return std::clamp(level, 0.0f, top);
}
}  // namespace

template <class Voice>
void DroneEngine<Voice>::setFader(int32_t stringIndex, float level) {
  if (valid(stringIndex) && std::isfinite(level)) {
    voices[stringIndex].level.set(heldLevel(level, kMaxLevel));
  }
}

template <class Voice>
void DroneEngine<Voice>::setGeneralLevel(float level) {
  if (std::isfinite(level)) generalLevel.set(heldLevel(level, kMaxLevel));
}

template <class Voice>
float DroneEngine<Voice>::getFader(int32_t stringIndex) const {
  return valid(stringIndex) ? voices[stringIndex].level.get() : 0.0f;
}

template <class Voice>
float DroneEngine<Voice>::getGeneralLevel() const {
  return generalLevel.get();
}

// The value must fit in 16 bits, since the cast keeps only the low ones: 65537 would arrive as 1.
// An index out of range is ignored, and reads as 0 in the getter.
template <class Voice>
void DroneEngine<Voice>::setSemitones(int32_t stringIndex, int32_t value) {
  if (valid(stringIndex)) voices[stringIndex].setSemitones(static_cast<int16_t>(value));
}

template <class Voice>
void DroneEngine<Voice>::setCents(int32_t stringIndex, int32_t value) {
  if (valid(stringIndex)) voices[stringIndex].setCents(static_cast<float>(value));
}

template <class Voice>
void DroneEngine<Voice>::setTenths(int32_t stringIndex, int32_t value) {
  if (valid(stringIndex)) voices[stringIndex].setTenths(static_cast<int16_t>(value));
}

template <class Voice>
int32_t DroneEngine<Voice>::getSemitones(int32_t stringIndex) const {
  return valid(stringIndex) ? voices[stringIndex].pitch.semitones : 0;
}

template <class Voice>
int32_t DroneEngine<Voice>::getCents(int32_t stringIndex) const {
  // The cast cuts towards zero, so stored cents of -12.9 would read as -12.
  return valid(stringIndex) ? static_cast<int32_t>(voices[stringIndex].pitch.cents) : 0;
}

template <class Voice>
int32_t DroneEngine<Voice>::getTenths(int32_t stringIndex) const {
  return valid(stringIndex) ? voices[stringIndex].pitch.tenths : 0;
}

template <class Voice>
void DroneEngine<Voice>::setGeneralSemitones(int32_t value) {
  tuning.setGeneralSemitones(static_cast<int16_t>(value));
}

template <class Voice>
void DroneEngine<Voice>::setGeneralCents(int32_t value) {
  tuning.setGeneralCents(static_cast<float>(value));
}

template <class Voice>
void DroneEngine<Voice>::setGeneralTenths(int32_t value) {
  tuning.setGeneralTenths(static_cast<int16_t>(value));
}

template <class Voice>
int32_t DroneEngine<Voice>::getGeneralSemitones() const {
  return tuning.general.semitones;
}

template <class Voice>
int32_t DroneEngine<Voice>::getGeneralCents() const {
  // Rounding is left to integerRule here, not to the plain cast of getCents, so the two need not
  // agree on a fractional value.
  return integerRule(tuning.general.cents);
}

template <class Voice>
int32_t DroneEngine<Voice>::getGeneralTenths() const {
  return tuning.general.tenths;
}

template <class Voice>
void DroneEngine<Voice>::setQuality(int32_t value) {
  // Anything but 1 or 2 becomes 0, so 3 and -1 both select 0. This keeps the enum cast within 0 to
  // 2, and getQuality returns the corrected value.
  quality = value == 1 || value == 2 ? value : 0;
  const auto q = static_cast<InterpolationQuality>(quality);
  for (Voice& v : voices) v.playback.quality.set(q);
}

template <class Voice>
int32_t DroneEngine<Voice>::getQuality() const {
  return quality;
}

// The mix buffers are sized by bufferFrames, not by blockSize, which goes to the voices alone.
// They only grow: with a capacity of 512, a wish for 256 keeps them and clears all 512 frames,
// while 1024 replaces both. Replacing frees the old arrays, so no block may be rendering
// meanwhile.
template <class Voice>
void DroneEngine<Voice>::prepareVoices(float outputRate, uint16_t blockSize) {
  for (Voice& v : voices) v.prepare(outputRate, blockSize);
  const int32_t wanted = std::max(bufferFrames, 0);
  if (bufferCapacity < wanted) {
    mixLeft.reset(new float[static_cast<size_t>(wanted)]);
    mixRight.reset(new float[static_cast<size_t>(wanted)]);
    // Set after both allocations, so that if the second one throws, the recorded capacity is still
    // one that both buffers hold.
    bufferCapacity = wanted;
  }
  std::fill(mixLeft.get(), mixLeft.get() + bufferCapacity, 0.0f);
  std::fill(mixRight.get(), mixRight.get() + bufferCapacity, 0.0f);
}

template <class Voice>
void DroneEngine<Voice>::setParameter(int32_t index, float value) {
  // An index without a table row changes nothing; getParameter answers 0 for it.
  if (const ParameterTableRow* row = parameters.row(index)) {
    setRoutedParameter(*row, value, {*this, *this, *this, *this, schedule, tuning, editor});
  }
}

template <class Voice>
float DroneEngine<Voice>::getParameter(int32_t index) const {
  const ParameterTableRow* row = parameters.row(index);
  if (row == nullptr) return 0.0f;
  // The getters are const; the targets hold the operations of both directions.
  auto& self = const_cast<DroneEngine&>(*this);
  // Routing must only read through these references, or a const call would change the engine.
  return getRoutedParameter(*row, {self, self, self, self, schedule, self.tuning, editor});
}

template <class Voice>
const char* DroneEngine<Voice>::getParameterKey(int32_t index) const {
  return parameters.parameterKey(index);
}

template <class Voice>
int32_t DroneEngine<Voice>::getParameterIndex(std::string_view key) const {
  return parameters.parameterIndex(key);
}

template <class Voice>
void DroneEngine<Voice>::setStringFileName(int32_t slot, const std::string& name) {
  // The result of the load is dropped, so a caller learns of a failure only by other means.
  if (slot >= 0 && slot < parameters.stringFileCount()) selectFile(slot, name);
}

template <class Voice>
std::string DroneEngine<Voice>::getStringFileName(int32_t slot) const {
  // Both limits are needed: the table's file count bounds the slots, and valid guards the direct
  // access to voices.
  if (!valid(slot) || slot >= parameters.stringFileCount()) return {};
  return voices[slot].fileName();
}

template <class Voice>
const char* DroneEngine<Voice>::getStringFileKey(int32_t slot) const {
  return parameters.stringFileKey(slot);
}

template <class Voice>
int32_t DroneEngine<Voice>::getStringFileIndex(std::string_view key) const {
  return parameters.stringFileIndex(key);
}

template <class Voice>
void DroneEngine<Voice>::applyProgram(int32_t number) {
  // A number for which getProgram returns null leaves the engine as it is.
  if (const VstProgram* program = getProgram(number)) program->apply(*this);
}

// The member definitions live in this source file, so other sources can link only against the
// voice types instantiated here; a new voice type needs its own line.
template class DroneEngine<TampuraString>;
template class DroneEngine<ShrutiString>;
