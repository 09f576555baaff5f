// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/AUBase.h"

#include <algorithm>

#include "platform/audiounit/au/ClassInfo.h"

namespace {

// Keeps an audio unit's elements, present preset and initialized state, and supplies the default
// operations that a unit overrides. The constructor makes no input or output elements;
// PostConstructor does, so it has to run before stream or render calls can find one. DoInitialize,
// DoCleanup and DoRender wrap the virtual Initialize, Cleanup and Render with checks of the shared
// initialized state, and DoRender also checks frame count and bus. GetInput and GetOutput answer
// null for a missing element, whereas GetElement and GetIOElement throw a status. SaveState and
// RestoreState carry the global parameters and the preset name through a dictionary.
const cf::String& untitled() {
  static const cf::String name = *cf::String::fromASCII("Untitled");
  return name;
}

bool sameCode(const cf::Dictionary& dictionary, const char* key, OSType code) {
  const cf::Number* number = dictionary.number(key);
  if (!number || !number->isInteger()) return false;
  // Codes are written as integers; one with its high bit set may come back as a negative
  // 32-bit value from a host that keeps them signed.
  const int64_t value = number->int64Value();
  // Both spellings of a 32-bit code pass: 0x80000000 may arrive as 2147483648 or as -2147483648,
  // and the cast turns either into the same OSType. Wider values are refused because the cast
  // would drop their upper bits and could produce a false match.
  if (value < INT32_MIN || value > int64_t{UINT32_MAX}) return false;
  return static_cast<OSType>(value) == code;
}

}  // namespace

AUBase::AUBase(ComponentInstance inInstance, uint32_t numInputElements,
               uint32_t numOutputElements)
    : ComponentBase(inInstance),
      numInputElements_(numInputElements),
      numOutputElements_(numOutputElements) {
  // Number -1 marks a preset that is not one of the factory presets; RestoreState uses it in the
  // same way.
  presentPreset_.presetNumber = -1;
  presentPreset_.presetName = untitled();
}

AUBase::~AUBase() = default;

// CreateElements is virtual, and a call from the AUBase constructor would not reach a derived
// unit's override. Calling it from here, after construction, does.
void AUBase::PostConstructor() { CreateElements(); }

// Each loop only fills up to the requested count, so a repeated call adds nothing and keeps the
// existing elements with their formats.
void AUBase::CreateElements() {
  while (inputs_.size() < numInputElements_) inputs_.push_back(std::make_unique<AUIOElement>());
  while (outputs_.size() < numOutputElements_) outputs_.push_back(std::make_unique<AUIOElement>());
}

// --- Life cycle ---

OSStatus AUBase::Initialize() { return CheckChannelConfigurations(); }

OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement) { return noErr; }

bool AUBase::ChannelsFit(const AUChannelInfo& config, uint32_t inChannels,
                         uint32_t outChannels) {
  const int16_t in = config.inChannels;
  const int16_t out = config.outChannels;
  // The pair {-1, -1} takes any count as long as both sides agree: 2 in and 2 out fit, 1 in and 2
  // out do not. It has to be tested before the per-side rule below, which would let every
  // combination through for two negative values.
  if (in == -1 && out == -1) return inChannels == outChannels;
  // Otherwise a negative value leaves its own side free: {-1, 2} admits 1 in and 2 out but not 1
  // in and 1 out, and {-1, -2} admits any pair.
  const bool inFits = in < 0 || static_cast<uint32_t>(in) == inChannels;
  const bool outFits = out < 0 || static_cast<uint32_t>(out) == outChannels;
  return inFits && outFits;
}

OSStatus AUBase::CheckChannelConfigurations() {
  const AUChannelInfo* configs = nullptr;
  const uint32_t count = SupportedNumChannels(&configs);
  if (count == 0 || !configs) return noErr;
  const AUIOElement* input = GetInput(0);
  const AUIOElement* output = GetOutput(0);
  // A missing element counts as zero channels, so a unit without inputs and with a stereo output
  // matches the configuration {0, 2}.
  const uint32_t inChannels = input ? input->NumberChannels() : 0;
  const uint32_t outChannels = output ? output->NumberChannels() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (ChannelsFit(configs[i], inChannels, outChannels)) return noErr;
  }
  return kAudioUnitErr_FormatNotSupported;
}

OSStatus AUBase::DoInitialize() {
  if (initialized_) return noErr;
  const OSStatus status = Initialize();
  if (status != noErr) return status;
  // Buffers are allocated only once Initialize has accepted the setup, and the flag is set last. A
  // refusal or an exception on the way therefore leaves the unit uninitialized, and the host's
  // next initialize runs all the steps again.
  for (const auto& element : inputs_) element->AllocateBuffers(maxFramesPerSlice_);
  for (const auto& element : outputs_) element->AllocateBuffers(maxFramesPerSlice_);
  initialized_ = true;
  return noErr;
}

