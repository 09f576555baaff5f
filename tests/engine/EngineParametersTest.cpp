// SPDX-License-Identifier: ISC
// The engines' numbered parameters, programs and sound-file state text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "engine/RenderPath.h"
#include "params/SoundFileStateText.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

using namespace std::string_literals;

namespace {

// Records each change the engine reports, with the value read back at that moment, so a test
// sees that the value was set before the editor was told.
struct ReadBackEditor : TampuraEditorReflectChangeListener {
  explicit ReadBackEditor(Kelvaro& e) : engine(e) {}
  void faderChanged(int32_t s) override { log("fader", s, engine.getFader(s)); }
  void generalLevelChanged() override { log("generalLevel", -1, engine.getGeneralLevel()); }
  void onOffChanged(int32_t s) override { log("onOff", s, engine.isOn(s) ? 1.0f : 0.0f); }
  void reservedChanged() override { log("reserved", -1, 0); }
  void noteLengthChanged(int32_t s) override {
    log("noteLength", s, static_cast<float>(engine.getNoteLength(s)));
  }
  void pitchChanged(int32_t s) override {
    log("pitch", s, static_cast<float>(engine.getCents(s)));
  }
  void generalPitchChanged() override {
    log("generalPitch", -1, static_cast<float>(engine.getGeneralCents()));
  }
  void speedChanged() override { log("speed", -1, static_cast<float>(engine.getSpeed())); }
  void fuzzChanged() override { log("fuzz", -1, engine.getFuzz()); }

  void log(const char* what, int32_t s, float value) {
    calls.push_back(std::string(what) + " " + std::to_string(s) + " " + std::to_string(value));
  }
  Kelvaro& engine;
  std::vector<std::string> calls;
};

struct FactorLog : TuningListener {
  void tuningChanged(float factor) override { factors.push_back(factor); }
  std::vector<float> factors;
};

std::string expectCall(const char* what, int32_t s, float value) {
  return std::string(what) + " " + std::to_string(s) + " " + std::to_string(value);
}

}  // namespace

TEST(EngineParameters, ConvertRouteAndReflectEachTampuraParameter) {
  struct Case {
    int32_t index;
    float value;
    float readBack;       // getParameter afterwards
    const char* change;   // what the editor hears, nullptr for nothing
    int32_t voice;
    float shown;          // the value the editor reads back
  } cases[] = {
      {0, 1.95f, 2.0f, nullptr, -1, 0},  // quality: integer rule, no notification
      {0, 7.0f, 0.0f, nullptr, -1, 0},   // any other quality is "Medium"
      {1, 0.7f, 0.7f, "generalLevel", -1, 0.7f},
      {3, 49.95f, 50.0f, "generalPitch", -1, 50.0f},
      {3, 49.89f, 49.0f, "generalPitch", -1, 49.0f},
      {3, -0.95f, -1.0f, "generalPitch", -1, -1.0f},
      {7, 0.6f, 1.0f, "onOff", 2, 1.0f},
      {7, 0.5f, 0.0f, "onOff", 2, 0.0f},
      {11, 0.37f, 0.37f, "fader", 1, 0.37f},
      {15, -5.0f, 0.0f, "noteLength", 0, 0.0f},
      {15, 1000.7f, 1000.0f, "noteLength", 0, 1000.0f},
      {24, 12.95f, 13.0f, "pitch", 1, 13.0f},  // string 2 cents
      {35, 99.99f, 99.0f, "speed", -1, 99.0f},  // speed is truncated only
      {36, 0.3f, 0.3f, "fuzz", -1, 0.3f},
  };
  for (const auto& c : cases) {
    Kelvaro engine(kPluginVersion);
    ReadBackEditor editor(engine);
    engine.setEditorReflectChangeListener(&editor);
    engine.setParameter(c.index, c.value);
    EXPECT_EQ(engine.getParameter(c.index), c.readBack) << c.index << " " << c.value;
    if (c.change == nullptr) {
      EXPECT_TRUE(editor.calls.empty()) << c.index;
    } else {
      ASSERT_EQ(editor.calls.size(), 1u) << c.index;
      EXPECT_EQ(editor.calls[0], expectCall(c.change, c.voice, c.shown)) << c.index;
    }
  }
}

TEST(EngineParameters, LevelsThatAreNotNumbersAreIgnored) {
  Kelvaro engine(kPluginVersion);
  engine.setParameter(1, 0.8f);
  engine.setParameter(10, 0.4f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    engine.setParameter(1, bad);
    engine.setParameter(10, bad);
    EXPECT_EQ(engine.getGeneralLevel(), 0.8f);
    EXPECT_EQ(engine.getFader(0), 0.4f);
  }
}

