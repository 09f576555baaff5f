// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audiounit/au/AUElement.h"
#include "platform/audiounit/au/AUIOElement.h"
#include "platform/audiounit/au/AudioUnitParameterInfo.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/ComponentBase.h"
#include "platform/corefoundation/cf/Array.h"
#include "platform/corefoundation/cf/Dictionary.h"
#include "platform/corefoundation/cf/Value.h"

// The base of an audio unit. It keeps the scopes and their elements with the parameter store,
// the stream formats, the maximum frames per slice, the present preset and the initialized
// state, answers the host's properties (AudioUnitProperties.h) and dispatches every selector to
// the operations below, which a unit overrides where it answers otherwise.
//
// Elements: one global element (holding the unit's parameters) from construction; the input and
// output elements are made by PostConstructor, each with a stereo 44.1 kHz canonical format.
//
// Threads: everything runs on the host's main thread, except Render (and what it calls), which
// runs on the render thread and allocates nothing.
//
// Errors: operations return a status; an operation may also throw one (as an OSStatus), which the
// dispatcher returns as the call's result.
class AUBase : public ComponentBase {
public:
  static constexpr uint32_t kDefaultMaxFramesPerSlice = 1156;
  // The largest maximum frames per slice a host may set; the buffers are sized by it.
  static constexpr uint32_t kMaxFramesPerSliceLimit = 65536;

  AUBase(ComponentInstance inInstance, uint32_t numInputElements, uint32_t numOutputElements);
  ~AUBase() override;

  // Makes the input and output elements (CreateElements).
  void PostConstructor() override;
  virtual void CreateElements();

  // --- Life cycle ---

  // Called by the host's initialize once (again only after an uninitialize). The base checks
  // the channel counts of input 0 and output 0 against SupportedNumChannels, when the unit gives
  // any: kAudioUnitErr_FormatNotSupported when none fits. After success the elements' buffers are
  // allocated for the maximum frames per slice.
  virtual OSStatus Initialize();
  // Called by the host's uninitialize on an initialized unit.
  virtual void Cleanup() {}
  virtual OSStatus Reset(AudioUnitScope inScope, AudioUnitElement inElement);
  bool IsInitialized() const { return initialized_; }

  // --- Elements ---

