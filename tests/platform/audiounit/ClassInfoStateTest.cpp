// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "tests/support/TempDir.h"
#include "tests/platform/audiounit/UnitHost.h"
#include "platform/audiounit/au/ClassInfo.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

using namespace testunits;

namespace {

// The result of the conversion is dereferenced unchecked, so this is for ASCII literals.
cf::String text(const char* s) { return *cf::String::fromASCII(s); }

// Reads the state through the property a host would use. A failed call is recorded as a test
// failure and the caller gets an empty dictionary, so the helper itself can return a value either
// way.
cf::Dictionary savedState(HostedUnit& host) {
  cf::Value state;
  EXPECT_EQ(host.get(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state), noErr);
  return state.dictionary() ? *state.dictionary() : cf::Dictionary();
}

OSStatus restore(HostedUnit& host, const cf::Value& state) {
  return host.set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, state);
}

// A parameter block: (scope, element, [(id, value)...]) in turn.
struct Block {
  uint32_t scope;
  uint32_t element;
  std::vector<std::pair<uint32_t, float>> values;
};

// Builds the bytes by hand, independently of the code under test. A block is a header of three
// words, scope, element and count, followed by an id and a value for each parameter, so one with
// two values takes 12 + 2 * 8 = 28 bytes.
cf::Data parameterData(const std::vector<Block>& blocks) {
  std::vector<uint8_t> bytes;
  const auto word = [&](uint32_t w) {
    // The high byte goes first whatever the machine's own order is. The shift must be signed,
    // since the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(w >> shift));
  };
  for (const Block& block : blocks) {
    word(block.scope);
    word(block.element);
    word(static_cast<uint32_t>(block.values.size()));
    for (const auto& [id, value] : block.values) {
      word(id);
      // The float's bits are written, not its rounded value: 1.0f becomes the bytes 3F 80 00 00.
      word(std::bit_cast<uint32_t>(value));
    }
  }
  return cf::Data(std::move(bytes));
}

// Here drop must not exceed the size, as the unsigned subtraction would wrap round to a huge
// length.
cf::Data truncated(const cf::Data& data, size_t drop) {
  return cf::Data(data.bytes(), data.size() - drop);
}

cf::Data withExtraByte(const cf::Data& data) {
  std::vector<uint8_t> bytes(data.bytes(), data.bytes() + data.size());
  bytes.push_back(0);
  return cf::Data(std::move(bytes));
}

}  // namespace

TEST(ClassInfo, SavedStateHoldsIdentityNameAndParameters) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  // Moving the switch off its initial value shows that the state holds current values and not the
  // defaults.
  ASSERT_EQ(host.setParameter(kSwitch, 1.0f), noErr);
  const cf::Dictionary state = savedState(host);

  EXPECT_EQ(state.number(ClassInfo::kTypeKey)->int64Value(), kAudioUnitType_MusicDevice);
  EXPECT_EQ(state.number(ClassInfo::kSubtypeKey)->int64Value(), kInstrumentSubType);
  EXPECT_EQ(state.number(ClassInfo::kManufacturerKey)->int64Value(), kManufacturer);
  EXPECT_EQ(state.number(ClassInfo::kVersionKey)->int64Value(), 0);
  EXPECT_EQ(state.string(ClassInfo::kNameKey)->str(), "Untitled");
  // The comparison is byte for byte, so it also fixes the layout: a single block for global
  // element 0, with the level before the switch.
  EXPECT_EQ(*state.data(ClassInfo::kDataKey),
            parameterData({{kAudioUnitScope_Global, 0, {{kLevel, kInitialLevel}, {kSwitch, 1.0f}}}}));
  EXPECT_TRUE(state.data(kExtraStateKey));  // the unit's own addition
}

TEST(ClassInfo, StateRoundTripsThroughAPresetFile) {
  const fixtures::TempDir dir;
  const std::string file = dir.file("saved.aupreset");
  {
    // The saving unit lives in this inner scope and is gone before the file is read, so the file
    // alone can carry the values across.
    HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
    ASSERT_EQ(host.setParameter(kLevel, 0.3f), noErr);
    ASSERT_EQ(host.setParameter(kSwitch, 1.0f), noErr);
    // A preset number of -1 marks a user's own preset, known by its name. The name has to travel
    // inside the state, because no factory preset could supply it.
    ASSERT_EQ(host.set(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                       AUPreset{-1, text("Evening")}),
              noErr);
    ASSERT_TRUE(cf::XMLPropertyList::writeFile(file, cf::Value(savedState(host))));
  }
  const auto read = cf::XMLPropertyList::readFile(file);
  ASSERT_TRUE(read);

  HostedUnit fresh(TestInstrumentEntry, kInstrumentDescription);
  ASSERT_EQ(restore(fresh, *read), noErr);
  // Exact equality is right even for 0.3f, since the parameter data holds the float's bits and not
  // a decimal text.
  EXPECT_EQ(fresh.parameter(kLevel), 0.3f);
  EXPECT_EQ(fresh.parameter(kSwitch), 1.0f);
  AUPreset present;
  ASSERT_EQ(fresh.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present), noErr);
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_EQ(present.presetName.str(), "Evening");
  EXPECT_EQ(TestInstrument::lastCalls->restoredExtra,
            (std::vector<uint8_t>{'S', 'T', 'R', 'I', 'N', 'G', 0}));
}

