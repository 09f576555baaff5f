// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

#include "host/BundleLoader.h"
#include "platform/audiounit/au/AudioBufferList.h"
#include "platform/audiounit/au/AudioUnitParameterInfo.h"
#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/ComponentCatalogue.h"
#include "platform/corefoundation/cf/Value.h"

namespace dronehost {

// One component of a loaded bundle, opened through its entry point and driven only by the
// host calls (the dispatcher's selectors), as any host drives it. Closed on destruction. A call
// the component refuses throws HostFailure naming the component, the call and the status.
class HostedComponent {
public:
  struct Parameter {
    AudioUnitParameterID id = 0;
    AudioUnitParameterInfo info;
    std::vector<std::string> valueStrings;  // for indexed parameters that name their values
  };

  struct Preset {
    int32_t number = 0;
    std::string name;
  };

  HostedComponent(const BundleLoader& bundle, const ComponentCatalogue::Entry& entry);
  ~HostedComponent();
  HostedComponent(const HostedComponent&) = delete;
  HostedComponent& operator=(const HostedComponent&) = delete;

  const std::string& name() const { return name_; }
  bool isEffect() const;
  // The component instance, which the host hands to a view of the component.
  ComponentInstance instance() const { return unit_; }

  // Before initialize: the output's stereo format at `rate`, the input's (effects) with
  // `inputChannels` channels, and the block as the maximum frames per slice.
  void configure(double rate, uint32_t block, uint32_t inputChannels);
  void initialize();

  std::vector<Parameter> parameters() const;
  std::vector<Preset> factoryPresets() const;
  // Through the present-preset property.
  void selectFactoryPreset(int32_t number);
  void setParameter(AudioUnitParameterID id, AudioUnitParameterValue value);
  AudioUnitParameterValue parameter(AudioUnitParameterID id) const;

  // The class-info property: the component's state, and its restore (the status, noErr when
  // the component took it).
  cf::Value classInfo() const;
  OSStatus restoreClassInfo(const cf::Value& state);

  // Effects: the supplier of input 0.
  void setInputCallback(const AURenderCallbackStruct& callback);

  // Render thread: `frames` frames into the two buffers of `output`, starting at `sampleTime`.
  OSStatus render(uint32_t frames, double sampleTime, AudioBufferList& output);

  // A property set or get of the host's own choosing; the status.
  OSStatus setGlobalProperty(AudioUnitPropertyID id, const void* data, uint32_t size);
  OSStatus getGlobalProperty(AudioUnitPropertyID id, AudioUnitElement element, void* data,
                             uint32_t size) const;

private:
  [[noreturn]] void fail(const std::string& call, OSStatus status) const;
  void check(const std::string& call, OSStatus status) const {
    if (status != noErr) fail(call, status);
  }

  std::string name_;
  ComponentDescription description_;
  ComponentInstance unit_ = nullptr;
  bool initialized_ = false;
};

}  // namespace dronehost
