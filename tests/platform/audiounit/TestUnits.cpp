// SPDX-License-Identifier: ISC
#include "tests/platform/audiounit/TestUnits.h"

#include <algorithm>

#include "platform/audiounit/au/ComponentEntryPoint.h"

namespace testunits {

namespace {

// Dereferences the result without testing it, so it is meant for the plain ASCII literals and keys
// of this file.
cf::String text(const char* s) { return *cf::String::fromASCII(s); }

// The store is given its kParameterCount slots before the level is written into one of them. Both
// units call this ahead of their base's PostConstructor(), so the values are there before a host
// can read any.
void useParameters(AUElement& globals) {
  globals.UseIndexedParameters(kParameterCount);
  globals.SetParameter(kLevel, kInitialLevel);
}

// Kept as bytes and not as text, so the closing zero counts as part of the value and must survive
// saving and restoring.
const std::vector<uint8_t> kExtraState = {'S', 'T', 'R', 'I', 'N', 'G', 0};

}  // namespace

// No inputs and one output. Each preset's number equals its index, which NewFactoryPresetSet()
// relies on.
TestInstrument::TestInstrument(ComponentInstance instance) : AUBase(instance, 0, 1) {
  presets_[0] = {0, text("Quiet")};
  presets_[1] = {1, text("Loud")};
  lastCalls = &calls_;
}

TestInstrument::~TestInstrument() {
  ++destroyed;
  // Cleared only if it still refers to this unit. A newer instrument may have taken it over, and
  // its record must stay reachable when an older unit goes away.
  if (lastCalls == &calls_) lastCalls = nullptr;
}

void TestInstrument::PostConstructor() {
  useParameters(*Globals());
  AUBase::PostConstructor();
}

// The base decides first, and a refusal returns before anything is recorded. The count therefore
// covers successful initializations alone, and the recorded values are those the unit will run
// with.
OSStatus TestInstrument::Initialize() {
  const OSStatus status = AUBase::Initialize();
  if (status != noErr) return status;
  ++calls_.initialize;
  calls_.lastMaxFrames = GetMaxFramesPerSlice();
  calls_.lastRate = Output(0)->GetStreamFormat().sampleRate;
  return noErr;
}

OSStatus TestInstrument::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                            const StreamFormat& previous,
                                            const StreamFormat& next) {
  const OSStatus status = AUBase::ChangeStreamFormat(scope, element, previous, next);
  if (status != noErr) return status;
  ++calls_.changeStreamFormat;
  // Initialize() writes the same field, so it holds the rate seen by whichever of the two ran
  // last.
  calls_.lastRate = next.sampleRate;
  return noErr;
}

OSStatus TestInstrument::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                          AudioUnitParameterInfo& info) {
  // Assigned before SetName(), which adds a flag of its own for the string name. Assigning
  // afterwards would wipe that flag out.
  info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
  if (scope != kAudioUnitScope_Global || id >= kParameterCount) {
    return kAudioUnitErr_InvalidParameter;
  }
  info.SetName(text(id == kLevel ? "Level" : "Switch"));
  info.unit = id == kLevel ? kAudioUnitParameterUnit_Generic : kAudioUnitParameterUnit_Indexed;
  info.minValue = 0.0f;
  info.maxValue = 1.0f;
  info.defaultValue = id == kLevel ? kInitialLevel : 0.0f;
  return noErr;
}

OSStatus TestInstrument::GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id,
                                                  cf::Array* strings) {
  if (scope != kAudioUnitScope_Global || id != kSwitch) return kAudioUnitErr_InvalidProperty;
  // A null pointer asks just whether the parameter has strings, so the status must be right
  // without filling anything in.
  if (strings) *strings = cf::Array({cf::Value(text("Off")), cf::Value(text("On"))});
  return noErr;
}

OSStatus TestInstrument::GetPresets(AUPresetList* presets) const {
  // Hands out pointers to members, which stay valid as long as this unit exists.
  if (presets) *presets = {&presets_[0], &presets_[1]};
  return noErr;
}

OSStatus TestInstrument::NewFactoryPresetSet(const AUPreset& preset) {
  // Must come before the lookup, because the number is used directly as an index into the two
  // presets.
  if (preset.presetNumber < 0 || preset.presetNumber >= 2) return kAudioUnitErr_InvalidProperty;
  const AUPreset& chosen = presets_[preset.presetNumber];
  Globals()->SetParameter(kLevel, chosen.presetNumber == 0 ? 0.1f : 0.9f);
  // Passes on the table's entry and not the host's argument, whose name may be empty. The host
  // then reads back the proper name.
  SetAFactoryPresetAsCurrent(chosen);
  return noErr;
}

