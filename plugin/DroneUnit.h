// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/BundleComponents.h"
#include "params/ParameterInfoRecord.h"
#include "params/ParameterTableRow.h"
#include "engine/ProcessRandom.h"
#include "params/SoundFileStateText.h"
#include "samples/SoundFileStatus.h"
#include "platform/audiounit/au/AUBase.h"
#include "platform/audiounit/au/AudioUnitParameterInfo.h"
#include "platform/corefoundation/cf/Array.h"
#include "platform/corefoundation/cf/Data.h"
#include "platform/corefoundation/cf/Dictionary.h"
#include "platform/corefoundation/cf/String.h"
#include "platform/corefoundation/cf/Value.h"

// What the four components answer alike, over their host base (AUBase for the instruments,
// AUEffectBase for the effects) and their family's abstract plug-in part (KelvaroAbstractAU or
// MiravelAbstractAU): version, parameter synchronisation, initialization and format changes,
// parameter info and value strings, factory presets, saved state with the sound files under
// "vstdata", and the view description.
//
// Control thread throughout; the render operations are the instrument's and the effect's.
template <class UnitBase, class AbstractAU>
class DroneUnit : public UnitBase, public AbstractAU {
public:
  static constexpr const char* kSoundFilesKey = "vstdata";
  static constexpr uint32_t kSoundFileNameBytes = 1024;
  // The tampura's engine plucks built-in sets, whose variation is a property of its own.
  static constexpr bool kPlucks =
      requires(decltype(AbstractAU::engine)& e) { e.setPluckVariation(1.0f); };

  OSStatus Version() override { return AbstractAU::kVersion; }

  void PostConstructor() override {
    if (!parametersSynchronised) {
      const int32_t count = this->engine.getNumParameters();
      this->Globals()->UseIndexedParameters(static_cast<uint32_t>(count));
      publishEngineParameters();
      parametersSynchronised = true;
    }
    UnitBase::PostConstructor();
  }

  OSStatus Initialize() override {
    const OSStatus status = UnitBase::Initialize();
    if (status != noErr) return status;
    const uint32_t frames = this->GetMaxFramesPerSlice();
    if (frames != this->maximumFrames) {
      this->maximumFrames = frames;
      // Sizes the drone buffers and tells the engine the block size, which prepares it.
      this->renderPath.initialize(this->engine, frames);
    }
    takeSampleRate(this->Output(0)->GetStreamFormat().sampleRate);
    return noErr;
  }

  bool StreamFormatWritable(AudioUnitScope, AudioUnitElement) override {
    return !this->IsInitialized();
  }

