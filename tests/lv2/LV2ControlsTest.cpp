// SPDX-License-Identifier: ISC
// What a musician meets first: a new instance sounds, presets set everything, levels read in
// decibels, and MIDI moves Sa and selects presets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lv2/DronesUris.h"
#include "tests/lv2/LV2TestHost.h"
#include "tests/support/SungPhrase.h"
#include "tests/support/TempDir.h"

namespace {

using lv2test::Instance;

const char* const kUris[] = {"urn:ovnr:drones:kelvaro", "urn:ovnr:drones:kelvaro-effect",
                             "urn:ovnr:drones:miravel", "urn:ovnr:drones:miravel-effect"};

std::vector<float> render(Instance& instance, uint32_t frames) {
  std::vector<float> left, right;
  instance.render(frames, {256}, left, right);
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

double rms(const std::vector<float>& x, size_t from = 0) {
  double sum = 0.0;
  for (size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
  return x.size() > from ? std::sqrt(sum / static_cast<double>(x.size() - from)) : 0.0;
}

// The fundamental of a steady stretch of a signal at 48 kHz, from the strongest normalised
// autocorrelation between 100 and 400 Hz, refined between lags.
double pitchHz(const std::vector<float>& x, size_t from, size_t length) {
  const double rate = 48000.0;
  const auto lagOf = [&](double hz) { return static_cast<size_t>(rate / hz); };
  std::vector<double> r(lagOf(100.0) + 2, 0.0);
  for (size_t lag = lagOf(400.0) - 1; lag < r.size(); ++lag) {
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (size_t i = from; i < from + length; ++i) {
      xy += static_cast<double>(x[i]) * x[i + lag];
      xx += static_cast<double>(x[i]) * x[i];
      yy += static_cast<double>(x[i + lag]) * x[i + lag];
    }
    r[lag] = xy / std::sqrt(xx * yy + 1e-30);
  }
  size_t best = lagOf(400.0);
  for (size_t lag = best; lag <= lagOf(100.0); ++lag) {
    if (r[lag] > r[best]) best = lag;
  }
  const double a = r[best - 1], b = r[best], c = r[best + 1];
  const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
  return rate / (static_cast<double>(best) + shift);
}

// Only the voice at Sa (the second, 0 semitones in the first programs) sounding.
// String 2 alone; a tampura plays the same take in tune at every pluck, so its pitch is the
// note's exactly.
void onlySa(Instance& instance, const std::string& prefix) {
  for (int v = 1; v <= 5; ++v) {
    instance.setControl(prefix + std::to_string(v) + "_ON", v == 2 ? 1.0f : 0.0f);
  }
  if (prefix == "PR_S_") instance.setControl("pluck_variation", 0.0f);
}

TEST(LV2NewInstance, SoundsAtOnceAsProgram0DoesAndItsDefaultsAreThatProgram) {
  for (const char* uri : kUris) {
    SCOPED_TRACE(uri);
    Instance fresh(uri);  // the test host gives every control port its lv2:default
    EXPECT_GT(rms(render(fresh, 2 * 48000)), 1e-3);
    Instance preset(uri);
    preset.applyPreset(0);
    EXPECT_EQ(preset.controls, fresh.controls);
  }
}

TEST(LV2Presets, EachSetsEveryControlSoNothingOfThePreviousOneStays) {
  for (const char* uri : {"urn:ovnr:drones:kelvaro", "urn:ovnr:drones:miravel"}) {
    SCOPED_TRACE(uri);
    const bool tampura = std::string(uri).ends_with("kelvaro");
    Instance changed(uri), fresh(uri);
    const char* prefix = tampura ? "PR_" : "PR_MV_";
    changed.applyPreset(3);
    for (const std::string key : {"G_SEMI", "G_CENTS", "GT_SEMI", "S_2_SEMI", "S_3_FADER"}) {
      changed.setControl(prefix + key, 3.0f);
    }
    changed.setControl("sa_note", 40.0f);
    changed.setControl("a4_reference", 450.0f);
    changed.setControl("string_2_swara", 20.0f);  // Pa: the preset puts the numbers back
    if (tampura) changed.setControl("PR_G_SPEED", 300.0f);
    changed.run(256);
    changed.applyPreset(0);
    fresh.applyPreset(0);
    // Past the previous preset's sound, the two play the same drone.
    changed.run(256);
    fresh.run(256);
    for (uint32_t i = 0; i < changed.controls.size(); ++i) {
      EXPECT_EQ(changed.controls[i], fresh.controls[i]) << "port " << i;
    }
  }
}

TEST(LV2Swaras, AStringsSwaraPortPlaysItsNoteInTheIntonationAsItsNumbersWould) {
  struct Case {
    float swara;       // 1 ... 12 mandra, 13 ... 24 madhya, 25 ... 36 taar
    float intonation;  // equal, just, pythagorean, shruti
    float semitones, cents, tenths;
  };
  const Case cases[] = {
      {20, 1, 7, 2, 0},       // Pa, just: 702.0 cents
      {24, 2, 11, 9, 8},      // Ni, Pythagorean: 1109.8
      {24, 3, 11, -11, -7},   // Ni, its just shruti: 1088.3
      {6, 0, -7, 0, 0},       // Ma,mandra, equal
      {35, 1, 22, 17, 6},     // komal Ni,taar, just: 2217.6
      {99, 1, 23, -11, -7},   // beyond the range: the last, Ni,taar (2288.3)
      {NAN, NAN, -5, 2, -1},  // not a number: by numbers, program 0's
  };
  for (const char* uri : {"urn:ovnr:drones:miravel", "urn:ovnr:drones:kelvaro-effect"}) {
    const std::string prefix = std::string(uri).find("miravel") != std::string::npos
                                   ? "PR_MV_S_1_"
                                   : "PR_S_1_";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(uri) + " swara " + std::to_string(c.swara));
      Instance bySwara(uri), byNumbers(uri);
      // The tampura's plucks play alike in both (a shruti box has no such port).
      for (Instance* instance : {&bySwara, &byNumbers}) {
        instance->setControl("pluck_variation", 0.0f);
      }
      bySwara.setControl("string_1_swara", c.swara);
      bySwara.setControl("intonation", c.intonation);
      byNumbers.setControl(prefix + "SEMI", c.semitones);
      byNumbers.setControl(prefix + "CENT", c.cents);
      byNumbers.setControl(prefix + "TENTH", c.tenths);
      EXPECT_EQ(render(bySwara, 4800), render(byNumbers, 4800));
    }
  }
  // Back to 0: the string plays its pitch ports again, those of program 0 (-5, 2, -1), as one
  // whose ports went to Pa and back does.
  Instance moved("urn:ovnr:drones:miravel"), retuned("urn:ovnr:drones:miravel");
  moved.setControl("string_1_swara", 20.0f);  // Pa, equal
  retuned.setControl("PR_MV_S_1_SEMI", 7.0f);
  retuned.setControl("PR_MV_S_1_CENT", 0.0f);
  retuned.setControl("PR_MV_S_1_TENTH", 0.0f);
  moved.run(256);
  retuned.run(256);
  moved.setControl("string_1_swara", 0.0f);
  retuned.setControl("PR_MV_S_1_SEMI", -5.0f);
  retuned.setControl("PR_MV_S_1_CENT", 2.0f);
  retuned.setControl("PR_MV_S_1_TENTH", -1.0f);
  EXPECT_EQ(render(moved, 4800), render(retuned, 4800));
}

TEST(LV2FindSa, AnEffectListensWhileTheTriggerIsOnThenTunesSaAndKeepsItInTheState) {
  // 15 s of a voice on Sa = C#3 + 12 cents (Sa, Pa, Ga, Sa, mandra Pa, Sa, with vibrato).
  const double sa = 440.0 * std::pow(2.0, (49.12 - 69.0) / 12.0);
  const std::vector<float> voice =
      fixtures::sungPhrase(sa, {{0, 4}, {702, 2}, {386, 1.5}, {0, 3}, {-498, 1.5}, {0, 3}});
  Instance effect("urn:ovnr:drones:miravel-effect");
  onlySa(effect, "PR_MV_S_");
  effect.setControl("find_sa", 1.0f);
  std::vector<float> left, right;
  effect.render(static_cast<uint32_t>(voice.size()), {256}, left, right, &voice, &voice);
  effect.run(256);  // the worker's answer, told on the notify port
  EXPECT_EQ(effect.notifications()[drones_uris::kFoundSa], "Sa = C#3 +12 cents");
  const double tuned = pitchHz(render(effect, 48000), 12000, 9600);
  EXPECT_NEAR(1200.0 * std::log2(tuned / sa), 0.0, 5.0) << tuned;

  // Kept in the state: a new instance restored from it plays on the Sa heard.
  const fixtures::TempDir folder;
  LilvState* state = effect.saveState(folder.path.string());
  ASSERT_NE(state, nullptr);
  Instance restored("urn:ovnr:drones:miravel-effect");
  onlySa(restored, "PR_MV_S_");
  restored.restoreState(state);
  lilv_state_free(state);
  restored.run(256);
  EXPECT_EQ(restored.notifications()[drones_uris::kFoundSa], "Sa = C#3 +12 cents");
  // (Within the cents the bellows pulls a reed by, as the first check.)
  const double reopened = pitchHz(render(restored, 48000), 12000, 9600);
  EXPECT_NEAR(1200.0 * std::log2(reopened / sa), 0.0, 5.0) << reopened;

  // Silence has no Sa: said so, and Sa stays where the ports put it.
  Instance quiet("urn:ovnr:drones:miravel-effect");
  quiet.setControl("find_sa", 1.0f);
  quiet.run(256);
  quiet.setControl("find_sa", 0.0f);  // off early: what was heard goes to the finder
  quiet.run(256);
  quiet.run(256);
  EXPECT_EQ(quiet.notifications()[drones_uris::kFoundSa], "no clear Sa");
}

TEST(LV2Levels, PortsReadDecibelsWithAFloorOfSilence) {
  struct Case {
    float decibels;
    double gain;  // against 0 dB
  };
  const Case cases[] = {{0.0f, 1.0}, {-6.0f, 0.5}, {6.0f, 2.0}, {-90.0f, 0.0}, {-200.0f, 0.0}};
  Instance unity("urn:ovnr:drones:miravel");
  unity.setControl("PR_MV_G_FADER", 0.0f);
  const double reference = rms(render(unity, 48000), 4800);
  ASSERT_GT(reference, 1e-3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decibels);
    Instance instance("urn:ovnr:drones:miravel");
    instance.setControl("PR_MV_G_FADER", c.decibels);
    const double level = rms(render(instance, 48000), 4800);
    EXPECT_NEAR(level / reference, c.gain, 0.01);
  }
}

