// SPDX-License-Identifier: ISC
// The tampura's pluck cycle on the host's beat: the gaps in whole beats, the cycle placed where
// the host's beat says, and the ports' timing back once the switch or the tempo is gone.
#include <gtest/gtest.h>

#include <lv2/atom/forge.h>
#include <lv2/time/time.h>

#include <memory>
#include <optional>
#include <vector>

#include "lv2/DronePlugin.h"
#include "engine/Kelvaro.h"
#include "tests/support/LV2UridMap.h"
#include "params/LevelDecibels.h"
#include "lv2/OwnControls.h"
#include "lv2/TempoSync.h"

namespace {

TEST(TempoSync, GapsBecomeTheNearestWholeBeats) {
  struct Case {
    int32_t gapMs, speed;
    double beatMs;
    int32_t beats;
  };
  const Case cases[] = {
      {1200, 100, 500.0, 2}, {1500, 100, 500.0, 3}, {1000, 100, 600.0, 2},
      {1000, 200, 500.0, 1},  // speed 200 halves the gap
      {400, 100, 2000.0, 1},  // never less than a beat
      {1000, 0, 500.0, 1},    // no speed: one beat
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TempoSync::beatsOfGap(c.gapMs, c.speed, c.beatMs), c.beats)
        << c.gapMs << " ms at " << c.speed << "% with " << c.beatMs << " ms beats";
  }
}

TEST(TempoSync, TheCycleRepeatsEveryCycleOfBeatsFromBeatZero) {
  EXPECT_EQ(TempoSync::cyclePosition(0.0, 9, 9000), 0);
  EXPECT_EQ(TempoSync::cyclePosition(9.0, 9, 9000), 0);
  EXPECT_EQ(TempoSync::cyclePosition(2.0, 9, 9000), 2000);
  EXPECT_EQ(TempoSync::cyclePosition(20.5, 9, 9000), 2500);
  EXPECT_EQ(TempoSync::cyclePosition(-1.0, 9, 9000), 8000);
  EXPECT_EQ(TempoSync::cyclePosition(8.99999999, 9, 9000), 8999);
}

TEST(TempoSync, ATransportThatStartsOrJumpsIsToldOnce) {
  TempoSync sync;
  EXPECT_TRUE(sync.take({120.0, 0.0, 0.0}));
  EXPECT_FALSE(sync.rolling());
  sync.takeJump();
  sync.take({std::nullopt, 1.0, std::nullopt});  // starts
  EXPECT_TRUE(sync.rolling());
  EXPECT_TRUE(sync.takeJump());
  EXPECT_FALSE(sync.takeJump());
  sync.advance(24000, 48000.0);  // half a second: one beat at 120 BPM
  EXPECT_DOUBLE_EQ(sync.beatAhead(0, 48000.0), 1.0);
  EXPECT_FALSE(sync.take({120.0, 1.0, 1.0}));  // where it was: no jump, same tempo
  EXPECT_FALSE(sync.takeJump());
  sync.take({120.0, 1.0, 17.0});  // a locate
  EXPECT_TRUE(sync.takeJump());
}

// A tampura instance driven as a host drives it, its ports at the defaults.
class TampuraRig {
public:
  static constexpr uint32_t kBlock = 512;  // the engine's own block when the host names none

  TampuraRig() : layout(DronePortLayout::of(*findDronePluginKind("urn:ovnr:drones:kelvaro"))) {
    const LV2_Feature mapF{LV2_URID__map, &urids.mapFeature};
    const LV2_Feature* features[] = {&mapF, nullptr};
    plugin = std::make_unique<DronePlugin<Kelvaro>>(
        *findDronePluginKind("urn:ovnr:drones:kelvaro"), 48000.0, *HostFeatures::from(features));
    ports.assign(layout.portCount(), 0.0f);
    for (int32_t i = 0; i < plugin->engine.getNumParameters(); ++i) {
      const ParameterTableRow& row = *parameterTableOf(DroneFamily::Tampura).row(i);
      ports[static_cast<size_t>(i)] = decibelValueOfParameter(row, plugin->engine.getParameter(i));
    }
    ports[layout.saNote()] = 48.0f;
    ports[layout.a4()] = 440.0f;
    for (uint32_t p = 0; p < layout.portCount(); ++p) {
      if (p < layout.parameterCount || p >= layout.saNote()) plugin->connectPort(p, &ports[p]);
    }
    plugin->connectPort(layout.control(), control);
    plugin->connectPort(layout.outLeft(), left);
    plugin->connectPort(layout.outRight(), right);
    plugin->activate();
    lv2_atom_forge_init(&forge, &urids.mapFeature);
    startSequence();
  }