// The base writes its part first, and the extra entry is then added to that result. In the other
// order the base could replace it.
OSStatus TestInstrument::SaveState(cf::Dictionary* state) {
  const OSStatus status = AUBase::SaveState(state);
  if (status != noErr) return status;
  *state = state->with(text(kExtraStateKey), cf::Value(cf::Data(kExtraState)));
  return noErr;
}

OSStatus TestInstrument::RestoreState(const cf::Value& state) {
  const OSStatus status = AUBase::RestoreState(state);
  if (status != noErr) return status;
  // The value is taken to be a dictionary without a further test, so the base must have turned
  // down anything else by now. A state without the extra key still restores, and leaves
  // restoredExtra empty.
  const cf::Data* extra = state.dictionary()->data(kExtraStateKey);
  calls_.restoredExtra =
      extra ? std::vector<uint8_t>(extra->bytes(), extra->bytes() + extra->size())
            : std::vector<uint8_t>();
  return noErr;
}

uint32_t TestInstrument::SupportedNumChannels(const AUChannelInfo** info) {
  // Static because the caller keeps a pointer to it after the call returns. The return value is
  // the number of entries, and it is given even when info is null.
  static const AUChannelInfo stereoOut = {0, 2};
  if (info) *info = &stereoOut;
  return 1;
}

void TestInstrument::GetUIComponentDescs(ComponentDescription* descriptions) {
  // Writes one entry, so the caller must provide room for at least one.
  descriptions[0] = {kAudioUnitCarbonViewComponentType, kViewSubType, kManufacturer, 0, 0};
}

OSStatus TestInstrument::Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp&,
                                uint32_t frames) {
  const float level = Globals()->GetParameter(kLevel);
  const AudioBufferList& out = Output(0)->GetBufferList();
  for (uint32_t c = 0; c < out.numberBuffers; ++c) {
    // Channel c gets the level times c + 1: a level of 0.5 gives 0.5 on the left and 1.0 on the
    // right. Each buffer must hold at least frames samples.
    std::fill_n(out.channel(c), frames, level * static_cast<float>(c + 1));
  }
  // Added to the flags already there, so those set by the host are kept. The zeros have been
  // written by this point.
  if (level == 0.0f) flags |= kAudioUnitRenderAction_OutputIsSilence;
  return noErr;
}

TestEffect::TestEffect(ComponentInstance instance, bool inPlace)
    : AUEffectBase(instance, inPlace) {
  lastCalls = &calls_;
}

void TestEffect::PostConstructor() {
  useParameters(*Globals());
  AUEffectBase::PostConstructor();
}

uint32_t TestEffect::SupportedNumChannels(const AUChannelInfo** info) {
  // -1 in with 2 out matches any number of inputs, and the clamp in ProcessBufferLists() is what
  // makes that work.
  static const AUChannelInfo anyInStereoOut = {-1, 2};
  if (info) *info = &anyInStereoOut;
  return 1;
}

OSStatus TestEffect::ProcessBufferLists(AudioUnitRenderActionFlags&, const AudioBufferList& in,
                                        AudioBufferList& out, uint32_t frames) {
  // Stores addresses, not copies, so a test can tell whether input and output share memory. The
  // lists must still exist when the test follows these pointers.
  calls_.processedIn = &in;
  calls_.processedOut = &out;
  calls_.processedInData = in.buffers[0].data;
  calls_.processedOutData = out.buffers[0].data;
  const float level = GetParameter(kLevel);
  for (uint32_t c = 0; c < out.numberBuffers; ++c) {
    // Outputs beyond the last input repeat that input, so mono reaches both sides. The input needs
    // at least one buffer, or the unsigned subtraction would wrap. When working in place, the
    // channel counts must match: a repeated channel 0 would already have been raised, and the
    // right side would get the level twice.
    const float* from = in.channel(std::min(c, in.numberBuffers - 1));
    float* to = out.channel(c);
    // Each sample depends on the one at the same position alone, so from and to may be the same
    // buffer.
    for (uint32_t i = 0; i < frames; ++i) to[i] = from[i] + level;
  }
  return noErr;
}

}  // namespace testunits

// The template argument decides which class this entry function serves, so the tests choose a unit
// by the function they give to HostedUnit.
OSStatus TestInstrumentEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<testunits::TestInstrument>::Dispatch(params, storage);
}

OSStatus TestEffectEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<testunits::TestEffect>::Dispatch(params, storage);
}

OSStatus InPlaceTestEffectEntry(ComponentParameters* params, ComponentBase* storage) {
  return ComponentEntryPoint<testunits::InPlaceTestEffect>::Dispatch(params, storage);
}
