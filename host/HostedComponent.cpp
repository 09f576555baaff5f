// SPDX-License-Identifier: ISC
#include "host/HostedComponent.h"

#include "host/HostFailure.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/audiounit/au/StreamFormat.h"

namespace dronehost {
namespace {

// Owns one Audio Unit instance from opening to closing and carries the host's requests to it as
// property, parameter and render calls. The order is constructor, configure, initialize, then
// render; the destructor takes the unit down again. Most calls hand their status to check under a
// label that says what was asked, while restoring a state, rendering and the raw global property
// calls return the status for the caller to judge.
constexpr AudioUnitScope kGlobal = kAudioUnitScope_Global;

// T must be the property's own type, since sizeof(T) is all the component is told about the buffer
// behind `out`.
template <class T>
OSStatus getProperty(ComponentInstance unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, T& out) {
  uint32_t size = sizeof(T);
  return AudioUnitGetProperty(unit, id, scope, element, &out, &size);
}

template <class T>
OSStatus setProperty(ComponentInstance unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, const T& value) {
  return AudioUnitSetProperty(unit, id, scope, element, &value, sizeof(T));
}

}  // namespace

HostedComponent::HostedComponent(const BundleLoader& bundle,
                                 const ComponentCatalogue::Entry& entry)
    : name_(entry.name.str()), description_(entry.description) {
  // The name is already set here, so a refused open can be reported under it.
  check("open", OpenAComponent(bundle.entryPoint(entry), entry.description, &unit_));
}

HostedComponent::~HostedComponent() {
  // Uninitialize comes before close, and only for a unit whose initialize succeeded.
  if (initialized_) AudioUnitUninitialize(unit_);
  if (unit_) CloseComponent(unit_);
}

bool HostedComponent::isEffect() const {
  return description_.componentType == kAudioUnitType_Effect;
}

// A refused initialize of Kelvaro with status -1 reads "Kelvaro: initialize refused (status -1)".
void HostedComponent::fail(const std::string& call, OSStatus status) const {
  throw HostFailure(name_ + ": " + call + " refused (status " + std::to_string(status) + ")");
}

// Must run before initialize, as an Audio Unit settles its formats and buffers there. Output is
// stereo whatever the input's channel count; both sides share one rate.
void HostedComponent::configure(double rate, uint32_t block, uint32_t inputChannels) {
  check("output format", setProperty(unit_, kAudioUnitProperty_StreamFormat,
                                     kAudioUnitScope_Output, 0, StreamFormat::canonical(rate, 2)));
  if (isEffect()) {
    check("input format",
          setProperty(unit_, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                      StreamFormat::canonical(rate, inputChannels)));
  }
  // The upper limit for one render call: with a block of 512, render may ask for 512 frames or
  // fewer.
  check("maximum frames per slice",
        setProperty(unit_, kAudioUnitProperty_MaximumFramesPerSlice, kGlobal, 0, block));
}

void HostedComponent::initialize() {
  check("initialize", AudioUnitInitialize(unit_));
  // Reached only when the unit accepted, so the destructor never uninitializes one that refused.
  initialized_ = true;
}

std::vector<HostedComponent::Parameter> HostedComponent::parameters() const {
  uint32_t size = 0;
  // The list's length is known only from its size in bytes: 20 bytes make five 4-byte ids.
  check("parameter list",
        AudioUnitGetPropertyInfo(unit_, kAudioUnitProperty_ParameterList, kGlobal, 0, &size,
                                 nullptr));
  std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
  // A component without parameters is not asked for a list, and the result is empty.
  if (!ids.empty()) {
    check("parameter list", AudioUnitGetProperty(unit_, kAudioUnitProperty_ParameterList,
                                                 kGlobal, 0, ids.data(), &size));
  }
  std::vector<Parameter> parameters;
  parameters.reserve(ids.size());
  for (const AudioUnitParameterID id : ids) {
    Parameter p;
    p.id = id;
    // For parameter info and value strings the element argument carries the parameter's id, not a
    // bus.
    check("parameter info " + std::to_string(id),
          getProperty(unit_, kAudioUnitProperty_ParameterInfo, kGlobal, id, p.info));
    cf::Array strings;
    // Value strings are optional: a refusal leaves the parameter's list empty instead of failing
    // the whole listing.
    if (getProperty(unit_, kAudioUnitProperty_ParameterValueStrings, kGlobal, id, strings) ==
        noErr) {
      for (const cf::Value& v : strings)
        if (v.string()) p.valueStrings.push_back(v.string()->str());
    }
    parameters.push_back(std::move(p));
  }
  return parameters;
}

std::vector<HostedComponent::Preset> HostedComponent::factoryPresets() const {
  AUPresetList list;
  check("factory presets",
        getProperty(unit_, kAudioUnitProperty_FactoryPresets, kGlobal, 0, list));
  std::vector<Preset> presets;
  presets.reserve(list.size());
  for (const AUPreset* preset : list)
    if (preset) presets.push_back({preset->presetNumber, preset->presetName.str()});
  return presets;
}

void HostedComponent::selectFactoryPreset(int32_t number) {
  AUPreset preset;
  // Only the number is filled in; it is what selects a factory preset.
  preset.presetNumber = number;
  check("preset " + std::to_string(number),
        setProperty(unit_, kAudioUnitProperty_PresentPreset, kGlobal, 0, preset));
}

void HostedComponent::setParameter(AudioUnitParameterID id, AudioUnitParameterValue value) {
  // The last argument is the offset in frames into the next block: 0 applies the value from its
  // start.
  check("parameter " + std::to_string(id),
        AudioUnitSetParameter(unit_, id, kGlobal, 0, value, 0));
}

AudioUnitParameterValue HostedComponent::parameter(AudioUnitParameterID id) const {
  AudioUnitParameterValue value = 0.0f;
  check("parameter " + std::to_string(id), AudioUnitGetParameter(unit_, id, kGlobal, 0, &value));
  return value;
}

cf::Value HostedComponent::classInfo() const {
  cf::Value state;
  check("class info", getProperty(unit_, kAudioUnitProperty_ClassInfo, kGlobal, 0, state));
  return state;
}

// Takes what classInfo returns. The status goes back unchecked, so the caller decides how to
// report a refused state.
OSStatus HostedComponent::restoreClassInfo(const cf::Value& state) {
  return setProperty(unit_, kAudioUnitProperty_ClassInfo, kGlobal, 0, state);
}

// The component pulls its input through this callback during render, so whatever the callback's
// context points to must live as long as rendering goes on.
void HostedComponent::setInputCallback(const AURenderCallbackStruct& callback) {
  check("input callback", setProperty(unit_, kAudioUnitProperty_SetRenderCallback,
                                      kAudioUnitScope_Input, 0, callback));
}

// The caller advances sampleTime by the frames rendered: after 512 frames from 0, the next call
// passes 512.
OSStatus HostedComponent::render(uint32_t frames, double sampleTime, AudioBufferList& output) {
  AudioUnitRenderActionFlags flags = 0;
  AudioTimeStamp time;
  time.sampleTime = sampleTime;
  // Marks the sample time as the one valid field, so the component does not rely on host time or
  // the others.
  time.flags = kAudioTimeStampSampleTimeValid;
  return AudioUnitRender(unit_, &flags, &time, 0, frames, &output);
}

OSStatus HostedComponent::setGlobalProperty(AudioUnitPropertyID id, const void* data,
                                            uint32_t size) {
  return AudioUnitSetProperty(unit_, id, kGlobal, 0, data, size);
}

OSStatus HostedComponent::getGlobalProperty(AudioUnitPropertyID id, AudioUnitElement element,
                                            void* data, uint32_t size) const {
  // `size` is a local copy: the caller states the room at `data` but does not learn how much was
  // written.
  return AudioUnitGetProperty(unit_, id, kGlobal, element, data, &size);
}

}  // namespace dronehost
