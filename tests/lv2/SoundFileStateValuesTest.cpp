// SPDX-License-Identifier: ISC
// The sound files a saved state restores, from property values of every shape a host or a
// hand-edited state may give.
#include <gtest/gtest.h>

#include <string>

#include "lv2/SoundFileStateValues.h"

namespace {

// Feeds hand-built state properties to soundFilesFromState and checks which of the five slots get
// a name. A property's key picks the slot, its type and bytes decide whether the value is taken,
// and a path mapper, where given, makes a user's file absolute. A slot without a usable value
// stays unset, which differs from an empty name, and a refusal shows up in the log on stderr. The
// reverse step, soundFileForState, is checked for the type it gives each kind of name.
constexpr LV2_URID kPath = 100, kString = 101, kInt = 102;
// Keys count from 1 and results from 0: the property with key 2 ends up in names[1].
constexpr std::array<LV2_URID, kSoundFileSlots> kSlots = {1, 2, 3, 4, 5};
const StateValueTypes kTypes{kPath, kString};

struct Case {
  const char* what;
  LV2_URID type;
  // Values with a zero in them are built with an explicit length, since a string made from a bare
  // literal stops at the first zero and would lose the terminator.
  std::string bytes;  // the value as stored, terminator included where there is one
  // Unset means the value was refused; an empty string is a valid value that clears the slot.
  std::optional<std::string> restored;
};

class RestoredValue : public testing::TestWithParam<Case> {};

TEST_P(RestoredValue, OfSlotTwo) {
  const Case& c = GetParam();
  const StateProperty property{2, c.type, c.bytes.data(), c.bytes.size()};
  // The logger is built without a host's log, and its messages are read from stderr.
  testing::internal::CaptureStderr();
  const SoundFileNames names = soundFilesFromState({&property, 1}, kSlots, kTypes, nullptr,
                                                   nullptr, LV2Logger());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(names[1], c.restored);
  // A refusal must be logged and an accepted value must not. The empty text that clears a slot
  // counts as accepted, so it has to stay silent.
  EXPECT_EQ(log.empty(), c.restored.has_value()) << log;
  for (size_t slot : {0u, 2u, 3u, 4u}) EXPECT_FALSE(names[slot]) << slot;
}

// The terminator does not count towards the limit: kMaxSoundFileName characters plus the zero are
// accepted, one character more is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, RestoredValue,
    testing::Values(Case{"path", kPath, std::string("/a/b.wav\0", 9), "/a/b.wav"},
                    Case{"built-in text", kString, std::string("::Sa\0", 5), "::Sa"},
                    Case{"empty text clears", kString, std::string("\0", 1), ""},
                    Case{"no terminator", kPath, "/a/b.wav", std::nullopt},
                    Case{"zero inside", kPath, std::string("/a\0b.wav\0", 9), std::nullopt},
                    Case{"empty value", kPath, "", std::nullopt},
                    Case{"other type", kInt, std::string("\1\0\0\0", 4), std::nullopt},
                    Case{"longest name", kPath, std::string(kMaxSoundFileName, 'x') + '\0',
                         std::string(kMaxSoundFileName, 'x')},
                    Case{"one too long", kPath, std::string(kMaxSoundFileName + 1, 'x') + '\0',
                         std::nullopt}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& ch : name) {
        // GoogleTest allows no spaces or hyphens in a test name, so "built-in text" becomes
        // "built_in_text". Two cases whose texts differ only in such characters would collide.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(SoundFilesFromState, PathsAreMadeAbsoluteButBuiltInNamesAreKept) {
  LV2_State_Map_Path mapPath{nullptr, nullptr, nullptr};
  mapPath.absolute_path = [](LV2_State_Map_Path_Handle, const char* abstract) {
    // The result has to outlive the temporary string it is built from, so it is a heap copy.
    return strdup((std::string("/project/") + abstract).c_str());
  };
  const std::string file("tone.wav\0", 9), builtIn("::Sa\0", 5);
  // Key 9 belongs to no slot and must be passed over without disturbing the others.
  const StateProperty properties[] = {{1, kPath, file.data(), file.size()},
                                      {4, kPath, builtIn.data(), builtIn.size()},
                                      {9, kPath, file.data(), file.size()}};
  const SoundFileNames names =
      soundFilesFromState(properties, kSlots, kTypes, &mapPath, nullptr, LV2Logger());
  EXPECT_EQ(names[0], "/project/tone.wav");
  // Typed as a path, yet not mapped: the name itself marks a built-in sound, not the stored type.
  EXPECT_EQ(names[3], "::Sa");
  EXPECT_FALSE(names[1] || names[2] || names[4]);
}

TEST(SoundFileForState, BuiltInAndEmptyNamesAreTextsAndFilesArePaths) {
  EXPECT_EQ(soundFileForState("::Sa", kTypes, nullptr, nullptr).type, kString);
  EXPECT_EQ(soundFileForState("", kTypes, nullptr, nullptr).type, kString);
  const SavedSoundFile file = soundFileForState("/a/b.wav", kTypes, nullptr, nullptr);
  EXPECT_EQ(file.type, kPath);
  EXPECT_EQ(file.text, "/a/b.wav");
}

}  // namespace

