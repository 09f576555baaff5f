// The sound-file text of a component's state: read, changed string by string, put back.
#include <gtest/gtest.h>

#include <string>

#include "HostFailure.h"
#include "SoundFileState.h"
#include "cf/Data.h"
#include "cf/Dictionary.h"

using dronehost::HostFailure;
using dronehost::SoundFileState;

namespace {

// Builds a state with the text as raw data beside a second entry, "name", which stands for
// everything an edit must leave alone. The size is passed along because the text contains zero
// bytes.
cf::Value stateWith(const std::string& text) {
  const cf::Dictionary base({{*cf::String::fromASCII("name"),
                              cf::Value(*cf::String::fromASCII("Untitled"))}});
  return cf::Value(base.with(*cf::String::fromASCII(SoundFileState::kKey),
                             cf::Value(cf::Data(text.data(), text.size()))));
}

std::string textOf(const cf::Value& state) {
  const cf::Data* data = state.dictionary()->data(SoundFileState::kKey);
  return std::string(reinterpret_cast<const char*>(data->bytes()), data->size());
}

}  // namespace

TEST(SoundFileState, ChangesOneStringAndKeepsTheRestOfTheState) {
  using namespace std::string_literals;
  // The s suffix keeps the whole length; as a plain C string the text would end after
  // "STRING_COUNT=3".
  SoundFileState files(stateWith("STRING_COUNT=3\0S1=a.wav\0S2=\0S3=::Sa\0"s));
  ASSERT_EQ(files.slotCount(), 3);
  EXPECT_EQ(files.file(1), "a.wav");
  EXPECT_EQ(files.file(2), "");
  EXPECT_EQ(files.file(4), "");  // outside the count
  files.setFile(2, "/b.wav");
  // Slots count from 1, so this write is dropped without an error.
  files.setFile(0, "ignored");
  const cf::Value state = files.state();
  EXPECT_EQ(textOf(state), "STRING_COUNT=3\0S1=a.wav\0S2=/b.wav\0S3=::Sa\0"s);
  EXPECT_NE(state.dictionary()->string("name"), nullptr);
  EXPECT_EQ(SoundFileState(state).file(2), "/b.wav");
}

TEST(SoundFileState, StatesWithoutTheTextAreRefused) {
  using namespace std::string_literals;
  // In turn: no text entry, an empty text, no count, an entry without an equals sign, and a value
  // that is no dictionary.
  for (const cf::Value& state :
       {cf::Value(cf::Dictionary()), stateWith(""), stateWith("S1=a.wav\0"s),
        stateWith("STRING_COUNT=1\0no equals sign\0"s), cf::Value(cf::Data())}) {
    // The braces matter: with parentheses the statement would declare a variable named state.
    EXPECT_THROW(SoundFileState{state}, HostFailure);
  }
}