  AUElement* Globals() { return &globals_; }
  const AUElement* Globals() const { return &globals_; }
  // Null when there is no such element.
  AUIOElement* GetInput(uint32_t index) const;
  AUIOElement* GetOutput(uint32_t index) const;
  // The same, throwing kAudioUnitErr_InvalidElement when there is none.
  AUIOElement* Input(uint32_t index) const;
  AUIOElement* Output(uint32_t index) const;
  // Throws kAudioUnitErr_InvalidScope for an unknown scope and kAudioUnitErr_InvalidElement for
  // an element the scope does not have (the global scope has element 0 only).
  AUElement* GetElement(AudioUnitScope inScope, AudioUnitElement inElement);
  // The same for the input and output scopes only (the global scope: kAudioUnitErr_InvalidScope).
  AUIOElement* GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement);
  uint32_t GetNumberOfElements(AudioUnitScope inScope) const;  // throws as GetElement

  // --- Formats ---

  uint32_t GetMaxFramesPerSlice() const { return maxFramesPerSlice_; }
  // The base: writable while not initialized.
  virtual bool StreamFormatWritable(AudioUnitScope inScope, AudioUnitElement inElement);
  // The base: canonical formats (StreamFormat::isCanonical) only.
  virtual bool ValidFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                           const StreamFormat& inNewFormat);
  // Called for a host's new format that is writable, valid and differs from the element's; the
  // base stores it in the element.
  virtual OSStatus ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                      const StreamFormat& inPrevFormat,
                                      const StreamFormat& inNewFormat);

  // --- Parameters ---

  // The value stored in the element; throws as GetElement and AUElement::GetParameter.
  virtual OSStatus GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                AudioUnitElement inElement, AudioUnitParameterValue& outValue);
  // Stores the value in the element: throws as GetElement; kAudioUnitErr_InvalidParameter for an
  // id outside the element's indexed parameters. The buffer offset is not used.
  virtual OSStatus SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                                AudioUnitElement inElement, AudioUnitParameterValue inValue,
                                uint32_t inBufferOffsetInFrames);
  // The base: kAudioUnitErr_InvalidParameter. The host's info arrives cleared.
  virtual OSStatus GetParameterInfo(AudioUnitScope inScope, AudioUnitParameterID inParameterID,
                                    AudioUnitParameterInfo& outParameterInfo);
  // The names of an indexed parameter's values; a null outStrings only asks whether there are
  // any. The base: kAudioUnitErr_InvalidProperty.
  virtual OSStatus GetParameterValueStrings(AudioUnitScope inScope,
                                            AudioUnitParameterID inParameterID,
                                            cf::Array* outStrings);

  // --- Presets and state ---

  // The factory presets; a null outData only asks whether there are any. The base:
  // kAudioUnitErr_InvalidProperty.
  virtual OSStatus GetPresets(AUPresetList* outData) const;
  // Selects a factory preset, setting it as the present one on success. The base:
  // kAudioUnitErr_InvalidProperty.
  virtual OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset);
  // Makes `inPreset` the present preset; true.
  bool SetAFactoryPresetAsCurrent(const AUPreset& inPreset);
  // Initially number -1, "Untitled".
  const AUPreset& PresentPreset() const { return presentPreset_; }

  // The class-info dictionary (ClassInfo.h) of this unit: its description's type, subtype and
  // manufacturer, format version 0, the present preset's name and the global parameters.
  virtual OSStatus SaveState(cf::Dictionary* outData);
  // Applies a class-info dictionary: the global parameters it holds (ids the unit does not have
  // are passed over) and, when it names one, the present preset {-1, name}. Refused with
  // kAudioUnitErr_InvalidPropertyValue, changing nothing, when it is not a dictionary, when its
  // type, subtype or manufacturer differ from this unit's, when its format version is not 0, or
  // when its parameter block is missing or malformed.
  virtual OSStatus RestoreState(const cf::Value& inData);

  // --- What the host is told ---

  // The number of channel configurations; *outInfo is set to them when outInfo is not null. The
  // base: 0 (none given).
  virtual uint32_t SupportedNumChannels(const AUChannelInfo** outInfo);
  // The unit's views; GetUIComponentDescs fills GetNumCustomUIComponents entries. The base: none.
  virtual int GetNumCustomUIComponents() { return 0; }
  virtual void GetUIComponentDescs(ComponentDescription* inDescArray);
  virtual double GetLatency() { return 0.0; }
  virtual bool SupportsTail() { return false; }
  virtual double GetTailTime() { return 0.0; }

  // --- Rendering ---

  // Render thread: renders inNumberFrames frames into the buffer list of output element 0
  // (GetOutput(0)->GetBufferList(), one buffer per channel). The base writes silence and sets
  // kAudioUnitRenderAction_OutputIsSilence.
  virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags,
                          const AudioTimeStamp& inTimeStamp, uint32_t inNumberFrames);

  // --- Properties of a unit's own ---

  // Asked for a property the base does not answer; the base: kAudioUnitErr_InvalidProperty.
  virtual OSStatus GetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, uint32_t& outDataSize,
                                   bool& outWritable);
  virtual OSStatus GetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, void* outData);
  virtual OSStatus SetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, const void* inData,
                               uint32_t inDataSize);

  // --- The dispatcher ---

  // Answers every selector but open: initialize, uninitialize, property info, get and set
  // property, get and set parameter, render, reset, then close and version (ComponentBase). A
  // thrown status or exception becomes the result (ComponentBase::StatusOfCurrentException).
  static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUBase* This);

protected:
  // The checks of Initialize against the channel configurations; noErr when there are none.
  OSStatus CheckChannelConfigurations();
  // Whether `config` admits these channel counts (the rules of AUChannelInfo).
  static bool ChannelsFit(const AUChannelInfo& config, uint32_t inChannels, uint32_t outChannels);

private:
  OSStatus DoInitialize();
  void DoCleanup();
  OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    uint32_t inBusNumber, uint32_t inNumberFrames, AudioBufferList& ioData);

  // AUBaseProperties.cpp: the standard properties.
  OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                   AudioUnitElement inElement, uint32_t& outDataSize,
                                   bool& outWritable);
  OSStatus DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, void* outData);
  OSStatus DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                               AudioUnitElement inElement, const void* inData,
                               uint32_t inDataSize);
  OSStatus SetStreamFormatProperty(AudioUnitScope inScope, AudioUnitElement inElement,
                                   const StreamFormat& inNewFormat);
  OSStatus SetMaxFramesPerSliceProperty(uint32_t inFrames);
  OSStatus SetPresentPresetProperty(const AUPreset& inPreset);

  uint32_t numInputElements_;
  uint32_t numOutputElements_;
  AUElement globals_;
  std::vector<std::unique_ptr<AUIOElement>> inputs_;
  std::vector<std::unique_ptr<AUIOElement>> outputs_;
  uint32_t maxFramesPerSlice_ = kDefaultMaxFramesPerSlice;
  bool initialized_ = false;
  AUPreset presentPreset_;
};
