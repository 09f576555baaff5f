// SPDX-License-Identifier: ISC
// What MIDI chooses in an instrument: read on the channel it listens to, program changes within
// the selected bank, kept in the saved state, restored, and told on the notify port.
#include <gtest/gtest.h>

#include <lilv/lilv.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lv2/DronesUris.h"
#include "lv2/MidiChoices.h"
#include "tests/lv2/LV2TestHost.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using lv2test::Instance;
using Kind = MidiMessages::Choice::Kind;

const std::string kSaKey = "urn:ovnr:drones:state:midiSaNote";
const std::string kProgramKey = "urn:ovnr:drones:state:midiProgram";

// Saved in `dir` and restored into a fresh instance of the same plug-in, which has run once.
void saveAndRestore(Instance& from, Instance& into, const std::string& dir) {
  LilvState* state = from.saveState(dir);
  ASSERT_NE(state, nullptr);
  into.restoreState(state);
  lilv_state_free(state);
  into.run(256);
}

// The frequency of a tone, from its rising zero crossings.
double frequencyOf(const std::vector<float>& x, double rate) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t k = 1; k < x.size(); ++k) {
    if (x[k - 1] < 0.0f && x[k] >= 0.0f) {
      const double at = static_cast<double>(k - 1) + x[k - 1] / static_cast<double>(x[k - 1] - x[k]);
      if (first < 0.0) first = at;
      last = at;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// A second of a 220 Hz tone, 16-bit mono at 48 kHz.
std::string writeTone(const fixtures::TempDir& dir) {
  fixtures::Pcm pcm;
  for (int i = 0; i < 48000; ++i) {
    pcm.samples.push_back(static_cast<int32_t>(12000.0 * std::sin(2.0 * M_PI * 220.0 * i / 48000.0)));
  }
  const std::string path = dir.file("tone.wav");
  fixtures::waveFile(pcm, 48000).save(path);
  return path;
}

// The shruti box with the tone on its first voice alone.
void toneAlone(Instance& instance, const std::string& tone) {
  instance.applyPreset(0);
  for (int v = 2; v <= 5; ++v) instance.setControl("PR_MV_S_" + std::to_string(v) + "_ON", 0.0f);
  instance.sendSoundFile("MV_STRING_FILE_1", tone, instance.map(LV2_ATOM__Path));
  instance.run(256);
  instance.run(256);
}

double frequencyAfterSettling(Instance& instance) {
  std::vector<float> left, right;
  instance.render(48000, {256}, left, right);
  left.erase(left.begin(), left.begin() + 4800);
  return frequencyOf(left, 48000.0);
}

}  // namespace

TEST(MidiMessages, NotesAndProgramsOnTheChosenChannelWithinTheSelectedBank) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> messages;
    int32_t channelSetting;
    Kind kind;
    int32_t value;
  };
  const Case cases[] = {
      {"a note-on on any channel", {{0x95, 50, 100}}, 0, Kind::Note, 50},
      {"a note-on of velocity 0 is a note-off", {{0x90, 50, 0}}, 0, Kind::None, -1},
      {"a program on the chosen channel", {{0xC2, 4}}, 3, Kind::Program, 4},
      {"a program on another channel", {{0xC1, 4}}, 3, Kind::None, -1},
      {"a note on another channel", {{0x90, 50, 90}}, 16, Kind::None, -1},
      {"bank 1 by its high byte", {{0xB0, 0, 1}, {0xC0, 3}}, 0, Kind::Program, 128 * 128 + 3},
      {"bank 1 by its low byte", {{0xB0, 32, 1}, {0xC0, 3}}, 1, Kind::Program, 128 + 3},
      {"bank 0 again", {{0xB0, 32, 1}, {0xB0, 32, 0}, {0xC0, 3}}, 0, Kind::Program, 3},
      {"a bank select on another channel", {{0xB1, 32, 1}, {0xC0, 3}}, 0, Kind::Program, 3},
      {"a program change cut short", {{0xC0}}, 0, Kind::None, -1},
      {"a system message", {{0xF0, 1, 2, 0xF7}}, 0, Kind::None, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiMessages midi;
    MidiMessages::Choice choice;
    for (const auto& m : c.messages) {
      choice = midi.take(m.data(), static_cast<uint32_t>(m.size()), c.channelSetting);
    }
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.value, c.value);
  }
}