  OSStatus ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                              const StreamFormat& inPrevFormat,
                              const StreamFormat& inNewFormat) override {
    const OSStatus status =
        UnitBase::ChangeStreamFormat(inScope, inElement, inPrevFormat, inNewFormat);
    if (status != noErr) return status;
    if (inNewFormat.sampleRate != inPrevFormat.sampleRate) takeSampleRate(inNewFormat.sampleRate);
    return noErr;
  }

  // Our own property: the seed of the process's random generator (speed variation).
  OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                           AudioUnitElement inElement, uint32_t& outDataSize,
                           bool& outWritable) override {
    if (inScope == kAudioUnitScope_Global && inID == kDronesProperty_SoundFile) {
      outDataSize = sizeof(DronesSoundFile);
      outWritable = true;
      return noErr;
    }
    if (inScope == kAudioUnitScope_Global && inID == kDronesProperty_SoundFileName) {
      outDataSize = kSoundFileNameBytes;
      outWritable = false;
      return noErr;
    }
    if constexpr (kPlucks) {
      if (inScope == kAudioUnitScope_Global && inID == kDronesProperty_PluckVariation) {
        outDataSize = sizeof(float);
        outWritable = true;
        return noErr;
      }
    }
    if (inID != kDronesProperty_RandomSeed || inScope != kAudioUnitScope_Global) {
      return UnitBase::GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
    }
    outDataSize = sizeof(uint32_t);
    outWritable = true;
    return noErr;
  }

  OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                       AudioUnitElement inElement, void* outData) override {
    if (inID == kDronesProperty_SoundFileName && inScope == kAudioUnitScope_Global) {
      if (outData == nullptr || inElement >= static_cast<uint32_t>(this->engine.getStringFileCount())) {
        return kAudioUnitErr_InvalidPropertyValue;
      }
      const std::string name = this->engine.getStringFileName(static_cast<int32_t>(inElement));
      std::snprintf(static_cast<char*>(outData), kSoundFileNameBytes, "%s", name.c_str());
      return noErr;
    }
    if constexpr (kPlucks) {
      if (inID == kDronesProperty_PluckVariation && inScope == kAudioUnitScope_Global) {
        if (outData == nullptr) return kAudioUnitErr_InvalidPropertyValue;
        const float percent = this->engine.getPluckVariation() * 100.0f;
        std::memcpy(outData, &percent, sizeof percent);
        return noErr;
      }
    }
    if (inID != kDronesProperty_SoundFile || inScope != kAudioUnitScope_Global) {
      return UnitBase::GetProperty(inID, inScope, inElement, outData);
    }
    if (outData == nullptr) return kAudioUnitErr_InvalidPropertyValue;
    std::memcpy(outData, &lastSoundFile, sizeof lastSoundFile);
    return noErr;
  }

  OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                       AudioUnitElement inElement, const void* inData,
                       uint32_t inDataSize) override {
    if (inID == kDronesProperty_SoundFile && inScope == kAudioUnitScope_Global) {
      return requestSoundFile(inData, inDataSize);
    }
    if constexpr (kPlucks) {
      if (inID == kDronesProperty_PluckVariation && inScope == kAudioUnitScope_Global) {
        float percent = 0.0f;
        if (inData == nullptr || inDataSize != sizeof percent) {
          return kAudioUnitErr_InvalidPropertyValue;
        }
        std::memcpy(&percent, inData, sizeof percent);
        if (!(percent >= 0.0f && percent <= 100.0f)) return kAudioUnitErr_InvalidPropertyValue;
        this->engine.setPluckVariation(percent / 100.0f);
        return noErr;
      }
    }
    if (inID != kDronesProperty_RandomSeed || inScope != kAudioUnitScope_Global) {
      return UnitBase::SetProperty(inID, inScope, inElement, inData, inDataSize);
    }
    if (inData == nullptr || inDataSize != sizeof(uint32_t)) {
      return kAudioUnitErr_InvalidPropertyValue;
    }
    uint32_t seed;
    std::memcpy(&seed, inData, sizeof seed);
    ProcessRandom::seed(seed);
    return noErr;
  }

  // The plug-in's own two-argument write (the instrument and the effect define it) stays
  // visible beside the host's.
  using AbstractAU::SetParameter;

  // The host's write: stored in the element, and on success in the global scope set in the
  // engine, which converts the value and tells an open editor. A write the store refuses is
  // answered with its status and reaches no engine.
  OSStatus SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                        AudioUnitElement inElement, AudioUnitParameterValue inValue,
                        uint32_t inBufferOffsetInFrames) override {
    const OSStatus status =
        AUBase::SetParameter(inID, inScope, inElement, inValue, inBufferOffsetInFrames);
    if (status != noErr) return status;
    if (inScope == kAudioUnitScope_Global) {
      this->engine.setParameter(static_cast<int32_t>(inID), inValue);
    }
    return noErr;
  }

  OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                            AudioUnitParameterInfo& outInfo) override {
    outInfo.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
    ParameterInfoRecord record;
    if (inScope != kAudioUnitScope_Global || !knownParameter(inParameterID) ||
        !decltype(this->engine)::getParameterInfo(static_cast<int32_t>(inParameterID), record)) {
      return kAudioUnitErr_InvalidParameter;
    }
    outInfo.SetName(text(record.name != nullptr ? record.name : ""));
    outInfo.defaultValue = record.defaultValue;
    if (record.unitLabel != nullptr && record.unitLabel[0] != '\0') {
      outInfo.unit = kAudioUnitParameterUnit_CustomUnit;
      outInfo.unitName = text(record.unitLabel);
    } else {
      outInfo.unit = kAudioUnitParameterUnit_Generic;
    }
    if (record.kind & ParameterInfoRecord::kIntegerValued) {
      outInfo.unit = kAudioUnitParameterUnit_Indexed;
    }
    if (record.kind & ParameterInfoRecord::kHasIntegerRange) {
      outInfo.minValue = static_cast<float>(record.minimum);
      outInfo.maxValue = static_cast<float>(record.maximum);
    } else {
      outInfo.minValue = 0.0f;
      outInfo.maxValue = 1.0f;
    }
    if (record.kind & ParameterInfoRecord::kSwitch) {
      outInfo.minValue = 0.0f;
      outInfo.maxValue = 1.0f;
      outInfo.unit = kAudioUnitParameterUnit_Indexed;
    }
    return noErr;
  }

  OSStatus GetParameterValueStrings(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                    cf::Array* outStrings) override {
    // The quality and the string switches have value strings; the table says which ids they are.
    const ParameterTableRow* row =
        this->engine.parameterTable().row(static_cast<int32_t>(inParameterID));
    const bool isQuality = row != nullptr && row->route == ParameterRoute::Quality;
    const bool isSwitch = row != nullptr && row->route == ParameterRoute::Switch;
    if (inScope != kAudioUnitScope_Global || (!isQuality && !isSwitch)) {
      return kAudioUnitErr_InvalidProperty;
    }
    if (outStrings == nullptr) return noErr;
    if (isSwitch) {
      *outStrings = cf::Array({cf::Value(text("Off")), cf::Value(text("On"))});
    } else {
      *outStrings = cf::Array(
          {cf::Value(text("Medium")), cf::Value(text("Correct")), cf::Value(text("High"))});
    }
    return noErr;
  }

  OSStatus GetPresets(AUPresetList* outData) const override {
    if (outData == nullptr) return noErr;
    outData->clear();
    outData->reserve(factoryPresets.size());
    for (const AUPreset& preset : factoryPresets) outData->push_back(&preset);
    return noErr;
  }

  OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset) override {
    // A negative number has no record of ours either: refused like one past the list.
    const int32_t number = inNewFactoryPreset.presetNumber;
    if (number < 0 || number >= this->engine.getProgramCount()) {
      return kAudioUnitErr_InvalidProperty;
    }
    const AUPreset& record = factoryPresets[static_cast<size_t>(number)];
    this->engine.applyProgram(record.presetNumber);
    this->SetAFactoryPresetAsCurrent(record);
    publishEngineParameters();
    return noErr;
  }

  OSStatus SaveState(cf::Dictionary* outData) override {
    const OSStatus status = UnitBase::SaveState(outData);
    if (status != noErr) return status;
    const std::string soundFiles = writeSoundFileStateText(this->engine);
    *outData = outData->with(text(kSoundFilesKey),
                             cf::Value(cf::Data(soundFiles.data(), soundFiles.size())));
    return noErr;
  }

  OSStatus RestoreState(const cf::Value& inData) override {
    const OSStatus status = UnitBase::RestoreState(inData);
    if (status != noErr) return status;
    for (int32_t index = this->engine.getNumParameters() - 1; index >= 0; --index) {
      this->engine.setParameter(index,
                                this->Globals()->GetParameter(static_cast<uint32_t>(index)));
    }
    const cf::Data* soundFiles = inData.dictionary()->data(kSoundFilesKey);
    if (soundFiles != nullptr && !soundFiles->empty()) {
      readSoundFileStateText(this->engine, reinterpret_cast<const char*>(soundFiles->bytes()),
                             static_cast<std::ptrdiff_t>(soundFiles->size()));
    }
    return noErr;
  }

  int GetNumCustomUIComponents() override { return 1; }

  void GetUIComponentDescs(ComponentDescription* inDescArray) override {
    if (inDescArray == nullptr) return;
    inDescArray[0] = ComponentDescription{kAudioUnitCarbonViewComponentType, viewSubType,
                                          bundle_components::kManufacturer, 0, 0};
  }