// A host that hands a control port a value beyond its lv2:minimum or lv2:maximum plays as if
// it had handed the limit, as hosts that keep to the declaration do.
TEST(LV2Ports, ValuesBeyondTheDeclaredRangeAreHeldToIt) {
  struct Case {
    const char* uri;
    const char* symbol;
    float beyond;
    float limit;
  };
  const Case cases[] = {
      {"urn:ovnr:drones:miravel", "PR_MV_G_CENTS", -1e6f, -50.0f},  // once silenced the reeds
      {"urn:ovnr:drones:miravel-effect", "PR_MV_S_2_SEMI", 1e9f, 24.0f},
      {"urn:ovnr:drones:kelvaro", "PR_G_SEMI", 2147483648.0f, 24.0f},
      {"urn:ovnr:drones:kelvaro", "sa_note", 100.0f, 59.0f},
      {"urn:ovnr:drones:miravel", "sa_note", -1e6f, 36.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uri) + " " + c.symbol + " = " + std::to_string(c.beyond));
    Instance beyond(c.uri), limit(c.uri);
    for (Instance* instance : {&beyond, &limit}) {
      // Sa at B3: the general semitones then carry an offset of their own. The tampura's
      // plucks play alike in both (a shruti box has no such port).
      instance->setControl("sa_note", 59.0f);
      instance->setControl("pluck_variation", 0.0f);
    }
    beyond.setControl(c.symbol, c.beyond);
    limit.setControl(c.symbol, c.limit);
    const std::vector<float> out = render(beyond, 24000);
    EXPECT_GT(rms(out, 4800), 1e-3);
    EXPECT_TRUE(out == render(limit, 24000));
  }
}