TEST(ClassInfo, RefusedStatesChangeNothing) {
  HostedUnit effect(TestEffectEntry, kEffectDescription);
  const cf::Dictionary effectState = savedState(effect);
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  // A state from the instrument itself is the starting point for the cases below, so that a
  // refusal can be put down to the one thing a case alters.
  const cf::Dictionary good = savedState(host);
  const cf::Data data = *good.data(ClassInfo::kDataKey);
  const auto number = [](int64_t v) { return cf::Value(cf::Number::integer(v)); };
  const auto with = [&](const char* key, cf::Value v) { return cf::Value(good.with(text(key), v)); };
  // Copies the entries except the named one into a new dictionary and leaves the original state as
  // it was for the other cases.
  const auto without = [&](const char* key) {
    std::vector<cf::Dictionary::Entry> entries;
    for (const auto& entry : good) {
      if (entry.first.str() != key) entries.push_back(entry);
    }
    return cf::Value(cf::Dictionary(std::move(entries)));
  };
  // Each with a parameter value that would show if anything were applied.
  const cf::Value changed = with(ClassInfo::kDataKey,
      cf::Value(parameterData({{kAudioUnitScope_Global, 0, {{kLevel, 0.75f}}}})));
  // This refers into changed, and the lambda below captures it by reference, so changed has to
  // outlive both.
  const cf::Dictionary& c = *changed.dictionary();
  const auto changedWith = [&](const char* key, cf::Value v) { return cf::Value(c.with(text(key), v)); };

  struct Case {
    const char* what;
    cf::Value state;
  } cases[] = {
      {"another kind of component", cf::Value(effectState)},
      {"another subtype", changedWith(ClassInfo::kSubtypeKey, number(fourCharCode("tin2")))},
      {"another manufacturer", changedWith(ClassInfo::kManufacturerKey, number(fourCharCode("Othr")))},
      {"a type written as text", changedWith(ClassInfo::kTypeKey, cf::Value(text("aumu")))},
      {"a later format", changedWith(ClassInfo::kVersionKey, number(1))},
      {"no format version", without(ClassInfo::kVersionKey)},
      {"no identity", without(ClassInfo::kTypeKey)},
      {"no parameter block", without(ClassInfo::kDataKey)},
      {"a cut parameter block", with(ClassInfo::kDataKey, cf::Value(truncated(data, 1)))},
      {"a block cut in its header", with(ClassInfo::kDataKey, cf::Value(truncated(data, data.size() - 5)))},
      {"a block with a byte left over", with(ClassInfo::kDataKey, cf::Value(withExtraByte(data)))},
      {"a count beyond the block",
       with(ClassInfo::kDataKey, cf::Value(truncated(parameterData({{0, 0, {{0, 1.0f}, {1, 1.0f}}}}), 8)))},
      {"not a dictionary", cf::Value(text("state"))},
  };
  // The same unit takes all the states in turn, so each refusal must leave it as it was: the level
  // at its initial value and no extra state handed to the unit.
  for (const Case& k : cases) {
    EXPECT_EQ(restore(host, k.state), kAudioUnitErr_InvalidPropertyValue) << k.what;
    EXPECT_EQ(host.parameter(kLevel), kInitialLevel) << k.what;
    EXPECT_TRUE(TestInstrument::lastCalls->restoredExtra.empty()) << k.what;
  }
  // The control: the data that the identity cases carried is accepted once nothing else is wrong,
  // and the level moves to 0.75.
  EXPECT_EQ(restore(host, changed), noErr);
  EXPECT_EQ(host.parameter(kLevel), 0.75f);
}

TEST(ClassInfo, UnknownParametersAndOtherScopesArePassedOver) {
  HostedUnit host(TestInstrumentEntry, kInstrumentDescription);
  const cf::Dictionary good = savedState(host);
  // Well-formed blocks that do not apply are stepped over, unlike malformed ones, which refuse the
  // state. The output block and the one for element 1 change nothing here, id 99 is skipped, and
  // the level of 0.7 between them is still applied, so the reader must advance by each block's
  // count even when it ignores the values.
  const cf::Data blocks = parameterData({{kAudioUnitScope_Output, 0, {{kLevel, 0.2f}}},
                                         {kAudioUnitScope_Global, 0, {{kLevel, 0.7f}, {99, 5.0f}}},
                                         {kAudioUnitScope_Global, 1, {{kSwitch, 1.0f}}}});
  ASSERT_EQ(restore(host, cf::Value(good.with(text(ClassInfo::kDataKey), cf::Value(blocks)))),
            noErr);
  EXPECT_EQ(host.parameter(kLevel), 0.7f);
  EXPECT_EQ(host.parameter(kSwitch), 0.0f);
  EXPECT_EQ(host.parameter(kLevel, kAudioUnitScope_Output), -1000.0f);  // never written there
}

TEST(ClassInfo, CodesWithTheHighBitSurviveASignedWriter) {
  // The first character is the byte C3, which makes the code 0xC374696E with its top bit set:
  // positive as an unsigned number, negative as a signed 32-bit one.
  const ComponentDescription high = {kAudioUnitType_MusicDevice, fourCharCode("\xC3tin"),
                                     kManufacturer};
  HostedUnit host(TestInstrumentEntry, high);
  ASSERT_EQ(host.openStatus, noErr);
  const cf::Dictionary state = savedState(host);
  // The narrowing cast comes first and the widening to 64 bits then keeps the sign, which gives
  // the number a signed writer would have stored.
  const int64_t asSigned = static_cast<int32_t>(fourCharCode("\xC3tin"));
  ASSERT_LT(asSigned, 0);
  const cf::Dictionary signedState =
      state.with(text(ClassInfo::kSubtypeKey), cf::Value(cf::Number::integer(asSigned)));
  // Both spellings hold the same 32 bits and have to be accepted as the same subtype; comparing
  // them as 64-bit numbers would refuse one of the two.
  EXPECT_EQ(restore(host, cf::Value(signedState)), noErr);
  EXPECT_EQ(restore(host, cf::Value(state)), noErr);
}
