// SPDX-License-Identifier: ISC
// What a freshly opened component tells the host: its parameters, their descriptions and value
// strings, its factory presets and its view, for each of the four components of the bundle.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/plugin/BundleHost.h"
#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"

using bundlehost::LoadedBundle;
using bundlehost::Unit;

namespace {

// Opens components from the built bundle as a host does and checks what they publish before
// anything is rendered. A table row holds the counts, view and input channels expected of one
// component, and each PublishedByComponent test runs once per row. The starting parameter values
// are not in the table: they are read from an engine newly made in the test, so the bundle is
// compared with the engine code itself. The views a component names are looked up in the bundle's
// shared catalogue, which ties the two answers together.
struct ComponentCase {
  const char* name;
  uint32_t parameters;
  uint32_t presets;
  const char* viewSubType;
  bool tampura;
  // 0 means no audio input, as for an instrument; -1 is the Audio Unit convention for any number
  // of channels.
  int16_t inChannels;  // of the one channel configuration
};

// Instrument and effect of one family share their parameter and preset counts, and differ in view
// and input channels.
const ComponentCase kComponents[] = {
    {"Kelvaro", 40, 14, "kvvi", true, 0},
    {"Kelvaro Effect", 40, 14, "kvve", true, -1},
    {"Miravel", 33, 8, "mvvi", false, 0},
    {"Miravel Effect", 33, 8, "mvve", false, -1},
};

// The values a new engine of the component's family starts with.
std::vector<float> freshEngineValues(bool tampura) {
  std::unique_ptr<VstParameterHandler> engine;
  if (tampura) engine = std::make_unique<Kelvaro>(kPluginVersion);
  else engine = std::make_unique<Miravel>(kPluginVersion);
  std::vector<float> values;
  // Values are collected in id order, so the result can be compared element by element with what
  // the host reads.
  for (int32_t i = 0; i < engine->getNumParameters(); ++i) values.push_back(engine->getParameter(i));
  return values;
}

class PublishedByComponent : public testing::TestWithParam<ComponentCase> {};

}  // namespace

TEST(Bundle, LoadsWithItsCatalogue) {
  const LoadedBundle& bundle = LoadedBundle::shared();
  ASSERT_NE(bundle.library, nullptr) << bundle.error;
  ASSERT_TRUE(bundle.catalogue.has_value());
  // Four audio components and a view for each of them.
  EXPECT_EQ(bundle.catalogue->entries().size(), 8u);
  for (const auto& entry : bundle.catalogue->entries()) {
    EXPECT_EQ(entry.description.componentManufacturer, fourCharCode("Ovnr")) << entry.entryPoint;
    // An entry point that the catalogue names but the library does not export could not be opened
    // by a host.
    EXPECT_NE(dlsym(bundle.library, entry.entryPoint.c_str()), nullptr) << entry.entryPoint;
  }
  // Nothing but the entry points is exported.
  EXPECT_EQ(dlsym(bundle.library, "_ZN9KelvaroAUC1EP23ComponentInstanceRecord"), nullptr);
  EXPECT_EQ(cf::InfoPlist::stringValue(bundlehost::kBundleFolder + "/Contents/Info.plist",
                                       cf::Bundle::kIdentifierKey),
            DRONES_TEST_BUNDLE_ID);
}

TEST(Bundle, ViewsOpenThroughTheirEntries) {
  for (const char* name : {"Kelvaro View", "Kelvaro Effect View", "Miravel View",
                           "Miravel Effect View"}) {
    Unit view(name);
    EXPECT_EQ(view.openStatus, noErr) << name;
    EXPECT_NE(view.unit, nullptr) << name;
  }
}

TEST_P(PublishedByComponent, StartsWithTheEngineValuesAndItsPresets) {
  const ComponentCase& c = GetParam();
  Unit unit(c.name);
  ASSERT_EQ(unit.openStatus, noErr);
  EXPECT_EQ(GetComponentVersion(unit.unit), 0x00010300);
  ASSERT_EQ(unit.parameterCount(), c.parameters);
  EXPECT_EQ(unit.parameters(c.parameters), freshEngineValues(c.tampura));

  AUPresetList presets;
  ASSERT_EQ(unit.get(kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, presets),
            noErr);
  // The size is asserted, not just expected, because the loop below indexes the list up to the
  // table's count.
  ASSERT_EQ(presets.size(), c.presets);
  for (uint32_t i = 0; i < c.presets; ++i) {
    // A preset's number equals its place in the list, so a host can select it by index.
    EXPECT_EQ(presets[i]->presetNumber, static_cast<int32_t>(i));
    EXPECT_FALSE(presets[i]->presetName.empty());
  }
  EXPECT_EQ(presets[0]->presetName.str(), c.tampura ? "Pancham" : "Pancham Accordeon E");

  ComponentDescription view;
  ASSERT_EQ(unit.get(kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, view),
            noErr);
  // The answer names the view exactly as the catalogue lists it.
  const auto* listed = LoadedBundle::shared().catalogue->find(view);
  // The lookup gives null when the catalogue lists no component with this description.
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(fourCharCodeText(view.componentSubType), c.viewSubType);
  EXPECT_EQ(view.componentType, kAudioUnitCarbonViewComponentType);

  uint32_t size = 0;
  // A null buffer asks for the size alone. The size of a single AUChannelInfo proves there is one
  // configuration, so the read that follows fits into one struct.
  ASSERT_EQ(AudioUnitGetProperty(unit.unit, kAudioUnitProperty_SupportedNumChannels,
                                 kAudioUnitScope_Global, 0, nullptr, &size),
            noErr);
  ASSERT_EQ(size, sizeof(AUChannelInfo));
  AUChannelInfo channels;
  ASSERT_EQ(unit.get(kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, channels),
            noErr);
  EXPECT_EQ(channels.inChannels, c.inChannels);
  EXPECT_EQ(channels.outChannels, 2);
}

