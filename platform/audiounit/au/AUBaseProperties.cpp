// SPDX-License-Identifier: ISC
// The standard properties of AUBase: which exist where, their sizes, and their get and set.

#include <algorithm>
#include <cstring>

#include "platform/audiounit/au/AUBase.h"

namespace {

// Answers the standard property calls of a unit in three steps that share one list of ids. The
// info call comes first: it settles scope, element, size and writability, and the get and set
// calls then cast the caller's pointer without checking again. Ids not handled here go on to the
// virtual-style trio GetPropertyInfo, GetProperty and SetProperty. Errors leave in two ways, as a
// returned OSStatus or as a thrown one, so a caller has to handle both. A property added here
// needs matching cases in each step it supports.
void requireGlobal(AudioUnitScope inScope) {
  if (inScope != kAudioUnitScope_Global) throw kAudioUnitErr_InvalidScope;
}

// Bytes taken by `count` values of T, worked out in 32 bits: sizeOf<uint32_t>(3) is 12, and a
// count of 0 gives 0.
template <class T>
uint32_t sizeOf(uint32_t count = 1) {
  return static_cast<uint32_t>(sizeof(T)) * count;
}

}  // namespace

OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                         AudioUnitElement inElement, uint32_t& outDataSize,
                                         bool& outWritable) {
  // Read-only unless a case below says otherwise; GetPropertyInfo in the default case starts from
  // this value too.
  outWritable = false;
  switch (inID) {
    case kAudioUnitProperty_ClassInfo:
      requireGlobal(inScope);
      outDataSize = sizeOf<cf::Value>();
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_ParameterList:
      // An element without parameters still has the property: the size is then 0 and the status
      // noErr.
      outDataSize =
          sizeOf<AudioUnitParameterID>(GetElement(inScope, inElement)->GetNumberOfParameters());
      return noErr;
    // For these two the element is the parameter id, and the unit answers for every scope.
    case kAudioUnitProperty_ParameterInfo:
      outDataSize = sizeOf<AudioUnitParameterInfo>();
      return noErr;
    case kAudioUnitProperty_ParameterValueStrings: {
      // Null in place of an array: only the status matters here, and a failure means the parameter
      // has no such property.
      const OSStatus status = GetParameterValueStrings(inScope, inElement, nullptr);
      if (status != noErr) return status;
      outDataSize = sizeOf<cf::Array>();
      return noErr;
    }
    case kAudioUnitProperty_StreamFormat:
      // The element returned is dropped. The lookup is the check of scope and element that the get
      // and set calls rely on.
      GetIOElement(inScope, inElement);
      outDataSize = sizeOf<StreamFormat>();
      outWritable = StreamFormatWritable(inScope, inElement);
      return noErr;
    case kAudioUnitProperty_ElementCount:
      // The count is dropped here as well; the call stands as the check of the scope.
      GetNumberOfElements(inScope);
      outDataSize = sizeOf<uint32_t>();
      return noErr;
    case kAudioUnitProperty_Latency:
      requireGlobal(inScope);
      outDataSize = sizeOf<double>();
      return noErr;
    case kAudioUnitProperty_TailTime:
      requireGlobal(inScope);
      // A unit without a tail denies the property here, as the get call does not ask SupportsTail
      // again.
      if (!SupportsTail()) return kAudioUnitErr_InvalidProperty;
      outDataSize = sizeOf<double>();
      return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
      requireGlobal(inScope);
      // This count fixes the size of the caller's array, and the get call copies as many entries
      // as SupportedNumChannels returns then. An override must therefore give the same count both
      // times.
      const uint32_t count = SupportedNumChannels(nullptr);
      if (count == 0) return kAudioUnitErr_InvalidProperty;
      outDataSize = sizeOf<AUChannelInfo>(count);
      return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
      requireGlobal(inScope);
      outDataSize = sizeOf<uint32_t>();
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_GetUIComponentList: {
      requireGlobal(inScope);
      const int count = GetNumCustomUIComponents();
      // Tested while still signed, since a negative count would become a huge size in the cast.
      if (count <= 0) return kAudioUnitErr_InvalidProperty;
      outDataSize = sizeOf<ComponentDescription>(static_cast<uint32_t>(count));
      return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback:
      // The set call goes straight to Input(inElement) and never looks at the scope, so a wrong
      // one has to be stopped here.
      if (inScope != kAudioUnitScope_Input) throw kAudioUnitErr_InvalidScope;
      Input(inElement);
      outDataSize = sizeOf<AURenderCallbackStruct>();
      outWritable = true;
      return noErr;
    case kAudioUnitProperty_FactoryPresets: {
      requireGlobal(inScope);
      const OSStatus status = GetPresets(nullptr);
      if (status != noErr) return status;
      outDataSize = sizeOf<AUPresetList>();
      return noErr;
    }
    case kAudioUnitProperty_PresentPreset:
      requireGlobal(inScope);
      outDataSize = sizeOf<AUPreset>();
      outWritable = true;
      return noErr;
    default:
      return GetPropertyInfo(inID, inScope, inElement, outDataSize, outWritable);
  }
}

// The info call has checked the scope, the element and the size of outData.
OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, void* outData) {
  switch (inID) {
    case kAudioUnitProperty_ClassInfo: {
      cf::Dictionary state;
      const OSStatus status = SaveState(&state);
      // outData points to a live object of the caller, so the state is assigned to it, not copied
      // as bytes. When SaveState fails the object keeps its old value.
      if (status == noErr) *static_cast<cf::Value*>(outData) = cf::Value(std::move(state));
      return status;
    }
    case kAudioUnitProperty_ParameterList: {
      const std::vector<AudioUnitParameterID> ids =
          GetElement(inScope, inElement)->GetParameterList();
      // The copy has no bound of its own: it fits because the info call took its size from the
      // same element's parameter count. Parameters must not be added between the two calls.
      std::copy(ids.begin(), ids.end(), static_cast<AudioUnitParameterID*>(outData));
      return noErr;
    }
    case kAudioUnitProperty_ParameterInfo: {
      auto& info = *static_cast<AudioUnitParameterInfo*>(outData);
      // Back to the defaults first, so that fields the unit leaves alone do not show what the
      // caller's struct held before.
      info = AudioUnitParameterInfo();
      return GetParameterInfo(inScope, inElement, info);
    }
    case kAudioUnitProperty_ParameterValueStrings:
      return GetParameterValueStrings(inScope, inElement, static_cast<cf::Array*>(outData));
    case kAudioUnitProperty_StreamFormat:
      *static_cast<StreamFormat*>(outData) = GetIOElement(inScope, inElement)->GetStreamFormat();
      return noErr;
    case kAudioUnitProperty_ElementCount:
      *static_cast<uint32_t*>(outData) = GetNumberOfElements(inScope);
      return noErr;
    case kAudioUnitProperty_Latency:
      *static_cast<double*>(outData) = GetLatency();
      return noErr;
    case kAudioUnitProperty_TailTime:
      *static_cast<double*>(outData) = GetTailTime();
      return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
      const AUChannelInfo* configs = nullptr;
      const uint32_t count = SupportedNumChannels(&configs);
      // Null configurations count as no property, whatever the count says.
      if (!configs) return kAudioUnitErr_InvalidProperty;
      std::copy(configs, configs + count, static_cast<AUChannelInfo*>(outData));
      return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
      *static_cast<uint32_t*>(outData) = maxFramesPerSlice_;
      return noErr;
    case kAudioUnitProperty_GetUIComponentList:
      GetUIComponentDescs(static_cast<ComponentDescription*>(outData));
      return noErr;
    // The info call succeeds for this id, because it can be set, so reading it has to be refused
    // here.
    case kAudioUnitProperty_SetRenderCallback:
      return kAudioUnitErr_InvalidProperty;  // set only
    case kAudioUnitProperty_FactoryPresets:
      return GetPresets(static_cast<AUPresetList*>(outData));
    case kAudioUnitProperty_PresentPreset:
      *static_cast<AUPreset*>(outData) = presentPreset_;
      return noErr;
    default:
      return GetProperty(inID, inScope, inElement, outData);
  }
}