// A level is held within what the editor's fader reaches: a restored state, a program text or a
// host control holding 1e9 for every level put +120 dB of a full-scale file on the output. A
// denormal level would make every sample of the voice denormal: it is silence.
TEST(EngineParameters, LevelsAreHeldWithinTheFadersRange) {
  constexpr float kTop = Miravel::kMaxLevel;
  EXPECT_EQ(kTop, 2.0f);
  const struct {
    float given, held;
  } cases[] = {
      {0.0f, 0.0f},
      {0.37f, 0.37f},
      {2.0f, 2.0f},
      {2.0000002f, 2.0f},
      {3.5f, 2.0f},
      {1.0e9f, 2.0f},
      {std::numeric_limits<float>::max(), 2.0f},
      {-0.5f, 0.0f},
      {-std::numeric_limits<float>::max(), 0.0f},
      {std::numeric_limits<float>::denorm_min(), 0.0f},
      {-1.0e-39f, 0.0f},
  };
  for (const auto& c : cases) {
    Miravel engine(kPluginVersion);
    engine.setParameter(14, c.given);  // string 5 level
    engine.setParameter(1, c.given);   // general level
    EXPECT_EQ(engine.getFader(4), c.held) << c.given;
    EXPECT_EQ(engine.getGeneralLevel(), c.held) << c.given;
    engine.setFader(2, c.given);
    engine.setGeneralLevel(c.given);
    EXPECT_EQ(engine.getFader(2), c.held) << c.given;
    EXPECT_EQ(engine.getGeneralLevel(), c.held) << c.given;
  }
}

// Found by fuzzing restored states: string 5 of a shruti box at the largest float level, under
// a general level of 2.8e20, put infinity on the output. Such levels now sound exactly as the
// fader's top does.
TEST(EngineParameters, HugeLevelsSoundAsTheFadersTop) {
  fixtures::TempDir dir;
  fixtures::Pcm loud{2, 16, {}};
  for (int i = 0; i < 2 * 4000; ++i) loud.samples.push_back(i % 2 == 0 ? 32767 : -32768);
  const std::string file = dir.file("loud.wav");
  ASSERT_TRUE(fixtures::waveFile(loud).save(file));

  const auto render = [&](float level, float generalLevel) {
    Miravel engine(kPluginVersion);
    engine.changeSampleRate(48000.0);
    RenderPath path;
    path.initialize(engine, 256);
    EXPECT_TRUE(engine.selectFile(4, file));
    engine.setParameter(9, 1.0f);     // string 5 on
    engine.setParameter(14, level);   // string 5 level
    engine.setParameter(1, generalLevel);
    std::vector<float> out;
    std::vector<float> left(256), right(256);
    for (int block = 0; block < 20; ++block) {
      path.renderInstrument(engine, left.data(), right.data(), 256);
      out.insert(out.end(), left.begin(), left.end());
      out.insert(out.end(), right.begin(), right.end());
    }
    return out;
  };
  const std::vector<float> top = render(2.0f, 2.0f);
  float peak = 0.0f;
  for (float v : top) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LE(peak, 4.0f);
  EXPECT_EQ(render(std::numeric_limits<float>::max(), 2.8175145e20f), top);
  EXPECT_EQ(render(1.0e9f, 1.0e9f), top);
}

TEST(EngineParameters, TranspositionResumsEvenWhenUnchanged) {
  Kelvaro engine(kPluginVersion);
  ReadBackEditor editor(engine);
  engine.setEditorReflectChangeListener(&editor);
  FactorLog transposition;
  engine.tuning.transposition.addListener(transposition);

  engine.setParameter(38, 5.0f);  // PR_GT_CENTS
  ASSERT_EQ(transposition.factors.size(), 1u);
  EXPECT_EQ(engine.getParameter(38), 5.0f);
  EXPECT_EQ(engine.voices[0].playback.ratio.get(),
            static_cast<double>(Tuning::factorOf(0, 5.0f, 0)));

  engine.setParameter(38, 5.0f);
  EXPECT_EQ(transposition.factors.size(), 1u);  // no factor for an unchanged part
  EXPECT_EQ(editor.calls.size(), 2u);           // but the editor hears of it both times

  // The general tuning adds to the transposition.
  engine.setParameter(2, -1.0f);
  EXPECT_EQ(engine.voices[4].playback.ratio.get(),
            static_cast<double>(Tuning::factorOf(-1, 5.0f, 0)));
}

TEST(EngineParameters, OutsideTheTablesNothingHappens) {
  Kelvaro engine(kPluginVersion);
  ReadBackEditor editor(engine);
  engine.setEditorReflectChangeListener(&editor);
  EXPECT_EQ(engine.getNumParameters(), 40);
  EXPECT_EQ(engine.getStringFileCount(), 5);
  for (int32_t index : {-1, 40, 1000}) {
    engine.setParameter(index, 1.0f);
    EXPECT_EQ(engine.getParameter(index), 0.0f);
    EXPECT_STREQ(engine.getParameterKey(index), "UNKNOWN");
  }
  EXPECT_TRUE(editor.calls.empty());
  ParameterInfoRecord info{};
  EXPECT_FALSE(Kelvaro::getParameterInfo(40, info));
  EXPECT_FALSE(Miravel::getParameterInfo(33, info));
  ASSERT_TRUE(Kelvaro::getParameterInfo(15, info));
  EXPECT_STREQ(info.name, "First Gap");
  ASSERT_TRUE(Miravel::getParameterInfo(30, info));
  EXPECT_EQ(info.index, 30);
  EXPECT_EQ(engine.getStringFileName(5), "");
  EXPECT_STREQ(engine.getStringFileKey(5), "UNKNOWN");
  EXPECT_EQ(engine.getParameterIndex("PR_GT_TENTHS"), 39);
  EXPECT_EQ(engine.getParameterIndex("pr_gt_tenths"), -1);
  EXPECT_EQ(engine.getStringFileIndex("STRING_FILE_3"), 2);
  EXPECT_EQ(engine.getStringFileIndex("MV_STRING_FILE_3"), -1);
}

