// SPDX-License-Identifier: ISC
// The strip's model, texts and scales without a window: steps held to the ports' ranges, the Sa
// MIDI chose, the preset the ports match, note names in both languages, the scale steps.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorLanguage.h"
#include "lv2/FactoryPresets.h"
#include "lv2/ui/StripModel.h"
#include "lv2/ui/StripTexts.h"
#include "lv2/ui/UiScale.h"
#include "params/LevelDecibels.h"

namespace {

class StripRig {
public:
  // `hostPorts`: symbols the host's port map knows beyond the plug-in's own layout.
  explicit StripRig(std::vector<std::pair<std::string, uint32_t>> hostPorts = {})
      : kind(*findDronePluginKind("urn:ovnr:drones:kelvaro")), host(std::move(hostPorts)) {
    const FactoryPreset& first = factoryPresets(kind.family).front();
    std::vector<float> initial;
    for (const ParameterTableRow& row : parameterTableOf(kind.family).rows()) {
      initial.push_back(decibelValueOfParameter(row, first.values[static_cast<size_t>(row.index)]));
    }
    model = std::make_unique<StripModel>(
        kind,
        [this](const char* symbol) -> std::optional<uint32_t> {
          if (auto own = ownPortIndex(kind, symbol)) return own;
          for (const auto& [name, index] : host) {
            if (name == symbol) return index;
          }
          return std::nullopt;
        },
        initial.data(), [this](uint32_t port, float value) { writes.emplace_back(port, value); },
        [this] { writes.emplace_back(kReleasedMidiSa, 0.0f); });
  }

  // Stands in `writes` where the model told the plug-in that MIDI's Sa is released.
  static constexpr uint32_t kReleasedMidiSa = 0xFFFFFFFFu;

  const DronePluginKind& kind;
  std::vector<std::pair<std::string, uint32_t>> host;
  std::unique_ptr<StripModel> model;
  std::vector<std::pair<uint32_t, float>> writes;
};

TEST(StripModel, StepsLandOnWholeStepsWithinTheRange) {
  const DronePortLayout layout =
      DronePortLayout::of(*findDronePluginKind("urn:ovnr:drones:kelvaro"));
  struct Case {
    StripControl control;
    float from;
    int32_t direction;
    bool fine;
    float to;
  };
  const Case cases[] = {
      {StripControl::A4, 440.04f, 1, false, 441.0f},  // from the nearest whole hertz
      {StripControl::A4, 440.04f, 1, true, 440.1f},
      {StripControl::A4, 466.0f, 1, false, 466.0f},   // the top of the range
      {StripControl::A4, 415.5f, -1, false, 415.0f},  // held at the bottom
      {StripControl::SaNote, 59.0f, 1, false, 59.0f},  // B3 is the highest Sa
      {StripControl::SaNote, 36.0f, 1, false, 37.0f},
      {StripControl::Quality, 0.0f, -1, false, 0.0f},
      {StripControl::TempoSync, 1.0f, 1, false, 0.0f},  // a switch flips
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.control) << " from " << c.from);
    StripRig rig;
    const uint32_t port = c.control == StripControl::A4       ? layout.a4()
                          : c.control == StripControl::SaNote  ? layout.saNote()
                          : c.control == StripControl::Quality ? 0u
                                                               : layout.tempoSync();
    rig.model->portChanged(port, c.from);
    rig.model->step(c.control, c.direction, c.fine);
    ASSERT_EQ(rig.writes.size(), 1u);
    EXPECT_EQ(rig.writes[0].first, port);
    EXPECT_NEAR(rig.writes[0].second, c.to, 1e-4f);
    EXPECT_NEAR(rig.model->value(c.control), c.to, 1e-4f);
  }
}

// The variation field drives the tampura's own pluck variation port, held to 0 ... 100 %.
TEST(StripModel, TheVariationDrivesItsPort) {
  StripRig rig;
  const uint32_t port = DronePortLayout::of(rig.kind).pluckVariation();
  EXPECT_EQ(ownPortIndex(rig.kind, kPluckVariationSymbol), port);
  ASSERT_TRUE(rig.model->has(StripControl::Variation));
  rig.model->portChanged(port, 98.0f);
  rig.model->step(StripControl::Variation, 1, false);
  rig.model->step(StripControl::Variation, -1, true);
  const std::vector<std::pair<uint32_t, float>> expected = {{port, 100.0f}, {port, 99.0f}};
  EXPECT_EQ(rig.writes, expected);
  // The shruti box has none.
  EXPECT_FALSE(ownPortIndex(*findDronePluginKind("urn:ovnr:drones:miravel"), kPluckVariationSymbol));
}

