// SPDX-License-Identifier: ISC
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "listeners/FaderListener.h"
#include "listeners/NoteLengthListener.h"
#include "listeners/NotePitchListener.h"
#include "listeners/OnOffListener.h"
#include "listeners/OptionChangeListener.h"
#include "params/ParameterTable.h"
#include "listeners/SelectFileListener.h"
#include "lv2/SoundFileStateValues.h"
#include "listeners/TampuraEditorReflectChangeListener.h"

// The engine as the LV2 user interface sees it: the editor's listener calls become port writes
// (parameters) and patch:Set messages (sound files); the getters answer from the last values the
// host reported for the ports; and the host's port notifications become the editor's reflect
// operations. UI thread only.
class PortProxies : public SelectFileListener,
                    public OnOffListener,
                    public FaderListener,
                    public NoteLengthListener,
                    public NotePitchListener,
                    public OptionChangeListener {
public:
  // writePort(index, value); sendSoundFile(slot, name). `initial` are the ports' values (levels
  // in decibels), by parameter index, until the host reports the ports; `version` the engine's
  // version text.
  PortProxies(const ParameterTable& table, const float* initial, std::string version,
              std::function<void(uint32_t, float)> writePort,
              std::function<void(int32_t, const std::string&)> sendSoundFile);

  // The editor that hears of the host's changes; null while none is open.
  void setEditor(TampuraEditorReflectChangeListener* editor) { editor_ = editor; }

  // The host reports a parameter port's value.
  void portChanged(uint32_t index, float value);
  // The plug-in reports the name a sound-file slot holds.
  void soundFileChanged(int32_t slot, const std::string& name);
  const std::string& soundFile(int32_t slot) const { return files.at(static_cast<size_t>(slot)); }
  float portValue(uint32_t index) const { return values.at(index); }

  bool selectFile(int32_t stringIndex, const std::string& name) override;
  void switchOn(int32_t stringIndex) override;
  bool selectFileForAll(const std::string& name) override;
  void switchOnAll() override;

  void setOn(int32_t stringIndex, bool on) override;
  bool isOn(int32_t stringIndex) const override;

  void setFader(int32_t stringIndex, float level) override;
  void setGeneralLevel(float level) override;
  float getFader(int32_t stringIndex) const override;
  float getGeneralLevel() const override;

  void setNoteLength(int32_t stringIndex, int32_t milliseconds) override;
  int32_t getNoteLength(int32_t stringIndex) const override;
  void setSpeed(int32_t percent) override;
  int32_t getSpeed() const override;
  void setFuzz(float amount) override;
  float getFuzz() const override;

  void setSemitones(int32_t stringIndex, int32_t value) override;
  void setCents(int32_t stringIndex, int32_t value) override;
  void setTenths(int32_t stringIndex, int32_t value) override;
  int32_t getSemitones(int32_t stringIndex) const override;
  int32_t getCents(int32_t stringIndex) const override;
  int32_t getTenths(int32_t stringIndex) const override;
  void setGeneralSemitones(int32_t value) override;
  void setGeneralCents(int32_t value) override;
  void setGeneralTenths(int32_t value) override;
  int32_t getGeneralSemitones() const override;
  int32_t getGeneralCents() const override;
  int32_t getGeneralTenths() const override;

  void setQuality(int32_t quality) override;
  int32_t getQuality() const override;
  const char* getVersion() const override { return version_.c_str(); }

private:
  // Engine units in and out; the ports' values are kept as the host has them.
  void write(ParameterRoute route, int32_t voice, float value);
  float read(ParameterRoute route, int32_t voice = -1) const;
  int32_t readInteger(ParameterRoute route, int32_t voice = -1) const;

  const ParameterTable& table;
  std::array<float, kLargestParameterCount> values{};
  std::array<std::string, kSoundFileSlots> files;
  std::string version_;
  std::function<void(uint32_t, float)> writePort_;
  std::function<void(int32_t, const std::string&)> sendSoundFile_;
  std::array<std::optional<std::string>, 5> pending;  // chosen, not yet answered
  TampuraEditorReflectChangeListener* editor_ = nullptr;
};