TEST_P(PublishedByComponent, ValueStringsForQualityAndSwitchesOnly) {
  Unit unit(GetParam().name);
  ASSERT_EQ(unit.openStatus, noErr);
  // This property is addressed by parameter, so the id goes where other properties take an
  // element.
  const auto strings = [&](AudioUnitParameterID id, AudioUnitScope scope, cf::Array& out) {
    return unit.get(kAudioUnitProperty_ParameterValueStrings, scope, id, out);
  };
  cf::Array quality, onOff, none;
  ASSERT_EQ(strings(0, kAudioUnitScope_Global, quality), noErr);
  // The count is asserted before at() is used. String n names value n, so quality, which runs from
  // 0 to 2, needs three strings.
  ASSERT_EQ(quality.size(), 3u);
  EXPECT_EQ(quality.at(0)->string()->str(), "Medium");
  EXPECT_EQ(quality.at(2)->string()->str(), "High");
  // The same array is filled on each pass, so a size of 2 every time also shows that a read
  // replaces the former content instead of adding to it.
  for (AudioUnitParameterID id = 5; id <= 9; ++id) {
    ASSERT_EQ(strings(id, kAudioUnitScope_Global, onOff), noErr) << id;
    ASSERT_EQ(onOff.size(), 2u);
    EXPECT_EQ(onOff.at(0)->string()->str(), "Off");
    EXPECT_EQ(onOff.at(1)->string()->str(), "On");
  }
  // Ids 4 and 10 lie directly on either side of the switches, so a range that is one too wide at
  // either end is caught.
  EXPECT_EQ(strings(4, kAudioUnitScope_Global, none), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(strings(10, kAudioUnitScope_Global, none), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(strings(0, kAudioUnitScope_Output, none), kAudioUnitErr_InvalidProperty);
}

TEST_P(PublishedByComponent, PresetPastTheListIsRefusedAndChangesNothing) {
  const ComponentCase& c = GetParam();
  Unit unit(c.name);
  ASSERT_EQ(unit.openStatus, noErr);
  const std::vector<float> before = unit.parameters(c.parameters);
  // Presets count from 0, so the count itself, 14 or 8, is the first number past the end.
  EXPECT_EQ(unit.selectPreset(static_cast<int32_t>(c.presets)), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(unit.parameters(c.parameters), before);
  AUPreset present;
  ASSERT_EQ(unit.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  // No factory preset was current before, and the refused selection must not leave its number
  // behind.
  EXPECT_EQ(present.presetNumber, -1);

  // The last one is taken: the host's store shows the program's values, and it is current.
  ASSERT_EQ(unit.selectPreset(static_cast<int32_t>(c.presets) - 1), noErr);
  ASSERT_EQ(unit.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  EXPECT_EQ(present.presetNumber, static_cast<int32_t>(c.presets) - 1);
  // This asks for a difference in at least one value, not for particular ones.
  EXPECT_NE(unit.parameters(c.parameters), before);
}

INSTANTIATE_TEST_SUITE_P(Components, PublishedByComponent, testing::ValuesIn(kComponents),
                         [](const auto& param) {
                           // Test names may not contain spaces, so "Kelvaro Effect" becomes
                           // KelvaroEffect.
                           std::string name = param.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

TEST(ParameterInfo, TampuraRecordsAsTheHostSeesThem) {
  struct Expected {
    AudioUnitParameterID id;
    float min, max, defaultValue;
    AudioUnitParameterUnit unit;
    const char* unitName;
  };
  const Expected cases[] = {
      {15, 400.0f, 12000.0f, 1000.0f, kAudioUnitParameterUnit_Indexed, "Milliseconds"},
      {10, 0.0f, 1.0f, 0.5f, kAudioUnitParameterUnit_CustomUnit, "db"},
      {36, 0.0f, 1.0f, 0.0f, kAudioUnitParameterUnit_Generic, ""},
      {5, 0.0f, 1.0f, 0.0f, kAudioUnitParameterUnit_Indexed, ""},
      {0, 0.0f, 2.0f, 2.0f, kAudioUnitParameterUnit_Indexed, ""},
  };
  for (const char* name : {"Kelvaro", "Kelvaro Effect"}) {
    Unit unit(name);
    ASSERT_EQ(unit.openStatus, noErr);
    for (const Expected& e : cases) {
      SCOPED_TRACE(testing::Message() << name << " id " << e.id);
      AudioUnitParameterInfo info;
      ASSERT_EQ(unit.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, e.id, info),
                noErr);
      EXPECT_EQ(info.minValue, e.min);
      EXPECT_EQ(info.maxValue, e.max);
      EXPECT_EQ(info.defaultValue, e.defaultValue);
      EXPECT_EQ(info.unit, e.unit);
      // The unit name is compared just for the custom unit, which here is id 10 with "db".
      if (e.unit == kAudioUnitParameterUnit_CustomUnit) {
        EXPECT_EQ(info.unitName.str(), e.unitName);
      }
      // The flags are compared as a whole, so an additional flag fails as surely as a missing one.
      EXPECT_EQ(info.flags, kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
                                kAudioUnitParameterFlag_HasCFNameString);
      // The name is published as a character array and as a string object, and the two have to
      // agree.
      EXPECT_EQ(std::string(info.name), info.cfNameString.str());
    }
    AudioUnitParameterInfo info;
    // With 40 parameters the ids end at 39. Id 10 below does exist, but not in the output scope.
    EXPECT_EQ(unit.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 40, info),
              kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(unit.get(kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Output, 10, info),
              kAudioUnitErr_InvalidParameter);
  }
}
