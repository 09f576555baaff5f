// SPDX-License-Identifier: ISC
#pragma once

#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audiounit/au/AudioUnitParameterInfo.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/ComponentCatalogue.h"
#include "tests/support/UnitPropertyCalls.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/audiounit/au/StreamFormat.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/InfoPlist.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

// The built bundle as a host sees it: its library opened with dlopen from the bundle folder,
// its catalogue read from Info.plist, and components opened by the entry point the catalogue
// names and driven through the host calls only.
namespace bundlehost {

inline const std::string kBundleFolder = DRONES_TEST_BUNDLE_DIR;

class LoadedBundle {
public:
  static LoadedBundle& shared() {
    static LoadedBundle bundle;
    return bundle;
  }

  // The entry point and description of the catalogue entry of this name; a null entry when the
  // bundle or the name is missing.
  ComponentEntryFunction entry(const std::string& name, ComponentDescription* description) const {
    if (!library || !catalogue) return nullptr;
    const ComponentCatalogue::Entry* found = catalogue->findByName(name);
    if (!found) return nullptr;
    if (description) *description = found->description;
    return reinterpret_cast<ComponentEntryFunction>(dlsym(library, found->entryPoint.c_str()));
  }

  void* library = nullptr;
  std::optional<ComponentCatalogue> catalogue;
  std::string error;

private:
  LoadedBundle() {
    // As a host registers a plug-in bundle before it loads its code.
    cf::Bundle::open(kBundleFolder);
    const std::string info = kBundleFolder + "/Contents/Info.plist";
    const auto plist = cf::XMLPropertyList::readFile(info);
    if (plist && plist->dictionary()) catalogue = ComponentCatalogue::fromInfoPlist(*plist->dictionary());
    library = dlopen(DRONES_TEST_BUNDLE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) error = dlerror();
  }
};

// One component opened by catalogue name, closed at the end.
class Unit : public UnitPropertyCalls {
public:
  explicit Unit(const std::string& name) {
    ComponentDescription description;
    ComponentEntryFunction entry = LoadedBundle::shared().entry(name, &description);
    openStatus = entry ? OpenAComponent(entry, description, &unit) : -1;
  }
  ~Unit() {
    if (unit) CloseComponent(unit);
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  OSStatus setFormat(AudioUnitScope scope, double rate, uint32_t channels) {
    return set(kAudioUnitProperty_StreamFormat, scope, 0, StreamFormat::canonical(rate, channels));
  }
  OSStatus setParameter(AudioUnitParameterID id, float value,
                        AudioUnitScope scope = kAudioUnitScope_Global) {
    return AudioUnitSetParameter(unit, id, scope, 0, value, 0);
  }
  float parameter(AudioUnitParameterID id, AudioUnitScope scope = kAudioUnitScope_Global) {
    float value = NAN;
    AudioUnitGetParameter(unit, id, scope, 0, &value);
    return value;
  }
  std::vector<float> parameters(uint32_t count) {
    std::vector<float> values;
    for (uint32_t id = 0; id < count; ++id) values.push_back(parameter(id));
    return values;
  }
  uint32_t parameterCount() {
    uint32_t size = 0;
    AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                         nullptr, &size);
    return size / static_cast<uint32_t>(sizeof(AudioUnitParameterID));
  }

  OSStatus openStatus = -1;
};

// Host-owned buffers, one per channel.
struct Buffers {
  Buffers(uint32_t channelCount, uint32_t frames, float fill = 0.0f)
      : channels(channelCount, std::vector<float>(frames, fill)) {
    list.numberBuffers = channelCount;
    for (uint32_t c = 0; c < channelCount; ++c) {
      list.buffers[c].data = channels[c].data();
      list.buffers[c].dataByteSize = frames * static_cast<uint32_t>(sizeof(float));
    }
  }
  std::vector<std::vector<float>> channels;
  AudioBufferList list;
};

inline OSStatus render(Unit& unit, Buffers& out, uint32_t frames,
                       AudioUnitRenderActionFlags* flags = nullptr) {
  AudioUnitRenderActionFlags none = 0;
  AudioTimeStamp time;
  time.flags = kAudioTimeStampSampleTimeValid;
  return AudioUnitRender(unit.unit, flags ? flags : &none, &time, 0, frames, &out.list);
}

// `blocks` blocks of `frames` frames of an initialized instrument, both channels one after the
// other; empty when a render call fails.
inline std::vector<float> renderBlocks(Unit& unit, uint32_t blocks, uint32_t frames) {
  std::vector<float> all;
  Buffers out(2, frames);
  for (uint32_t b = 0; b < blocks; ++b) {
    if (render(unit, out, frames) != 0) return {};
    all.insert(all.end(), out.channels[0].begin(), out.channels[0].end());
    all.insert(all.end(), out.channels[1].begin(), out.channels[1].end());
  }
  return all;
}

inline float peak(const std::vector<float>& samples) {
  float p = 0.0f;
  for (float s : samples) p = std::fmax(p, std::fabs(s));
  return p;
}

// Whether the built-in samples are in the bundle's resources.
inline bool builtInSamplesPresent() {
  return cf::Bundle::open(kBundleFolder) != nullptr &&
         std::ifstream(kBundleFolder + "/Contents/Resources/Pancham-20040724-Sa.spcmi").good();
}

}  // namespace bundlehost
