// SPDX-License-Identifier: ISC
#include "lv2/ui/PortProxies.h"

#include <algorithm>

#include "params/LevelDecibels.h"
#include "params/RoutedValues.h"

// Turns the editor's setter calls into port writes and its getter calls into reads of a local copy
// of the port values. That copy starts from `initial`, which must hold a value for each parameter
// copied, and is updated both by the editor's own writes and by the host's notifications. Routes
// are resolved to table rows, whose index serves as port number and position in the copy. Sound
// files take a slower path: a choice is sent and remembered as pending, and the slot's string is
// switched on when the reported name equals it.
PortProxies::PortProxies(const ParameterTable& t, const float* initial, std::string version,
                         std::function<void(uint32_t, float)> writePort,
                         std::function<void(int32_t, const std::string&)> sendSoundFile)
    : table(t),
      version_(std::move(version)),
      writePort_(std::move(writePort)),
      sendSoundFile_(std::move(sendSoundFile)) {
  const auto count = std::min(static_cast<size_t>(table.parameterCount()), values.size());
  std::copy(initial, initial + count, values.begin());
}

// The ports hold levels in decibels; the editor speaks linear factors.
void PortProxies::write(ParameterRoute route, int32_t voice, float value) {
  // Routes without a row in this table are dropped silently, so setters can be called whatever
  // parameters the plug-in has.
  const ParameterTableRow* row = rowOfRoute(table, route, voice);
  if (row == nullptr) return;
  const auto index = static_cast<size_t>(row->index);
  // The copy is updated before the port is written, so a getter called straight after a setter
  // answers with the new value without waiting for the host. The editor is not told from here.
  values[index] = decibelValueOfParameter(*row, value);
  writePort_(static_cast<uint32_t>(index), values[index]);
}

float PortProxies::read(ParameterRoute route, int32_t voice) const {
  const ParameterTableRow* row = rowOfRoute(table, route, voice);
  // A missing row reads as 0, which isOn() in turn reports as off.
  if (row == nullptr) return 0.0f;
  return parameterValueOfDecibelValue(*row, values[static_cast<size_t>(row->index)]);
}

// As the engine converts the value it is given.
int32_t PortProxies::readInteger(ParameterRoute route, int32_t voice) const {
  const ParameterTableRow* row = rowOfRoute(table, route, voice);
  return row == nullptr ? 0 : routedInteger(row->conversion, read(route, voice));
}

void PortProxies::portChanged(uint32_t index, float value) {
  const ParameterTableRow* row = table.row(static_cast<int32_t>(index));
  if (row == nullptr) return;
  // Stored in the port's own unit, unconverted, and before the editor is told, so that a getter it
  // calls while reflecting the change already sees the new value.
  values[index] = value;
  if (editor_ != nullptr) reflectParameterChange(*row, *editor_);
}

void PortProxies::soundFileChanged(int32_t slot, const std::string& name) {
  if (slot < 0 || static_cast<size_t>(slot) >= files.size()) return;
  const auto i = static_cast<size_t>(slot);
  // The reported name is kept even when it differs from the pending choice: with "a" pending and
  // "b" reported, the slot holds "b", nothing is switched on, and the choice is forgotten below.
  files[i] = name;
  // The plug-in's answer to a choice: the slot holds the file when it took it, and only then is
  // the string switched on, as the editor does when an engine takes a file.
  if (pending[i] && *pending[i] == name) switchOn(slot);
  pending[i].reset();
}

bool PortProxies::selectFile(int32_t stringIndex, const std::string& name) {
  if (stringIndex < 0 || stringIndex >= kSoundFileSlots) return false;
  // The plug-in loads the file on its worker and answers with the name the slot then holds
  // (soundFileChanged), which tells whether it took the file; until then nothing is switched.
  pending[static_cast<size_t>(stringIndex)] = name;
  // The choice is recorded before it is sent, so an answer arriving during the call would still
  // find it. The false returned means the string has not been switched on yet.
  sendSoundFile_(stringIndex, name);
  return false;
}