// A voice keeps names up to kMaxSoundFileName whole: a path that the host's mapPath makes
// longer would load under its full name and be saved cut short, naming another file.
TEST(SoundFilesFromState, APathLongerThanTheLongestNameOnceAbsoluteIsRefused) {
  LV2_State_Map_Path mapPath{nullptr, nullptr, nullptr};
  mapPath.absolute_path = [](LV2_State_Map_Path_Handle, const char* abstract) {
    return strdup((std::string("/project/") + abstract).c_str());
  };
  // "/project/" takes 9 characters, so a name of this length reaches the limit exactly once
  // mapped. One character more is still within the limit as stored and passes it only after
  // mapping, so a check on the stored bytes alone would let it through.
  const size_t room = kMaxSoundFileName - std::string("/project/").size();
  const std::string fits = std::string(room, 'x') + '\0';
  const std::string tooLong = std::string(room + 1, 'x') + '\0';
  const StateProperty properties[] = {{1, kPath, fits.data(), fits.size()},
                                      {2, kPath, tooLong.data(), tooLong.size()}};
  testing::internal::CaptureStderr();
  const SoundFileNames names =
      soundFilesFromState(properties, kSlots, kTypes, &mapPath, nullptr, LV2Logger());
  const std::string log = testing::internal::GetCapturedStderr();
  // Both properties go in one call: refusing the second must not cost the first its file.
  EXPECT_EQ(names[0], "/project/" + std::string(room, 'x'));
  EXPECT_FALSE(names[1]);
  // The message counts strings from 1, like the keys, so "string 2" is names[1].
  EXPECT_NE(log.find("string 2 keeps its sound file"), std::string::npos) << log;
}

// A user's file is saved as a path; given as a text, it is read as one too, or the next save
// and restore would name another file.
TEST(SoundFilesFromState, AUsersFileGivenAsATextIsMadeAbsoluteToo) {
  LV2_State_Map_Path mapPath{nullptr, nullptr, nullptr};
  mapPath.absolute_path = [](LV2_State_Map_Path_Handle, const char* abstract) {
    return strdup((std::string("/project/") + abstract).c_str());
  };
  const std::string file("tone.wav\0", 9), builtIn("::Sa\0", 5);
  const StateProperty properties[] = {{1, kString, file.data(), file.size()},
                                      {2, kString, builtIn.data(), builtIn.size()}};
  const SoundFileNames names =
      soundFilesFromState(properties, kSlots, kTypes, &mapPath, nullptr, LV2Logger());
  // Mapped although its type says text; the built-in name beside it, of the same type, is left
  // alone.
  EXPECT_EQ(names[0], "/project/tone.wav");
  EXPECT_EQ(names[1], "::Sa");
}