TEST(EngineParameters, TampuraProgramsSetEverythingTheyNameAndNoSamplesKeepsTheFiles) {
  Kelvaro engine(kPluginVersion);
  ASSERT_EQ(engine.getProgramCount(), 14);
  EXPECT_STREQ(engine.getProgram(1)->getName(), "Pancham, soft attack");
  engine.applyProgram(1);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(engine.getStringFileName(s), "::Pancham-20040724-SaSoft");
  EXPECT_EQ(engine.getSemitones(0), -5);
  EXPECT_EQ(engine.getCents(0), 2);
  EXPECT_EQ(engine.getTenths(0), -1);
  EXPECT_EQ(engine.getSemitones(4), -12);
  EXPECT_FALSE(engine.isOn(3));
  EXPECT_EQ(engine.getNoteLength(0), 1200);
  EXPECT_EQ(engine.getNoteLength(4), 1500);

  engine.applyProgram(9);  // "Pancham (no samples)"
  EXPECT_STREQ(engine.getProgram(9)->getName(), "Pancham (no samples)");
  for (int s = 0; s < 5; ++s) EXPECT_EQ(engine.getStringFileName(s), "::Pancham-20040724-SaSoft");

  engine.applyProgram(14);  // outside the list: nothing
  engine.applyProgram(-1);
  EXPECT_EQ(engine.getSemitones(0), -5);
}

TEST(EngineParameters, ShrutiTableProgramsAndTransposition) {
  Miravel engine(kPluginVersion);
  EXPECT_EQ(engine.getNumParameters(), 33);
  ASSERT_EQ(engine.getProgramCount(), 8);
  EXPECT_EQ(engine.getParameterIndex("PR_MV_GT_SEMI"), 30);
  EXPECT_EQ(engine.getParameterIndex("PR_GT_SEMI"), -1);
  EXPECT_EQ(engine.getStringFileIndex("STRING_FILE_1"), -1);

  engine.applyProgram(4);  // "Pancham Accordeon G"
  engine.applyProgram(7);  // "Madhyam (no samples)": keeps G, retunes voice 1
  for (int v = 0; v < 3; ++v) EXPECT_EQ(engine.getStringFileName(v), "::Note-Acc-3-G-440");
  EXPECT_EQ(engine.getStringFileName(3), "");
  EXPECT_EQ(engine.getSemitones(0), -7);
  EXPECT_EQ(engine.getCents(0), -2);
  EXPECT_EQ(engine.getTenths(0), 1);

  // An octave of transposition on top of the general tuning, for every voice.
  engine.setParameter(2, 0.0f);
  engine.setParameter(30, 12.0f);
  EXPECT_EQ(engine.voices[1].playback.ratio.get(), 2.0);
  EXPECT_EQ(engine.voices[2].playback.ratio.get(),
            static_cast<double>(2.0f * Tuning::factorOf(-12, 0.0f, 0)));
}

TEST(EngineParameters, SoundFileStateTextOfAnEngine) {
  Kelvaro fresh(kPluginVersion);
  const std::string empty = writeSoundFileStateText(fresh);
  EXPECT_EQ(empty, "STRING_COUNT=5\0STRING_FILE_1=\0STRING_FILE_2=\0STRING_FILE_3=\0"
                   "STRING_FILE_4=\0STRING_FILE_5=\0"s);

  // Count 2: string 2 gets the soft sample, string 5 no sample, the others stay as they were.
  Kelvaro engine(kPluginVersion);
  engine.applyProgram(0);
  const std::string state = "STRING_COUNT=2\0STRING_FILE_2=::Pancham-20040724-SaSoft\0"
                            "STRING_FILE_5=\0"s;
  readSoundFileStateText(engine, state.data(), static_cast<std::ptrdiff_t>(state.size()));
  EXPECT_EQ(engine.getStringFileName(0), "::Pancham-20040724-Sa");
  EXPECT_EQ(engine.getStringFileName(1), "::Pancham-20040724-SaSoft");
  EXPECT_EQ(engine.getStringFileName(4), "");
  const std::string written = writeSoundFileStateText(engine);
  EXPECT_NE(written.find("STRING_FILE_2=::Pancham-20040724-SaSoft\0"s), std::string::npos);
}
