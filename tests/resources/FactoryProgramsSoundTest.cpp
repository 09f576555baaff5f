// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "plugin/BundleResourceLocator.h"
#include "plugin/OwnBundle.h"
#include "PluginVersion.h"
#include "engine/ProcessRandom.h"
#include "engine/RenderPath.h"
#include "platform/corefoundation/cf/Bundle.h"

namespace {

// The build's bundle, opened as a host opens a plug-in bundle, before anything asks for a
// built-in sample: the loader finds its own bundle once per process, by its identifier.
class BuildBundleEnvironment : public ::testing::Environment {
public:
  void SetUp() override { ASSERT_NE(cf::Bundle::open(DRONES_BUNDLE_DIR), nullptr); }
};

[[maybe_unused]] ::testing::Environment* const gBundle =
    ::testing::AddGlobalTestEnvironment(new BuildBundleEnvironment);

struct Rendered {
  double levelDb[2] = {-300.0, -300.0};  // RMS per channel
  double peakDb = -300.0;                // of both channels
  long nonFinite = 0;
  long silentBlocks = 0;
};

// Applies a factory program and renders `seconds` of the drone in host-sized blocks.
template <class Engine>
Rendered renderProgram(Engine& engine, int32_t program, double seconds) {
  engine.setResourceLocator(&bundleResourceLocator());
  engine.changeSampleRate(44100.0);
  engine.applyProgram(program);
  RenderPath path;
  constexpr uint32_t kBlock = 512;
  path.initialize(engine, kBlock);
  std::vector<float> left(kBlock), right(kBlock);
  double energy[2] = {0.0, 0.0};
  long frames = 0;
  Rendered r;
  double peak = 0.0;
  for (; frames < static_cast<long>(seconds * 44100.0); frames += kBlock) {
    if (path.renderInstrument(engine, left.data(), right.data(), kBlock)) ++r.silentBlocks;
    for (uint32_t i = 0; i < kBlock; ++i) {
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) ++r.nonFinite;
      energy[0] += double(left[i]) * left[i];
      energy[1] += double(right[i]) * right[i];
      peak = std::max({peak, double(std::abs(left[i])), double(std::abs(right[i]))});
    }
  }
  for (int c = 0; c < 2; ++c)
    r.levelDb[c] = 10.0 * std::log10(energy[c] / static_cast<double>(frames) + 1e-30);
  r.peakDb = 20.0 * std::log10(peak + 1e-30);
  return r;
}

double meanLevelDb(const Rendered& r) {
  return 10.0 * std::log10(0.5 * (std::pow(10.0, r.levelDb[0] / 10.0) +
                                   std::pow(10.0, r.levelDb[1] / 10.0)));
}

// Every factory program of an engine at its own levels, long enough for every string to sound
// several times: none may come closer to full scale than -1 dB.
template <class Engine>
void expectNoProgramPeaksOver(const char* what, double limitDb) {
  Engine probe(kPluginVersion);
  for (int32_t p = 0; p < probe.getProgramCount(); ++p) {
    ProcessRandom::seed(1);
    Engine engine(kPluginVersion);
    const Rendered r = renderProgram(engine, p, 16.0);
    std::printf("%s program %2d: peak %6.1f dBFS, %.1f dBFS RMS\n", what, p, r.peakDb,
                meanLevelDb(r));
    EXPECT_LE(r.peakDb, limitDb) << what << " program " << p;
  }
}

// A drone: every block sounds, nothing is out of range, and both channels are well above silence.
void expectDrone(const char* what, const Rendered& r, double quietestDb) {
  std::printf("%s program 0: %.1f / %.1f dBFS RMS, %ld silent blocks\n", what, r.levelDb[0],
              r.levelDb[1], r.silentBlocks);
  EXPECT_EQ(r.nonFinite, 0);
  EXPECT_EQ(r.silentBlocks, 0);
  for (double db : r.levelDb) EXPECT_GT(db, quietestDb);
}

}  // namespace

TEST(FactoryPrograms, BuiltInNamesResolveInTheBuildsBundle) {
  EXPECT_EQ(ownBundle().identifier(), ownBundleIdentifier());
  Kelvaro tampura(kPluginVersion);
  tampura.setResourceLocator(&bundleResourceLocator());
  EXPECT_TRUE(tampura.selectFile(0, "::Pancham-20040724-Sa"));
  EXPECT_TRUE(tampura.selectFile(1, "::Pancham-20040724-SaSoft"));
  Miravel shruti(kPluginVersion);
  shruti.setResourceLocator(&bundleResourceLocator());
  for (const char* name : {"::Note-Acc-3-E-440", "::Note-Acc-3-F-440", "::Note-Acc-3-G-440"}) {
    EXPECT_TRUE(shruti.selectFile(0, name)) << name;
  }
}

TEST(FactoryPrograms, TampuraProgramZeroPlaysADrone) {
  Kelvaro engine(kPluginVersion);
  // Long enough for every switched-on string to be plucked at least once.
  expectDrone("tampura", renderProgram(engine, 0, 6.0), -40.0);
}

TEST(FactoryPrograms, ShrutiProgramZeroPlaysADrone) {
  Miravel engine(kPluginVersion);
  expectDrone("shruti", renderProgram(engine, 0, 3.0), -30.0);
}

TEST(FactoryPrograms, BothEnginesFirstProgramsPlayEquallyLoudAndNoneNearFullScale) {
  // Program 0 of each, as a musician switching from one to the other hears it: over the same
  // 16 s, the tampura's cycle of plucks included.
  ProcessRandom::seed(1);
  Kelvaro tampura(kPluginVersion);
  const double tampuraDb = meanLevelDb(renderProgram(tampura, 0, 16.0));
  ProcessRandom::seed(1);
  Miravel shruti(kPluginVersion);
  const double shrutiDb = meanLevelDb(renderProgram(shruti, 0, 16.0));
  std::printf("program 0 over 16 s: tampura %.1f dBFS RMS, shruti %.1f dBFS RMS, %.1f dB apart\n",
              tampuraDb, shrutiDb, std::abs(tampuraDb - shrutiDb));
  EXPECT_LE(std::abs(tampuraDb - shrutiDb), 1.5);
  expectNoProgramPeaksOver<Kelvaro>("tampura", -1.0);
  expectNoProgramPeaksOver<Miravel>("shruti", -1.0);
}