void PortProxies::switchOn(int32_t stringIndex) {
  // The write does not notify the editor, so its on/off display has to be told separately.
  setOn(stringIndex, true);
  if (editor_ != nullptr) editor_->onOffChanged(stringIndex);
}

bool PortProxies::selectFileForAll(const std::string& name) {
  // The editor switches nothing on for a file chosen for all strings.
  for (int32_t i = 0; i < kSoundFileSlots; ++i) sendSoundFile_(i, name);
  // No pending choice is recorded here, so these requests do not themselves cause
  // soundFileChanged() to switch strings on.
  return true;
}

void PortProxies::switchOnAll() {
  for (int32_t i = 0; i < kSoundFileSlots; ++i) switchOn(i);
}

void PortProxies::setOn(int32_t i, bool on) { write(ParameterRoute::Switch, i, on ? 1.0f : 0.0f); }
// The switch travels as a float port; the 0.5 threshold lies midway between the 0 and 1 that
// setOn() writes.
bool PortProxies::isOn(int32_t i) const { return read(ParameterRoute::Switch, i) > 0.5f; }

void PortProxies::setFader(int32_t i, float level) { write(ParameterRoute::Level, i, level); }
// Voice -1 addresses a parameter that belongs to no single string; read() and readInteger()
// default to it for the same reason.
void PortProxies::setGeneralLevel(float level) { write(ParameterRoute::GeneralLevel, -1, level); }
float PortProxies::getFader(int32_t i) const { return read(ParameterRoute::Level, i); }
float PortProxies::getGeneralLevel() const { return read(ParameterRoute::GeneralLevel); }

void PortProxies::setNoteLength(int32_t i, int32_t ms) {
  write(ParameterRoute::Gap, i, static_cast<float>(ms));
}
int32_t PortProxies::getNoteLength(int32_t i) const { return readInteger(ParameterRoute::Gap, i); }
void PortProxies::setSpeed(int32_t percent) {
  write(ParameterRoute::Speed, -1, static_cast<float>(percent));
}
int32_t PortProxies::getSpeed() const { return readInteger(ParameterRoute::Speed); }
void PortProxies::setFuzz(float amount) { write(ParameterRoute::SpeedVariation, -1, amount); }
float PortProxies::getFuzz() const { return read(ParameterRoute::SpeedVariation); }

void PortProxies::setSemitones(int32_t i, int32_t v) {
  write(ParameterRoute::Semitones, i, static_cast<float>(v));
}
void PortProxies::setCents(int32_t i, int32_t v) {
  write(ParameterRoute::Cents, i, static_cast<float>(v));
}
void PortProxies::setTenths(int32_t i, int32_t v) {
  write(ParameterRoute::Tenths, i, static_cast<float>(v));
}
int32_t PortProxies::getSemitones(int32_t i) const {
  return readInteger(ParameterRoute::Semitones, i);
}
int32_t PortProxies::getCents(int32_t i) const { return readInteger(ParameterRoute::Cents, i); }
int32_t PortProxies::getTenths(int32_t i) const { return readInteger(ParameterRoute::Tenths, i); }
void PortProxies::setGeneralSemitones(int32_t v) {
  write(ParameterRoute::GeneralSemitones, -1, static_cast<float>(v));
}
void PortProxies::setGeneralCents(int32_t v) {
  write(ParameterRoute::GeneralCents, -1, static_cast<float>(v));
}
void PortProxies::setGeneralTenths(int32_t v) {
  write(ParameterRoute::GeneralTenths, -1, static_cast<float>(v));
}
int32_t PortProxies::getGeneralSemitones() const {
  return readInteger(ParameterRoute::GeneralSemitones);
}
int32_t PortProxies::getGeneralCents() const { return readInteger(ParameterRoute::GeneralCents); }
int32_t PortProxies::getGeneralTenths() const {
  return readInteger(ParameterRoute::GeneralTenths);
}

void PortProxies::setQuality(int32_t quality) {
  write(ParameterRoute::Quality, -1, static_cast<float>(quality));
}
int32_t PortProxies::getQuality() const { return readInteger(ParameterRoute::Quality); }