TEST(StripModel, TheSaShownIsMidisUntilTheUserStepsIt) {
  StripRig rig;
  const uint32_t saPort = DronePortLayout::of(rig.kind).saNote();
  rig.model->portChanged(saPort, 48.0f);
  rig.model->midiSaNoteChanged(55);
  EXPECT_EQ(rig.model->value(StripControl::SaNote), 55.0f);
  rig.model->step(StripControl::SaNote, -1, false);
  // The release first: the note stepped to may be the one the port holds.
  const std::vector<std::pair<uint32_t, float>> expected = {{StripRig::kReleasedMidiSa, 0.0f},
                                                            {saPort, 54.0f}};
  EXPECT_EQ(rig.writes, expected);
  // The port rules from then on, as the plug-in takes it.
  rig.model->portChanged(saPort, 50.0f);
  EXPECT_EQ(rig.model->value(StripControl::SaNote), 50.0f);
  rig.model->midiSaNoteChanged(-1);
  EXPECT_EQ(rig.model->value(StripControl::SaNote), 50.0f);
}

// Program 0 and its twin without samples set the same ports: the sound files tell them apart.
TEST(StripModel, ThePresetIsTheProgramTheSettingsMatch) {
  const std::vector<FactoryPreset>& presets = factoryPresets(DroneFamily::Tampura);
  size_t twin = 0;
  while (twin < presets.size() && presets[twin].name != presets[0].name + " (no samples)") ++twin;
  ASSERT_LT(twin, presets.size());
  ASSERT_TRUE(presets[0].files[0].has_value());

  StripRig rig;
  EXPECT_EQ(rig.model->currentPreset(), std::optional<size_t>(0));  // before any file is told
  rig.model->soundFileChanged(0, *presets[0].files[0]);
  EXPECT_EQ(rig.model->currentPreset(), std::optional<size_t>(0));
  rig.model->soundFileChanged(0, "/home/me/sa.wav");
  EXPECT_EQ(rig.model->currentPreset(), std::optional<size_t>(twin));
  rig.model->midiProgramChanged(2);
  EXPECT_EQ(rig.model->currentPreset(), std::optional<size_t>(2));
  rig.model->midiProgramChanged(static_cast<int32_t>(presets.size()));  // no such program
  EXPECT_EQ(rig.model->currentPreset(), std::optional<size_t>(twin));
  rig.model->portChanged(DronePortLayout::of(rig.kind).a4(), 442.0f);
  EXPECT_EQ(rig.model->currentPreset(), std::nullopt);
}

TEST(StripTexts, NoteNamesInBothLanguages) {
  const std::pair<int32_t, const char*> english[] = {{36, "C2"}, {49, "C#3"}, {59, "B3"}};
  for (const auto& [note, name] : english) EXPECT_EQ(saNoteText(note, kEnglish), name);
  // French octaves start one lower: middle C is Do3.
  const std::pair<int32_t, const char*> french[] = {
      {36, "Do1"}, {48, "Do2"}, {50, "R\x8E" "2"}, {51, "R\x8E#2"}, {59, "Si2"}, {60, "Do3"}};
  for (const auto& [note, name] : french) EXPECT_EQ(saNoteText(note, kFrench), name);
  EXPECT_EQ(saNoteText(48, kGerman), "C3");
  EXPECT_STREQ(stripTexts(kFrench).qualities[2], "Haute");
}

TEST(UiScale, FactorsAndDpiGoToTheNearestStep) {
  const std::pair<double, double> cases[] = {
      {NAN, 1.0}, {0.5, 1.0}, {1.0, 1.0}, {1.24, 1.0}, {1.25, 1.5}, {1.5, 1.5}, {1.75, 2.0},
      {2.0, 2.0}, {2.6, 3.0}, {4.0, 4.0}, {9.0, 4.0}};
  for (const auto& [factor, step] : cases) {
    EXPECT_EQ(UiScale::nearest(factor).factor(), step) << factor;
  }
  EXPECT_EQ(UiScale::ofDpi(96).factor(), 1.0);
  EXPECT_EQ(UiScale::ofDpi(144).factor(), 1.5);
  EXPECT_EQ(UiScale::ofDpi(192).factor(), 2.0);
  // 1.5x draws at 2x and rounds odd sizes up.
  const UiScale half = UiScale::nearest(1.5);
  EXPECT_EQ(half.drawingScale(), 2);
  EXPECT_EQ(half.toScreen(337), 506);
  EXPECT_EQ(half.toPanel(505), 336);
}

// The user's steps stop at 2x unless the host chose more.
TEST(UiScale, FittingTakesTheLargestStepThatFits) {
  struct Case {
    CCoord width, height;
    double host, fit;
  };
  const Case cases[] = {{100, 100, 1.0, 1.0}, {99, 500, 1.0, 1.0},  {150, 150, 1.0, 1.5},
                        {199, 300, 1.0, 1.5}, {400, 400, 1.0, 2.0}, {400, 400, 4.0, 4.0},
                        {300, 300, 4.0, 3.0}, {300, 300, 2.0, 2.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(UiScale::fitting(100, 100, c.width, c.height, UiScale::nearest(c.host)).factor(),
              c.fit)
        << c.width << " x " << c.height << " host " << c.host;
  }
}

}  // namespace
