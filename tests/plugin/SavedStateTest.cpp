// SPDX-License-Identifier: ISC
// The state a host saves with its project and gives back: the class-info dictionary with the
// parameter values and, under "vstdata", the sound files of the five strings.

#include <gtest/gtest.h>

#include <string>

#include "tests/plugin/BundleHost.h"
#include "tests/support/TempDir.h"

using bundlehost::Unit;

namespace {

// Takes the class-info state of one instance, carries or edits it, restores it, and then compares
// parameters and sound files with what was there before. soundFiles() turns the "vstdata" bytes
// into text with '|' for NUL, and withSoundFiles() goes the other way, so tests can write the
// expected or edited block as a plain string. Where a test claims that something stays as it was,
// it reads that value before the restore.
cf::String text(const char* s) { return *cf::String::fromUTF8(s); }

// The sound-file lines of a state, NUL bytes shown as '|'.
std::string soundFiles(const cf::Value& state) {
  const cf::Dictionary* dictionary = state.dictionary();
  const cf::Data* data = dictionary ? dictionary->data("vstdata") : nullptr;
  if (!data) return "<none>";
  // The size is passed because the block contains NUL bytes; read as a C string it would end after
  // the first line.
  std::string lines(reinterpret_cast<const char*>(data->bytes()), data->size());
  for (char& c : lines) if (c == '\0') c = '|';
  return lines;
}

// Gives a state with the sound-file block replaced, leaving the one passed in alone. That state
// must hold a dictionary, since the pointer is not checked.
cf::Value withSoundFiles(const cf::Value& state, const std::string& lines) {
  std::string bytes = lines;
  for (char& c : bytes) if (c == '|') c = '\0';
  return cf::Value(state.dictionary()->with(text("vstdata"), cf::Value(cf::Data(bytes.data(), bytes.size()))));
}

const std::string kNoFiles =
    "STRING_COUNT=5|STRING_FILE_1=|STRING_FILE_2=|STRING_FILE_3=|STRING_FILE_4=|STRING_FILE_5=|";

}  // namespace

TEST(SavedState, FreshInstanceSavesFiveEmptySoundFiles) {
  Unit unit("Kelvaro");
  ASSERT_EQ(unit.openStatus, noErr);
  EXPECT_EQ(soundFiles(unit.state()), kNoFiles);
  Unit shruti("Miravel Effect");
  // This family's keys start with "MV_", which is how one family's lines are told from the
  // other's.
  EXPECT_EQ(soundFiles(shruti.state()),
            "STRING_COUNT=5|MV_STRING_FILE_1=|MV_STRING_FILE_2=|MV_STRING_FILE_3=|"
            "MV_STRING_FILE_4=|MV_STRING_FILE_5=|");
}

TEST(SavedState, RoundTripThroughAPresetFile) {
  fixtures::TempDir dir;
  const std::string path = dir.file("drone.aupreset");
  std::vector<float> saved;
  std::string savedFiles;
  {
    Unit unit("Kelvaro");
    ASSERT_EQ(unit.openStatus, noErr);
    ASSERT_EQ(unit.selectPreset(3), noErr);
    ASSERT_EQ(unit.setParameter(11, 0.125f), noErr);
    ASSERT_EQ(unit.setParameter(35, 137.0f), noErr);
    // Read after both writes, so the comparison covers the edited values as well as those of the
    // program.
    saved = unit.parameters(40);
    const cf::Value state = unit.state();
    savedFiles = soundFiles(state);
    ASSERT_TRUE(cf::XMLPropertyList::writeFile(path, state));
  }
  // If the program had attached no files, the comparison of files after the restore would prove
  // nothing.
  EXPECT_NE(savedFiles, kNoFiles);

  const auto read = cf::XMLPropertyList::readFile(path);
  ASSERT_TRUE(read.has_value());
  Unit restored("Kelvaro");
  ASSERT_EQ(restored.openStatus, noErr);
  ASSERT_EQ(restored.restore(*read), noErr);
  EXPECT_EQ(restored.parameters(40), saved);
  EXPECT_EQ(soundFiles(restored.state()), savedFiles);
  AUPreset present;
  ASSERT_EQ(restored.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, present),
            noErr);
  // The state was saved from program 3, yet the restored instance reports no factory preset; it
  // still has a name to show.
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_FALSE(present.presetName.empty());
}

