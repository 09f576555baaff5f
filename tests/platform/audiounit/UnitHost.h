// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

#include "tests/platform/audiounit/TestUnits.h"
#include "tests/support/UnitPropertyCalls.h"
#include "platform/audiounit/au/HostCalls.h"

// What a host keeps for one opened unit, and the calls it makes, through the entry point only.
namespace testunits {

// Opens a unit through its entry function, sets it up and renders from it with the calls a host
// makes. A HostedUnit opens its unit on construction and closes it on destruction, so a test reads
// openStatus before anything else. Formats go through the inherited property calls and parameters
// through the unit handle, while HostBuffers supplies the memory that render() passes to the unit
// for its output.
inline const ComponentDescription kInstrumentDescription = {kAudioUnitType_MusicDevice,
                                                            kInstrumentSubType, kManufacturer};
inline const ComponentDescription kEffectDescription = {kAudioUnitType_Effect, kEffectSubType,
                                                        kManufacturer};

class HostedUnit : public UnitPropertyCalls {
public:
  // The handle lives in the base class, which is constructed before openStatus, so the open call
  // can write to it from this initializer. A failed open shows only in openStatus, since the
  // constructor does not throw for it.
  HostedUnit(ComponentEntryFunction entry, const ComponentDescription& description)
      : openStatus(OpenAComponent(entry, description, &unit)) {}
  // A test that closes the unit itself must set the handle to null, or it is closed twice.
  ~HostedUnit() {
    if (unit) CloseComponent(unit);
  }
  // Two copies would share one handle and both close it.
  HostedUnit(const HostedUnit&) = delete;
  HostedUnit& operator=(const HostedUnit&) = delete;

  OSStatus setFormat(AudioUnitScope scope, AudioUnitElement element, double rate,
                     uint32_t channels) {
    return set(kAudioUnitProperty_StreamFormat, scope, element,
               StreamFormat::canonical(rate, channels));
  }
  OSStatus setParameter(AudioUnitParameterID id, float value,
                        AudioUnitScope scope = kAudioUnitScope_Global,
                        AudioUnitElement element = 0) {
    return AudioUnitSetParameter(unit, id, scope, element, value, 0);
  }
  // The value, or -1000 when the call fails (status in *status when given).
  float parameter(AudioUnitParameterID id, AudioUnitScope scope = kAudioUnitScope_Global,
                  AudioUnitElement element = 0, OSStatus* status = nullptr) {
    float value = -1000.0f;
    const OSStatus s = AudioUnitGetParameter(unit, id, scope, element, &value);
    if (status) *status = s;
    return s == noErr ? value : -1000.0f;
  }

  OSStatus openStatus;
};

// Buffers of the host's own, one per channel, holding `fill` at first.
struct HostBuffers {
  // The list points into the vectors of channels, so those must not be resized while the list is
  // in use. For 2 channels of 64 frames each buffer gets 64 x 4 = 256 bytes. The default fill lets
  // a test tell samples the unit wrote from samples it left alone.
  HostBuffers(uint32_t channelCount, uint32_t frames, float fill = -7.0f)
      : channels(channelCount, std::vector<float>(frames, fill)) {
    list.numberBuffers = channelCount;
    for (uint32_t c = 0; c < channelCount; ++c) {
      list.buffers[c].data = channels[c].data();
      list.buffers[c].dataByteSize = frames * sizeof(float);
    }
  }
  std::vector<std::vector<float>> channels;
  AudioBufferList list;
};

inline OSStatus render(HostedUnit& host, AudioBufferList& list, uint32_t frames,
                       AudioUnitRenderActionFlags* flags = nullptr) {
  // Stands in when the caller passes no flags, so the unit still has somewhere to read and write
  // them.
  AudioUnitRenderActionFlags none = 0;
  AudioTimeStamp time;
  // Only the sample time is declared valid, so a unit may not rely on host time or rate from this
  // stamp.
  time.flags = kAudioTimeStampSampleTimeValid;
  return AudioUnitRender(host.unit, flags ? flags : &none, &time, 0, frames, &list);
}

}  // namespace testunits
