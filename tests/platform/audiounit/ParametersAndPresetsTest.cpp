// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/audiounit/UnitHost.h"

using namespace testunits;

namespace {

// Dereferences the result without testing it, so s must be valid UTF-8.
cf::String text(const char* s) { return *cf::String::fromUTF8(s); }

}  // namespace

TEST(Parameters, EachScopeAndElementAddressesItsOwnStore) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  // A scope is looked up before its element, and an element before the id: each row is wrong in
  // one of the three, which gives it an error code of its own. The output accepts id 3 although
  // the unit announces no such parameter, while the global store refuses ids from kParameterCount
  // on.
  struct Case {
    const char* what;
    AudioUnitParameterID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    OSStatus expected;
  } cases[] = {
      {"a global parameter", kLevel, kAudioUnitScope_Global, 0, noErr},
      {"an id past the global ones", kParameterCount, kAudioUnitScope_Global, 0,
       kAudioUnitErr_InvalidParameter},
      {"any id of the output", 3, kAudioUnitScope_Output, 0, noErr},
      {"a second global element", kLevel, kAudioUnitScope_Global, 1, kAudioUnitErr_InvalidElement},
      {"a second output", kLevel, kAudioUnitScope_Output, 1, kAudioUnitErr_InvalidElement},
      {"an input the instrument lacks", kLevel, kAudioUnitScope_Input, 0,
       kAudioUnitErr_InvalidElement},
      {"an unknown scope", kLevel, 9, 0, kAudioUnitErr_InvalidScope},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.setParameter(c.id, 0.25f, c.scope, c.element), c.expected) << c.what;
    OSStatus status = noErr;
    // The read must end with the same status as the write, so an address that is refused for one
    // is refused for the other.
    const float value = host.parameter(c.id, c.scope, c.element, &status);
    EXPECT_EQ(status, c.expected) << c.what;
    if (c.expected == noErr) {
      EXPECT_EQ(value, 0.25f) << c.what;
    }
  }
  // The output's id 3 went to the output only.
  EXPECT_EQ(host.parameter(3, kAudioUnitScope_Global), -1000.0f);
  // Both accepted rows wrote 0.25, so a switch that still reads 0 shows that neither write landed
  // in a neighbouring slot.
  EXPECT_EQ(host.parameter(kSwitch), 0.0f);
}

TEST(Parameters, InfoAndValueStringsComeFromTheUnit) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  AudioUnitParameterInfo info;
  // The parameter id stands in the element's place.
  ASSERT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, kSwitch, info),
            noErr);
  // The name is delivered twice, as a C string in a fixed array and as a cf::String, and SetName()
  // fills both from one argument.
  EXPECT_STREQ(info.name, "Switch");
  EXPECT_EQ(info.cfNameString.str(), "Switch");
  EXPECT_EQ(info.unit, kAudioUnitParameterUnit_Indexed);
  // The unit sets the first two flags itself; the third is added by SetName().
  EXPECT_EQ(info.flags, kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
                            kAudioUnitParameterFlag_HasCFNameString);
  EXPECT_EQ(host.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 7, info),
            kAudioUnitErr_InvalidParameter);

  cf::Array strings;
  uint32_t size = 0;
  ASSERT_EQ(AudioUnitGetPropertyInfo(host.unit, kAudioUnitProperty_ParameterValueStrings,
                                     kAudioUnitScope_Global, kSwitch, &size, nullptr),
            noErr);
  // The property's value is one array object, so the size is that of cf::Array and does not depend
  // on how many strings it holds.
  EXPECT_EQ(size, sizeof(cf::Array));
  ASSERT_EQ(host.get(kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, kSwitch,
                     strings),
            noErr);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings.at(0)->string()->str(), "Off");
  EXPECT_EQ(strings.at(1)->string()->str(), "On");
  // A parameter without value strings must refuse the size query as well as the read, so a host
  // that asks for the size first learns it there.
  EXPECT_EQ(AudioUnitGetPropertyInfo(host.unit, kAudioUnitProperty_ParameterValueStrings,
                                     kAudioUnitScope_Global, kLevel, &size, nullptr),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(host.get(kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, kLevel,
                     strings),
            kAudioUnitErr_InvalidProperty);
}

TEST(ParameterInfo, NameIsCutWithoutSplittingACharacter) {
  const std::string e = "\xC3\xA9";  // two bytes
  // The fixed array keeps at most 51 bytes of name. 49 letters and a two-byte character make 51
  // and fit; 50 letters and the same character make 52, so the whole character goes and 50 bytes
  // stay. With a three-byte character, 48 + 3 = 51 fits and just the b is lost, while 49 + 3 = 52
  // falls back to 49.
  struct Case {
    std::string name;
    std::string kept;
  } cases[] = {
      {"Level 1", "Level 1"},
      {std::string(51, 'a'), std::string(51, 'a')},
      {std::string(60, 'a'), std::string(51, 'a')},
      {std::string(49, 'a') + e, std::string(49, 'a') + e},
      {std::string(50, 'a') + e, std::string(50, 'a')},
      {std::string(48, 'a') + "\xE2\x82\xAC" + "b", std::string(48, 'a') + "\xE2\x82\xAC"},
      {std::string(49, 'a') + "\xE2\x82\xAC", std::string(49, 'a')},
  };
  for (const Case& c : cases) {
    AudioUnitParameterInfo info;
    info.SetName(text(c.name.c_str()));
    // Building a string from the array reads up to its terminator, so this also checks that a cut
    // name is still terminated.
    EXPECT_EQ(std::string(info.name), c.kept) << c.name;
    // The cut affects the fixed array alone; the cf::String keeps the full name.
    EXPECT_EQ(info.cfNameString.str(), c.name);
    EXPECT_TRUE(info.flags & kAudioUnitParameterFlag_HasCFNameString);
  }
}