TEST(LV2Midi, ANoteOnMovesSaToTheNotesPitch) {
  struct Case {
    const char* uri;
    const char* prefix;
    uint8_t note;
    double hz;
  };
  const Case cases[] = {
      {"urn:ovnr:drones:miravel", "PR_MV_S_", 55, 196.00},  // G3 from the E3 reeds
      {"urn:ovnr:drones:miravel", "PR_MV_S_", 49, 138.59},  // C#3
      {"urn:ovnr:drones:miravel", "PR_MV_S_", 73, 138.59},  // C#5, folded into the Sa range
      {"urn:ovnr:drones:kelvaro", "PR_S_", 50, 146.83},     // D3 from the C3 string
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.uri) + " note " + std::to_string(c.note));
    Instance instance(c.uri);
    onlySa(instance, c.prefix);
    instance.sendMidi({0x90, c.note, 100});
    const std::vector<float> out = render(instance, 48000);
    EXPECT_NEAR(pitchHz(out, 12000, 9600), c.hz, 0.003 * c.hz);
  }
}

TEST(LV2Midi, TheSaNoteAndA4PortsTuneAsANoteDoes) {
  Instance byPort("urn:ovnr:drones:miravel"), byNote("urn:ovnr:drones:miravel");
  onlySa(byPort, "PR_MV_S_");
  onlySa(byNote, "PR_MV_S_");
  byPort.setControl("sa_note", 57.0f);  // A3
  byPort.setControl("a4_reference", 442.0f);
  const double hz = pitchHz(render(byPort, 48000), 12000, 9600);
  EXPECT_NEAR(hz / 221.0, 1.0, 0.002);
  // A note-on then a change of the port: the port wins again.
  byNote.sendMidi({0x90, 50, 1});
  byNote.run(256);
  byNote.setControl("sa_note", 55.0f);
  EXPECT_NEAR(pitchHz(render(byNote, 48000), 12000, 9600) / 196.0, 1.0, 0.003);
}

TEST(LV2Midi, AProgramChangeSelectsThatFactoryPreset) {
  Instance byMidi("urn:ovnr:drones:miravel"), byPreset("urn:ovnr:drones:miravel");
  byMidi.sendMidi({0xC0, 4});  // "Pancham Accordeon G"
  byMidi.run(256);
  byMidi.run(256);
  byPreset.applyPreset(4);
  byPreset.run(256);
  byPreset.run(256);
  const std::vector<float> a = render(byMidi, 48000);
  const std::vector<float> b = render(byPreset, 48000);
  EXPECT_NEAR(pitchHz(a, 12000, 9600), pitchHz(b, 12000, 9600), 0.5);
  EXPECT_NEAR(rms(a, 4800), rms(b, 4800), 0.05 * rms(b, 4800));
  // A number beyond the presets changes nothing.
  Instance beyond("urn:ovnr:drones:miravel"), untouched("urn:ovnr:drones:miravel");
  beyond.sendMidi({0xC0, 99});
  EXPECT_EQ(render(beyond, 4800), render(untouched, 4800));
}

}  // namespace