  // A time:Position sent with the next run.
  void sendPosition(float bpm, float speed, double beat) {
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_frame_time(&forge, 0);
    lv2_atom_forge_object(&forge, &object, 0, urids.map(LV2_TIME__Position));
    lv2_atom_forge_key(&forge, urids.map(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, bpm);
    lv2_atom_forge_key(&forge, urids.map(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, speed);
    lv2_atom_forge_key(&forge, urids.map(LV2_TIME__beat));
    lv2_atom_forge_double(&forge, beat);
    lv2_atom_forge_pop(&forge, &object);
  }

  void run() {
    lv2_atom_forge_pop(&forge, &sequence);
    plugin->run(kBlock);
    startSequence();
  }

  float& port(const char* symbol) {
    if (std::string(symbol) == kTempoSyncSymbol) return ports[layout.tempoSync()];
    return ports[static_cast<size_t>(plugin->engine.getParameterIndex(symbol))];
  }

  Kelvaro& engine() { return plugin->engine; }

private:
  void startSequence() {
    lv2_atom_forge_set_buffer(&forge, control, sizeof control);
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
  }

  LV2UridMap urids;
  DronePortLayout layout;
  std::unique_ptr<DronePlugin<Kelvaro>> plugin;
  std::vector<float> ports;
  alignas(8) uint8_t control[4096];
  float left[kBlock], right[kBlock];
  LV2_Atom_Forge forge;
  LV2_Atom_Forge_Frame sequence;
};

TEST(TempoSyncPlugin, LaysTheGapsOnTheBeatAndTheCycleOnTheHostsPosition) {
  TampuraRig rig;
  rig.port(kTempoSyncSymbol) = 1.0f;
  rig.sendPosition(120.0f, 0.0f, 0.0);
  rig.run();
  // Program 0's gaps 1200, 1000, 1000, 1500 ms at 500 ms a beat: 2, 2, 2, 3 beats.
  EXPECT_EQ(rig.engine().getNoteLength(0), 1000);
  EXPECT_EQ(rig.engine().getNoteLength(4), 1500);
  EXPECT_EQ(rig.engine().getSpeed(), 100);
  const int32_t cycle = rig.engine().scheduler.cycleLength.get();
  EXPECT_EQ(cycle, 9 * 24000);

  // Rolling from beat 4: the cycle is placed at 4 of its 9 beats.
  rig.sendPosition(120.0f, 1.0f, 4.0);
  rig.run();
  const int32_t block = rig.engine().scheduler.blockSize.get();
  EXPECT_EQ(rig.engine().scheduler.position.get(), 4 * 24000 + block);

  // The ports' gaps change: still whole beats. A faster speed halves them.
  rig.port("PR_G_SPEED") = 200.0f;
  rig.run();
  EXPECT_EQ(rig.engine().getNoteLength(0), 500);
  EXPECT_EQ(rig.engine().getSpeed(), 100);

  // Switched off, the ports' timing is back.
  rig.port(kTempoSyncSymbol) = 0.0f;
  rig.run();
  EXPECT_EQ(rig.engine().getNoteLength(0), 1200);
  EXPECT_EQ(rig.engine().getSpeed(), 200);
}

TEST(TempoSyncPlugin, WithoutATempoOrTheSwitchThePortsTimingApplies) {
  TampuraRig noTempo, switchedOff;
  noTempo.port(kTempoSyncSymbol) = 1.0f;
  noTempo.run();
  switchedOff.sendPosition(90.0f, 1.0f, 3.0);
  switchedOff.run();
  for (TampuraRig* rig : {&noTempo, &switchedOff}) {
    EXPECT_EQ(rig->engine().getNoteLength(0), 1200);
    EXPECT_EQ(rig->engine().getNoteLength(4), 1500);
  }
}

}  // namespace
