// SPDX-License-Identifier: ISC
#pragma once

#include <vector>

#include "PluginVersion.h"
#include "platform/audiounit/au/AUBase.h"
#include "platform/audiounit/au/AUEffectBase.h"
#include "platform/audiounit/au/ComponentParameters.h"

// Two small units built the way the plug-in's components are, for driving the stand-in through
// its entry points as a host does.
namespace testunits {

inline constexpr OSType kManufacturer = fourCharCode("Ovnr");
inline constexpr OSType kInstrumentSubType = fourCharCode("tins");
inline constexpr OSType kEffectSubType = fourCharCode("tfx ");
inline constexpr OSType kViewSubType = fourCharCode("tivw");
inline constexpr OSStatus kVersion = kPluginVersion;

// Parameters of both units: 0 a level (0..1), 1 a switch with the value strings "Off", "On".
inline constexpr AudioUnitParameterID kLevel = 0;
inline constexpr AudioUnitParameterID kSwitch = 1;
inline constexpr uint32_t kParameterCount = 2;
inline constexpr float kInitialLevel = 0.5f;

// The key a unit adds to its saved state, as the components add theirs.
inline constexpr const char* kExtraStateKey = "vstdata";

// What a unit's overrides were asked, for the tests to check.
struct Calls {
  int initialize = 0;
  int changeStreamFormat = 0;
  double lastRate = 0.0;
  uint32_t lastMaxFrames = 0;
  std::vector<uint8_t> restoredExtra;  // the extra state key's bytes at the last restore
  const AudioBufferList* processedIn = nullptr;
  const AudioBufferList* processedOut = nullptr;
  const void* processedInData = nullptr;
  const void* processedOutData = nullptr;
};

// A stereo instrument: each output channel c holds level x (c + 1); silence when the level is 0.
// Factory presets 0 "Quiet" (level 0.1) and 1 "Loud" (level 0.9). Destroyed instances are
// counted in `destroyed`.
class TestInstrument : public AUBase {
public:
  explicit TestInstrument(ComponentInstance instance);
  ~TestInstrument() override;

  OSStatus Version() override { return kVersion; }
  void PostConstructor() override;
  OSStatus Initialize() override;
  OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                              const StreamFormat& previous, const StreamFormat& next) override;
  OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                            AudioUnitParameterInfo& info) override;
  OSStatus GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id,
                                    cf::Array* strings) override;
  OSStatus GetPresets(AUPresetList* presets) const override;
  OSStatus NewFactoryPresetSet(const AUPreset& preset) override;
  OSStatus SaveState(cf::Dictionary* state) override;
  OSStatus RestoreState(const cf::Value& state) override;
  uint32_t SupportedNumChannels(const AUChannelInfo** info) override;
  int GetNumCustomUIComponents() override { return 1; }
  void GetUIComponentDescs(ComponentDescription* descriptions) override;
  OSStatus Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& time,
                  uint32_t frames) override;

  static inline int destroyed = 0;
  // The calls of the instance opened last.
  static inline Calls* lastCalls = nullptr;

private:
  Calls calls_;
  AUPreset presets_[2];
};

// An effect with any input count and a stereo output: output = input (the last input channel
// where the input has fewer) + level. Not processing in place.
class TestEffect : public AUEffectBase {
public:
  explicit TestEffect(ComponentInstance instance, bool inPlace = false);

  void PostConstructor() override;
  uint32_t SupportedNumChannels(const AUChannelInfo** info) override;
  OSStatus ProcessBufferLists(AudioUnitRenderActionFlags& flags, const AudioBufferList& in,
                              AudioBufferList& out, uint32_t frames) override;

  static inline Calls* lastCalls = nullptr;

protected:
  Calls calls_;
};

// The same effect processing in place, with no channel configurations (so input and output must
// have the same channel count).
class InPlaceTestEffect : public TestEffect {
public:
  explicit InPlaceTestEffect(ComponentInstance instance) : TestEffect(instance, true) {}
  uint32_t SupportedNumChannels(const AUChannelInfo**) override { return 0; }
};

}  // namespace testunits

// The units' entry points, as a bundle's library exports them.
extern "C" OSStatus TestInstrumentEntry(ComponentParameters* params, ComponentBase* storage);
extern "C" OSStatus TestEffectEntry(ComponentParameters* params, ComponentBase* storage);
extern "C" OSStatus InPlaceTestEffectEntry(ComponentParameters* params, ComponentBase* storage);