// The info call has checked the scope, the element, that the property is writable and the size
// of inData.
OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID inID, AudioUnitScope inScope,
                                     AudioUnitElement inElement, const void* inData,
                                     uint32_t inDataSize) {
  switch (inID) {
    case kAudioUnitProperty_ClassInfo:
      return RestoreState(*static_cast<const cf::Value*>(inData));
    case kAudioUnitProperty_StreamFormat:
      return SetStreamFormatProperty(inScope, inElement,
                                     *static_cast<const StreamFormat*>(inData));
    case kAudioUnitProperty_MaximumFramesPerSlice:
      return SetMaxFramesPerSliceProperty(*static_cast<const uint32_t*>(inData));
    case kAudioUnitProperty_SetRenderCallback:
      Input(inElement)->SetRenderCallback(*static_cast<const AURenderCallbackStruct*>(inData));
      return noErr;
    case kAudioUnitProperty_PresentPreset:
      return SetPresentPresetProperty(*static_cast<const AUPreset*>(inData));
    default:
      return SetProperty(inID, inScope, inElement, inData, inDataSize);
  }
}

// Tries a new format in order: the unit must accept it, an unchanged one ends with success, and a
// running unit keeps its channel count. Initialized with 2 channels, a request for 1 gives
// kAudioUnitErr_Initialized, while a format that differs only in other fields goes on to
// ChangeStreamFormat.
OSStatus AUBase::SetStreamFormatProperty(AudioUnitScope inScope, AudioUnitElement inElement,
                                         const StreamFormat& inNewFormat) {
  AUIOElement* element = GetIOElement(inScope, inElement);
  if (!ValidFormat(inScope, inElement, inNewFormat)) return kAudioUnitErr_FormatNotSupported;
  const StreamFormat previous = element->GetStreamFormat();
  // Setting the current format again must not set off ChangeStreamFormat.
  if (previous == inNewFormat) return noErr;
  // The buffers were sized for the channels at initialization.
  if (initialized_ && inNewFormat.channelsPerFrame != previous.channelsPerFrame) {
    return kAudioUnitErr_Initialized;
  }
  return ChangeStreamFormat(inScope, inElement, previous, inNewFormat);
}

// The initialized check comes before the range check, so even the current value is refused while
// the unit is initialized. Otherwise 1 to kMaxFramesPerSliceLimit is taken, and a refused value
// leaves the old one in place.
OSStatus AUBase::SetMaxFramesPerSliceProperty(uint32_t inFrames) {
  // The buffers were sized by it at initialization.
  if (initialized_) return kAudioUnitErr_Initialized;
  if (inFrames == 0 || inFrames > kMaxFramesPerSliceLimit) {
    return kAudioUnitErr_InvalidPropertyValue;
  }
  maxFramesPerSlice_ = inFrames;
  return noErr;
}

// The sign of the number picks the path: 0 and above goes to NewFactoryPresetSet, whose status
// tells whether it was taken, while -1, for instance, is recorded as current and reports success.
OSStatus AUBase::SetPresentPresetProperty(const AUPreset& inPreset) {
  if (inPreset.presetNumber >= 0) return NewFactoryPresetSet(inPreset);
  SetAFactoryPresetAsCurrent(inPreset);
  return noErr;
}