void AUBase::DoCleanup() {
  if (!initialized_) return;
  Cleanup();
  // Cleared after Cleanup, so an override of Cleanup still sees IsInitialized() as true. The
  // elements and their formats stay in place for a later initialize.
  initialized_ = false;
}

// --- Elements ---

AUIOElement* AUBase::GetInput(uint32_t index) const {
  return index < inputs_.size() ? inputs_[index].get() : nullptr;
}

AUIOElement* AUBase::GetOutput(uint32_t index) const {
  return index < outputs_.size() ? outputs_[index].get() : nullptr;
}

AUIOElement* AUBase::Input(uint32_t index) const {
  AUIOElement* element = GetInput(index);
  if (!element) throw kAudioUnitErr_InvalidElement;
  return element;
}

AUIOElement* AUBase::Output(uint32_t index) const {
  AUIOElement* element = GetOutput(index);
  if (!element) throw kAudioUnitErr_InvalidElement;
  return element;
}

AUElement* AUBase::GetElement(AudioUnitScope inScope, AudioUnitElement inElement) {
  if (inScope == kAudioUnitScope_Global) {
    if (inElement != 0) throw kAudioUnitErr_InvalidElement;
    return &globals_;
  }
  return GetIOElement(inScope, inElement);
}

AUIOElement* AUBase::GetIOElement(AudioUnitScope inScope, AudioUnitElement inElement) {
  switch (inScope) {
    case kAudioUnitScope_Input:
      return Input(inElement);
    case kAudioUnitScope_Output:
      return Output(inElement);
    default:  // the global scope has no stream
      throw kAudioUnitErr_InvalidScope;
  }
}

uint32_t AUBase::GetNumberOfElements(AudioUnitScope inScope) const {
  switch (inScope) {
    case kAudioUnitScope_Global:
      return 1;
    case kAudioUnitScope_Input:
      return static_cast<uint32_t>(inputs_.size());
    case kAudioUnitScope_Output:
      return static_cast<uint32_t>(outputs_.size());
    default:
      throw kAudioUnitErr_InvalidScope;
  }
}

// --- Formats ---

bool AUBase::StreamFormatWritable(AudioUnitScope, AudioUnitElement) { return !initialized_; }

bool AUBase::ValidFormat(AudioUnitScope, AudioUnitElement, const StreamFormat& inNewFormat) {
  return inNewFormat.isCanonical();
}

OSStatus AUBase::ChangeStreamFormat(AudioUnitScope inScope, AudioUnitElement inElement,
                                    const StreamFormat&, const StreamFormat& inNewFormat) {
  // GetIOElement throws for the global scope and for a missing element, so in those cases no
  // format is stored.
  GetIOElement(inScope, inElement)->SetStreamFormat(inNewFormat);
  return noErr;
}

// --- Parameters ---

OSStatus AUBase::GetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue& outValue) {
  // If the lookup or the read throws, the assignment is never reached and outValue keeps what the
  // caller had in it.
  outValue = GetElement(inScope, inElement)->GetParameter(inID);
  return noErr;
}

OSStatus AUBase::SetParameter(AudioUnitParameterID inID, AudioUnitScope inScope,
                              AudioUnitElement inElement, AudioUnitParameterValue inValue,
                              uint32_t) {
  return GetElement(inScope, inElement)->SetParameter(inID, inValue);
}

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID,
                                  AudioUnitParameterInfo&) {
  return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID, cf::Array*) {
  return kAudioUnitErr_InvalidProperty;
}

// --- Presets and state ---

OSStatus AUBase::GetPresets(AUPresetList*) const { return kAudioUnitErr_InvalidProperty; }

OSStatus AUBase::NewFactoryPresetSet(const AUPreset&) { return kAudioUnitErr_InvalidProperty; }

// Only records the preset; no parameter value changes here. An override of NewFactoryPresetSet has
// to apply the values itself.
bool AUBase::SetAFactoryPresetAsCurrent(const AUPreset& inPreset) {
  presentPreset_ = inPreset;
  return true;
}