TEST(Presets, FactoryPresetsAndThePresentPreset) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  // The list holds pointers to presets stored inside the unit, so its entries may be used only
  // while host is open.
  AUPresetList presets;
  ASSERT_EQ(host.get(kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, presets), noErr);
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[1]->presetNumber, 1);
  EXPECT_EQ(presets[1]->presetName.str(), "Loud");

  AUPreset present;
  ASSERT_EQ(host.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  // Before any choice the unit reports a negative number, which cannot be mistaken for an entry of
  // its factory list.
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_EQ(present.presetName.str(), "Untitled");

  // The name is left empty because the number alone selects. The name read back below comes from
  // the unit's own table.
  ASSERT_EQ(host.set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, AUPreset{1, {}}),
            noErr);
  // Preset 1 sets the level to 0.9, which shows that choosing a preset reaches the parameter store
  // and not just the reported number.
  EXPECT_EQ(host.parameter(kLevel), 0.9f);
  ASSERT_EQ(host.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  EXPECT_EQ(present.presetNumber, 1);
  EXPECT_EQ(present.presetName.str(), "Loud");

  // A preset the unit lacks changes nothing.
  EXPECT_EQ(host.set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, AUPreset{2, {}}),
            kAudioUnitErr_InvalidProperty);
  ASSERT_EQ(host.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  EXPECT_EQ(present.presetNumber, 1);

  // A negative number names the user's own settings and selects nothing.
  ASSERT_EQ(host.set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                     AUPreset{-1, text("Mine")}),
            noErr);
  ASSERT_EQ(host.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  EXPECT_EQ(present.presetName.str(), "Mine");
  // The level is still the one from preset 1: the name was stored, but no parameter was touched.
  EXPECT_EQ(host.parameter(kLevel), 0.9f);
}

TEST(Presets, AUnitWithoutPresetsSaysSo) {
  HostedUnit host(TestEffectEntry, kEffectDescription);
  AUPresetList presets;
  EXPECT_EQ(host.get(kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, presets),
            kAudioUnitErr_InvalidProperty);
  // Number 0 would be the first factory preset of a unit that has some. Here it is refused, since
  // the effect has no list to find it in.
  EXPECT_EQ(host.set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, AUPreset{0, {}}),
            kAudioUnitErr_InvalidProperty);
}

TEST(HostProperties, WhatTheUnitTellsTheHost) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  uint32_t size = 0;
  // With a null data pointer the call reports the size and copies nothing.
  ASSERT_EQ(AudioUnitGetProperty(host.unit, kAudioUnitProperty_SupportedNumChannels,
                                 kAudioUnitScope_Global, 0, nullptr, &size),
            noErr);
  // Room for a single entry: the instrument declares one channel configuration.
  ASSERT_EQ(size, sizeof(AUChannelInfo));
  AUChannelInfo channels;
  ASSERT_EQ(host.get(kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, channels),
            noErr);
  EXPECT_EQ(channels.inChannels, 0);
  EXPECT_EQ(channels.outChannels, 2);

  ComponentDescription view;
  ASSERT_EQ(host.get(kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, view),
            noErr);
  // The inner parentheses keep the commas of the braced list from being read as separate macro
  // arguments.
  EXPECT_EQ(view, (ComponentDescription{kAudioUnitCarbonViewComponentType, kViewSubType,
                                        kManufacturer, 0, 0}));

  // Starts at an impossible latency, so the 0 expected below must have been written by the unit.
  double seconds = -1.0;
  EXPECT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, seconds), noErr);
  EXPECT_EQ(seconds, 0.0);
  // Not every timing property exists: a unit that offers no tail time refuses the property instead
  // of answering with 0.
  EXPECT_EQ(host.get(kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, seconds),
            kAudioUnitErr_InvalidProperty);

  HostedUnit effect(TestEffectEntry, kEffectDescription);
  EXPECT_EQ(effect.get(kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, view),
            kAudioUnitErr_InvalidProperty);
}

TEST(HostProperties, MalformedCallsAreRefused) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  double latency = 0.0;
  // 7 bytes where a double needs 8. Too little room is refused as a whole, not answered with part
  // of the value.
  uint32_t small = sizeof(latency) - 1;
  EXPECT_EQ(AudioUnitGetProperty(host.unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                 &latency, &small),
            kAudioUnitErr_InvalidPropertyValue);
  // The size pointer is required even though the buffer itself is large enough, because the call
  // has no other way to learn how much room there is.
  EXPECT_EQ(AudioUnitGetProperty(host.unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0,
                                 &latency, nullptr),
            kAudio_ParamError);
  EXPECT_EQ(host.set(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency),
            kAudioUnitErr_PropertyNotWritable);
  // The property exists, but in the global scope alone, so the scope is reported and not the
  // property.
  EXPECT_EQ(host.get(kAudioUnitProperty_Latency, kAudioUnitScope_Output, 0, latency),
            kAudioUnitErr_InvalidScope);
  const uint16_t frames = 512;  // the wrong size for the property
  EXPECT_EQ(host.set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, frames),
            kAudioUnitErr_InvalidPropertyValue);
  // The size is right this time, so the null pointer is the sole reason for the refusal.
  EXPECT_EQ(AudioUnitSetProperty(host.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                 kAudioUnitScope_Global, 0, nullptr, sizeof(uint32_t)),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(host.get(9999, kAudioUnitScope_Global, 0, latency), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(AudioUnitGetParameter(host.unit, kLevel, kAudioUnitScope_Global, 0, nullptr),
            kAudio_ParamError);
}