// Sa moved by a note-on is told, saved, and sounds again at the pitch the note gave once the
// project is reopened; moving the Sa port afterwards gives Sa back to the port.
TEST(MidiState, ASaFromANoteIsKeptRestoredAndHeard) {
  fixtures::TempDir dir;
  const std::string tone = writeTone(dir);
  Instance plain("urn:ovnr:drones:miravel"), played("urn:ovnr:drones:miravel");
  toneAlone(plain, tone);
  toneAlone(played, tone);
  const auto sa = static_cast<uint8_t>(played.control("sa_note"));
  played.sendMidi({0x90, static_cast<uint8_t>(sa + 2), 100});
  played.run(256);
  EXPECT_EQ(played.notifications()[kSaKey], std::to_string(sa + 2));
  EXPECT_EQ(played.notifications()[kProgramKey], "-1");

  Instance reopened("urn:ovnr:drones:miravel");
  saveAndRestore(played, reopened, (dir.path / "project").string());
  EXPECT_EQ(reopened.notifications()[kSaKey], std::to_string(sa + 2));
  EXPECT_EQ(reopened.control("sa_note"), sa);  // the host's control keeps its value
  const double base = frequencyAfterSettling(plain);
  EXPECT_NEAR(frequencyAfterSettling(reopened) / base, std::pow(2.0, 2.0 / 12.0), 1e-3);

  reopened.setControl("sa_note", static_cast<float>(sa - 1));
  reopened.run(256);
  EXPECT_EQ(reopened.notifications()[kSaKey], "-1");
  reopened.sendGet();
  reopened.run(256);
  EXPECT_EQ(reopened.notifications()[kSaKey], "-1");
  EXPECT_NEAR(frequencyAfterSettling(reopened) / base, std::pow(2.0, -1.0 / 12.0), 1e-3);

  // The window takes Sa back to a note the port holds already: the port alone cannot say so.
  reopened.sendMidi({0x90, static_cast<uint8_t>(sa + 4), 100});
  reopened.run(256);
  EXPECT_EQ(reopened.notifications()[kSaKey], std::to_string(sa + 4));
  reopened.sendIntegerSet(drones_uris::kMidiSaNote, -1);
  reopened.run(256);
  EXPECT_EQ(reopened.notifications()[kSaKey], "-1");
  EXPECT_NEAR(frequencyAfterSettling(reopened) / base, std::pow(2.0, -1.0 / 12.0), 1e-3);
}

// A program chosen by MIDI, with a control the user moved after it, comes back as the host's
// own preset with that control moved does.
TEST(MidiState, AProgramFromMidiIsKeptWithTheControlsMovedAfterIt) {
  fixtures::TempDir dir;
  Instance played("urn:ovnr:drones:kelvaro");
  played.setControl("midi_channel", 3.0f);
  played.sendMidi({0xC0, 2});  // channel 1: not heard
  played.sendMidi({0xB2, 0, 1});
  played.sendMidi({0xC2, 2});  // bank 1 has no programs
  played.run(256);
  EXPECT_EQ(played.notifications()[kProgramKey], "-1");
  played.sendMidi({0xB2, 0, 0});
  played.sendMidi({0xC2, 2});
  played.run(256);
  EXPECT_EQ(played.notifications()[kProgramKey], "2");
  played.run(256);  // the program's sound files are installed
  played.setControl("PR_S_1_FADER", -6.0f);
  played.run(256);

  // The reopened one (which takes the port from the state) and the preset pluck alike.
  played.setControl("pluck_variation", 0.0f);
  Instance reopened("urn:ovnr:drones:kelvaro"), preset("urn:ovnr:drones:kelvaro");
  saveAndRestore(played, reopened, (dir.path / "project").string());
  EXPECT_EQ(reopened.notifications()[kProgramKey], "2");
  preset.applyPreset(2);
  preset.setControl("PR_S_1_FADER", -6.0f);
  preset.setControl("pluck_variation", 0.0f);
  preset.run(256);
  std::vector<float> a, b, ignored;
  reopened.render(2 * 48000, {256}, a, ignored);
  preset.render(2 * 48000, {256}, b, ignored);
  EXPECT_EQ(a, b);

  // A host preset chosen afterwards: the ports rule, and nothing is chosen by MIDI.
  reopened.applyPreset(0);
  reopened.run(256);
  EXPECT_EQ(reopened.notifications()[kProgramKey], "-1");
  EXPECT_EQ(reopened.notifications()[kSaKey], "-1");
}