OSStatus AUBase::SaveState(cf::Dictionary* outData) {
  if (!outData) return kAudio_ParamError;
  const ComponentDescription description = GetComponentDescription();
  const auto key = [](const char* text) { return *cf::String::fromASCII(text); };
  // Codes are widened to 64 bits here; sameCode narrows them again when the state is read back.
  const auto integer = [](int64_t value) { return cf::Value(cf::Number::integer(value)); };
  *outData = cf::Dictionary({
      {key(ClassInfo::kTypeKey), integer(description.componentType)},
      {key(ClassInfo::kSubtypeKey), integer(description.componentSubType)},
      {key(ClassInfo::kManufacturerKey), integer(description.componentManufacturer)},
      {key(ClassInfo::kVersionKey), integer(ClassInfo::kFormatVersion)},
      {key(ClassInfo::kNameKey), cf::Value(presentPreset_.presetName)},
      {key(ClassInfo::kDataKey), cf::Value(ClassInfo::EncodeGlobalParameters(globals_))},
  });
  return noErr;
}

OSStatus AUBase::RestoreState(const cf::Value& inData) {
  const cf::Dictionary* state = inData.dictionary();
  if (!state) return kAudioUnitErr_InvalidPropertyValue;
  const ComponentDescription description = GetComponentDescription();
  const cf::Number* version = state->number(ClassInfo::kVersionKey);
  // A missing or non-integer entry fails in the same way as a differing one, so state from another
  // unit is turned away before its parameter block is looked at.
  if (!sameCode(*state, ClassInfo::kTypeKey, description.componentType) ||
      !sameCode(*state, ClassInfo::kSubtypeKey, description.componentSubType) ||
      !sameCode(*state, ClassInfo::kManufacturerKey, description.componentManufacturer) ||
      !version || !version->isInteger() || version->int64Value() != ClassInfo::kFormatVersion) {
    return kAudioUnitErr_InvalidPropertyValue;
  }
  const cf::Data* block = state->data(ClassInfo::kDataKey);
  // The whole block is decoded before the first parameter is stored. Decoding inside the loop
  // below could leave the unit half restored when a later entry proved malformed.
  const auto values = block ? ClassInfo::DecodeGlobalParameters(*block) : std::nullopt;
  if (!values) return kAudioUnitErr_InvalidPropertyValue;

  // Values go straight into the global element, not through the virtual SetParameter. A unit that
  // reacts to parameter changes in its own SetParameter is not told of them and has to override
  // RestoreState as well.
  for (const auto& [id, value] : *values) {
    if (globals_.HasParameterID(id)) globals_.SetParameter(id, value);
  }
  if (const cf::String* name = state->string(ClassInfo::kNameKey)) {
    // Restored values need not match any factory preset, hence -1. When the state has no name, the
    // previous present preset stays, number included.
    presentPreset_.presetNumber = -1;
    presentPreset_.presetName = *name;
  }
  return noErr;
}

// --- What the host is told ---

uint32_t AUBase::SupportedNumChannels(const AUChannelInfo**) { return 0; }

void AUBase::GetUIComponentDescs(ComponentDescription*) {}

// --- Rendering ---

OSStatus AUBase::Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp&,
                        uint32_t inNumberFrames) {
  AUIOElement* output = GetOutput(0);
  if (!output) return kAudioUnitErr_InvalidElement;
  const AudioBufferList& list = output->GetBufferList();
  for (uint32_t c = 0; c < list.numberBuffers; ++c) {
    // Fills the buffers that DoRender has attached to the output element just before, and only for
    // the frames asked for.
    std::fill_n(list.channel(c), inNumberFrames, 0.0f);
  }
  // Or-ed in, so flags the host passed are kept.
  ioActionFlags |= kAudioUnitRenderAction_OutputIsSilence;
  return noErr;
}

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags,
                          const AudioTimeStamp& inTimeStamp, uint32_t inBusNumber,
                          uint32_t inNumberFrames, AudioBufferList& ioData) {
  if (!initialized_) return kAudioUnitErr_Uninitialized;
  // The element buffers were allocated for maxFramesPerSlice_, so a larger request could run past
  // them. With the default of 1156, a slice of 1156 frames is rendered and one of 1157 is refused.
  if (inNumberFrames > maxFramesPerSlice_) return kAudioUnitErr_TooManyFramesToProcess;
  // One output bus is rendered, the first.
  AUIOElement* output = inBusNumber == 0 ? GetOutput(0) : nullptr;
  if (!output) return kAudioUnitErr_InvalidElement;
  // Render takes no buffer argument and fetches its list from the output element, so the host's
  // buffers must be handed over first. If the element refuses them, Render does not run.
  const OSStatus status = output->SetBufferList(ioData, inNumberFrames);
  if (status != noErr) return status;
  return Render(ioActionFlags, inTimeStamp, inNumberFrames);
}

// --- Properties of a unit's own ---

OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement,
                                 uint32_t&, bool&) {
  return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*) {
  return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*,
                             uint32_t) {
  return kAudioUnitErr_InvalidProperty;
}