TEST(SavedState, SoundFileLinesAttachOnlyTheirStrings) {
  Unit unit("Kelvaro Effect");
  ASSERT_EQ(unit.openStatus, noErr);
  ASSERT_EQ(unit.selectPreset(0), noErr);  // every string on the loud sample
  // Strings 1, 3 and 4 have no line and keep their file; string 2 changes, and the empty value
  // detaches string 5. A count of 2 does not stop the line for string 5 from being read.
  const cf::Value state = withSoundFiles(
      unit.state(), "STRING_COUNT=2|STRING_FILE_2=::Pancham-20040724-SaSoft|STRING_FILE_5=|");
  ASSERT_EQ(unit.restore(state), noErr);
  EXPECT_EQ(soundFiles(unit.state()),
            "STRING_COUNT=5|STRING_FILE_1=::Pancham-20040724-Sa|"
            "STRING_FILE_2=::Pancham-20040724-SaSoft|STRING_FILE_3=::Pancham-20040724-Sa|"
            "STRING_FILE_4=::Pancham-20040724-Sa|STRING_FILE_5=|");
}

TEST(SavedState, WithoutSoundFilesRestoresParametersAndKeepsTheFiles) {
  Unit source("Kelvaro");
  ASSERT_EQ(source.setParameter(10, 0.75f), noErr);
  // Out of the described range: the engine takes what the store holds.
  ASSERT_EQ(source.setParameter(1, 3.5f), noErr);
  const cf::Value full = source.state();
  std::vector<cf::Dictionary::Entry> entries;
  // Copies every entry except the sound files, so the rest of the state stays valid for the
  // restore.
  for (const auto& entry : *full.dictionary()) {
    if (entry.first.str() != "vstdata") entries.push_back(entry);
  }
  Unit target("Kelvaro");
  ASSERT_EQ(target.selectPreset(0), noErr);
  // Taken after the preset, so there are attached files that the restore could wrongly clear.
  const std::string before = soundFiles(target.state());
  ASSERT_EQ(target.restore(cf::Value(cf::Dictionary(entries))), noErr);
  EXPECT_EQ(target.parameter(10), 0.75f);
  EXPECT_EQ(target.parameter(1), 3.5f);
  EXPECT_EQ(soundFiles(target.state()), before);
}

TEST(SavedState, AnotherComponentsStateIsRefusedUnchanged) {
  Unit shruti("Miravel");
  ASSERT_EQ(shruti.selectPreset(1), noErr);
  const cf::Value shrutiState = shruti.state();
  // "Miravel Effect" belongs to the same family as the source and is refused too, so the state is
  // bound to the component, not to the family.
  for (const char* name : {"Kelvaro", "Kelvaro Effect", "Miravel Effect"}) {
    Unit unit(name);
    ASSERT_EQ(unit.openStatus, noErr);
    const uint32_t count = unit.parameterCount();
    const std::vector<float> before = unit.parameters(count);
    const std::string files = soundFiles(unit.state());
    EXPECT_EQ(unit.restore(shrutiState), kAudioUnitErr_InvalidPropertyValue) << name;
    EXPECT_EQ(unit.parameters(count), before) << name;
    EXPECT_EQ(soundFiles(unit.state()), files) << name;
  }
}

TEST(SavedState, ForeignSoundFileKeysAreSkipped) {
  Unit unit("Miravel");
  ASSERT_EQ(unit.openStatus, noErr);
  const cf::Value state = withSoundFiles(
      unit.state(), "STRING_COUNT=2|STRING_FILE_1=::Pancham-20040724-Sa|MV_STRING_FILE_3=::Note-Acc-3-G-440|");
  // The key without the prefix is passed over without an error, and the line after it still
  // attaches its file to string 3.
  ASSERT_EQ(unit.restore(state), noErr);
  EXPECT_EQ(soundFiles(unit.state()),
            "STRING_COUNT=5|MV_STRING_FILE_1=|MV_STRING_FILE_2=|MV_STRING_FILE_3=::Note-Acc-3-G-440|"
            "MV_STRING_FILE_4=|MV_STRING_FILE_5=|");
}
