// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineTuning.h"
#include "listeners/FaderListener.h"
#include "engine/LatestValue.h"
#include "listeners/NoteLengthListener.h"
#include "listeners/NotePitchListener.h"
#include "listeners/OnOffListener.h"
#include "listeners/OptionChangeListener.h"
#include "params/ParameterTable.h"
#include "engine/RenderGuard.h"
#include "listeners/SelectFileListener.h"
#include "engine/SoundFileSlots.h"
#include "listeners/TampuraEditorReflectChangeListener.h"
#include "params/VstParameterHandler.h"
#include "params/VstProgramManager.h"

// What the tampura and the shruti engine share: five voices, their sound files, levels, switches
// and pitches, the general tuning, transposition and level, the quality, the mix buffers of the
// render path, the version texts, the numbered parameters (routed by the engine's parameter
// table) and the programs. The handlers run on the control thread (editor, host parameters,
// programs, state); the render thread reads the voices, the levels and the buffers.
// Voice is TampuraString or ShrutiString.
template <class Voice>
class DroneEngine : public SelectFileListener,
                    public OnOffListener,
                    public FaderListener,
                    public NotePitchListener,
                    public OptionChangeListener,
                    public VstParameterHandler,
                    public VstProgramManager {
public:
  static constexpr int32_t kVoiceCount = 5;
  // The largest level a string or the general level takes: the top of the editor's faders. A
  // state, program or host control may store more; the engine holds it here, so no front end can
  // drive the output louder than a person can with the faders.
  static constexpr float kMaxLevel = 2.0f;

  // versionNumber: above 65536 as 0xMMmmpp, otherwise as major x 1000 + minor x 100 + patch x 10.
  DroneEngine(int32_t versionNumber, const ParameterTable& parameters);
  ~DroneEngine() override;
  DroneEngine(const DroneEngine&) = delete;
  DroneEngine& operator=(const DroneEngine&) = delete;

  // The engine's parameters: their ids, keys and routes, for the front ends to look up.
  const ParameterTable& parameterTable() const { return parameters; }

  // Sound files, through the slots: load, install and free on the calling thread (control). The
  // string's old file is released after it is switched to the new one, and its sample freed
  // only once no render block can still read it.
  bool selectFile(int32_t stringIndex, const std::string& name) override;
  // The same, answering why a file was not taken.
  SoundFileResult requestFile(int32_t stringIndex, const std::string& name);
  void switchOn(int32_t stringIndex) override;
  bool selectFileForAll(const std::string& name) override;
  void switchOnAll() override;

  void setOn(int32_t stringIndex, bool on) override;
  bool isOn(int32_t stringIndex) const override;

  void setFader(int32_t stringIndex, float level) override;
  void setGeneralLevel(float level) override;
  float getFader(int32_t stringIndex) const override;
  float getGeneralLevel() const override;

  void setSemitones(int32_t stringIndex, int32_t value) override;
  void setCents(int32_t stringIndex, int32_t value) override;
  void setTenths(int32_t stringIndex, int32_t value) override;
  int32_t getSemitones(int32_t stringIndex) const override;
  int32_t getCents(int32_t stringIndex) const override;  // truncated
  int32_t getTenths(int32_t stringIndex) const override;
  void setGeneralSemitones(int32_t value) override;
  void setGeneralCents(int32_t value) override;
  void setGeneralTenths(int32_t value) override;
  int32_t getGeneralSemitones() const override;
  int32_t getGeneralCents() const override;  // by the integer rule
  int32_t getGeneralTenths() const override;

  // 1 and 2 are taken as they are, anything else is 0 ("Medium"); applied to every voice.
  void setQuality(int32_t value) override;
  int32_t getQuality() const override;
  const char* getVersion() const override { return versionText; }
  const char* getBuildDate() const override { return buildDate; }

  // Parameters by index and key, converted and routed as the table says; every change but the
  // quality's is then told to the editor. Sound-file slots by key.
  int32_t getNumParameters() const override { return parameters.parameterCount(); }
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) const override;
  const char* getParameterKey(int32_t index) const override;
  int32_t getParameterIndex(std::string_view key) const override;
  int32_t getStringFileCount() const override { return parameters.stringFileCount(); }
  void setStringFileName(int32_t slot, const std::string& name) override;
  std::string getStringFileName(int32_t slot) const override;
  const char* getStringFileKey(int32_t slot) const override;
  int32_t getStringFileIndex(std::string_view key) const override;

  // Where the built-in samples ("::" names) are found; set by the front end before any sound
  // file is selected. Without one, built-in names are not found.
  void setResourceLocator(const ResourceLocator* locator) { slots.setResourceLocator(locator); }

  // Applies program `number` (nothing for a number outside the list).
  void applyProgram(int32_t number);

  // The open editor, told of changes that start in the engine; null when none.
  void setEditorReflectChangeListener(TampuraEditorReflectChangeListener* listener) {
    editor = listener;
  }
  TampuraEditorReflectChangeListener* editorListener() const { return editor; }

  Voice voices[kVoiceCount];
  std::unique_ptr<float[]> mixLeft;  // scratch space of the render path, bufferFrames entries
  std::unique_ptr<float[]> mixRight;
  EngineTuning tuning;
  LatestValue<float> generalLevel{1.0f};  // control sets, render reads
  SoundFileSlots<Voice> slots{voices};
  SoundFileCache& soundFiles = slots.cache;
  int32_t bufferFrames = 0;  // frames of one host block
  int32_t bufferCapacity = 0;
  RenderGuard renderGuard;  // brackets every render block (render path)

protected:
  static bool valid(int32_t stringIndex) { return stringIndex >= 0 && stringIndex < kVoiceCount; }

  // The gap, speed and speed-variation parameters go here; an engine without them leaves it null.
  NoteLengthListener* schedule = nullptr;

  // Prepares every voice, grows the mix buffers to bufferFrames when they are smaller and clears
  // them. Render thread at a block-size change, control thread at a rate change.
  void prepareVoices(float outputRate, uint16_t blockSize);

private:
  template <class... Args>
  void reflect(void (TampuraEditorReflectChangeListener::*change)(Args...), Args... args) {
    if (editor != nullptr) (editor->*change)(args...);
  }

  const ParameterTable& parameters;
  int32_t quality = 2;
  TampuraEditorReflectChangeListener* editor = nullptr;
  char versionText[256] = {};
  const char* buildDate = __DATE__ " " __TIME__;
};