protected:
  // BaseArgs: what the host base takes after the instance.
  template <class... BaseArgs>
  DroneUnit(ComponentInstance inInstance, OSType inViewSubType, BaseArgs... baseArgs)
      : UnitBase(inInstance, baseArgs...), AbstractAU(inInstance), viewSubType(inViewSubType) {
    const int32_t count = this->engine.getProgramCount();
    factoryPresets.reserve(static_cast<size_t>(count));
    for (int32_t number = 0; number < count; ++number) {
      AUPreset preset;
      preset.presetNumber = number;
      preset.presetName = cf::String::fromUTF8(this->engine.getProgram(number)->getName())
                              .value_or(cf::String());
      factoryPresets.push_back(std::move(preset));
    }
  }

  bool knownParameter(AudioUnitParameterID inID) const {
    return inID < static_cast<uint32_t>(this->engine.getNumParameters());
  }

private:
  static cf::String text(const char* utf8) {
    return cf::String::fromUTF8(utf8).value_or(cf::String());
  }

  // Every engine value into the host's store, from the last index down.
  void publishEngineParameters() {
    AbstractAU& plugin = *this;
    for (int32_t index = this->engine.getNumParameters() - 1; index >= 0; --index) {
      plugin.SetParameter(static_cast<AudioUnitParameterID>(index),
                          this->engine.getParameter(index));
    }
  }

  // A changed output rate goes to the engine, which restarts its cycle and prepares its voices.
  void takeSampleRate(double rate) {
    if (rate == this->sampleRate) return;
    this->sampleRate = rate;
    this->engine.changeSampleRate(rate);
  }

  // Control thread: a sound file set directly (our own property): loaded into the string (or every
  // string) at once, its outcome kept for the host to read.
  OSStatus requestSoundFile(const void* inData, uint32_t inDataSize) {
    if (inData == nullptr || inDataSize != sizeof(DronesSoundFile)) {
      return kAudioUnitErr_InvalidPropertyValue;
    }
    DronesSoundFile request;
    std::memcpy(&request, inData, sizeof request);
    const char* end = static_cast<const char*>(std::memchr(request.path, '\0', sizeof request.path));
    if (end == nullptr) return kAudioUnitErr_InvalidPropertyValue;
    const std::string path(static_cast<const char*>(request.path), end);
    const int32_t count = this->engine.getStringFileCount();
    const bool all = request.string == kDronesSoundFileAllStrings;
    if (!all && request.string >= static_cast<uint32_t>(count)) {
      return kAudioUnitErr_InvalidPropertyValue;
    }
    SoundFileResult outcome;
    for (int32_t slot = 0; slot < count; ++slot) {
      if (!all && static_cast<uint32_t>(slot) != request.string) continue;
      const SoundFileResult result = this->engine.requestFile(slot, path);
      if (outcome.ok() && !result.ok()) outcome = result;
    }
    lastSoundFile = request;
    lastSoundFile.status = static_cast<uint32_t>(outcome.status);
    std::snprintf(lastSoundFile.reason, sizeof lastSoundFile.reason, "%s", outcome.reason.c_str());
    return noErr;
  }

  bool parametersSynchronised = false;
  DronesSoundFile lastSoundFile{};
  OSType viewSubType;
  // Made once, in number order; they live as long as the component and are handed out by address.
  std::vector<AUPreset> factoryPresets;
};
