#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Kelvaro.h"
#include "Miravel.h"
#include "BundleResourceLocator.h"
#include "OwnBundle.h"
#include "RenderPath.h"
#include "cf/Bundle.h"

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
  long nonFinite = 0;
  long silentBlocks = 0;
};

// Applies factory program 0 and renders `seconds` of the drone in host-sized blocks.
template <class Engine>
Rendered renderProgramZero(Engine& engine, double seconds) {
  engine.setResourceLocator(&bundleResourceLocator());
  engine.changeSampleRate(44100.0);
  engine.applyProgram(0);
  RenderPath path;
  constexpr uint32_t kBlock = 512;
  path.initialize(engine, kBlock);
  std::vector<float> left(kBlock), right(kBlock);
  double energy[2] = {0.0, 0.0};
  long frames = 0;
  Rendered r;
  for (; frames < static_cast<long>(seconds * 44100.0); frames += kBlock) {
    if (path.renderInstrument(engine, left.data(), right.data(), kBlock)) ++r.silentBlocks;
    for (uint32_t i = 0; i < kBlock; ++i) {
      if (!std::isfinite(left[i]) || !std::isfinite(right[i])) ++r.nonFinite;
      energy[0] += double(left[i]) * left[i];
      energy[1] += double(right[i]) * right[i];
    }
  }
  for (int c = 0; c < 2; ++c)
    r.levelDb[c] = 10.0 * std::log10(energy[c] / static_cast<double>(frames) + 1e-30);
  return r;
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
  Kelvaro tampura(66304);
  tampura.setResourceLocator(&bundleResourceLocator());
  EXPECT_TRUE(tampura.selectFile(0, "::Pancham-20040724-Sa"));
  EXPECT_TRUE(tampura.selectFile(1, "::Pancham-20040724-SaSoft"));
  Miravel shruti(66304);
  shruti.setResourceLocator(&bundleResourceLocator());
  for (const char* name : {"::Note-Acc-3-E-440", "::Note-Acc-3-F-440", "::Note-Acc-3-G-440"}) {
    EXPECT_TRUE(shruti.selectFile(0, name)) << name;
  }
}

TEST(FactoryPrograms, TampuraProgramZeroPlaysADrone) {
  Kelvaro engine(66304);
  // Long enough for every switched-on string to be plucked at least once.
  expectDrone("tampura", renderProgramZero(engine, 6.0), -40.0);
}

TEST(FactoryPrograms, ShrutiProgramZeroPlaysADrone) {
  Miravel engine(66304);
  expectDrone("shruti", renderProgramZero(engine, 3.0), -30.0);
}
