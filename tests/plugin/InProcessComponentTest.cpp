// SPDX-License-Identifier: ISC
// The components opened through their entry points inside this process, where the tests can
// also reach the family registries and the engines the way the views will: what a host call
// leaves in the engine, and which instances the registries hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "samples/AudioResource.h"
#include "plugin/KelvaroAU.h"
#include "plugin/KelvaroEffectAU.h"
#include "plugin/MiravelAU.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/HostCalls.h"

namespace {

// Drives components opened in the test's own process and compares what one host call leaves in
// different places: the parameter store, read back through AudioUnitGetParameter, the engine's
// getters, and the family registries. Opened ties a component's life to a scope, and plugin()
// leads from its handle to the C++ object, so a test can write on one side and read on the other.
// References taken from plugin() hold only while the Opened they came from stays open. The
// registries and the decode counter are shared by the whole process, so tests compare them with a
// value taken beforehand.
constexpr OSType kManufacturer = fourCharCode("Ovnr");

// Owns one component instance from constructor to destructor. A failed open does not throw: the
// result stays in status for the test to assert, and a null unit is left alone by the destructor.
struct Opened {
  Opened(ComponentEntryFunction entry, OSType type, OSType subtype) {
    status = OpenAComponent(entry, {type, subtype, kManufacturer, 0, 0}, &unit);
  }
  ~Opened() {
    if (unit) CloseComponent(unit);
  }
  // Two copies would close the same instance twice. The factory functions below can still return
  // by value, because the result is built directly in the caller's variable.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  // Closes ahead of the scope's end, so a test can look at the registry afterwards. Clearing unit
  // keeps the destructor from closing again; there is no null check here, so call it on an open
  // instance.
  void close() {
    CloseComponent(unit);
    unit = nullptr;
  }
  float stored(AudioUnitParameterID id, AudioUnitScope scope = kAudioUnitScope_Global) const {
    // The status of the read is dropped. If the call fails without writing, -1000 comes back,
    // which none of the expected values equals, so the comparison fails.
    float value = -1000.0f;
    AudioUnitGetParameter(unit, id, scope, 0, &value);
    return value;
  }

  ComponentInstance unit = nullptr;
  OSStatus status = -1;
};

Opened tampuraInstrument() {
  return Opened(KelvaroAUEntry, kAudioUnitType_MusicDevice, fourCharCode("kvin"));
}
Opened tampuraEffect() {
  return Opened(KelvaroEffectAUEntry, kAudioUnitType_Effect, fourCharCode("kvfx"));
}

// One registry serves the tampura instrument and effect, so this works for both. It throws when
// the lookup finds nothing, so that a missing entry ends the test instead of being dereferenced as
// null.
KelvaroAbstractAU& plugin(const Opened& opened) {
  KelvaroAbstractAU* found = KelvaroInstanceRegistry::find(opened.unit);
  if (found == nullptr) throw std::runtime_error("not in the tampura registry");
  return *found;
}

}  // namespace

TEST(InstanceRegistry, EachFamilyListsItsOwnOpenInstances) {
  const size_t tampuraBefore = KelvaroInstanceRegistry::size();
  const size_t shrutiBefore = MiravelInstanceRegistry::size();
  Opened first = tampuraInstrument();
  Opened second = tampuraInstrument();
  Opened effect = tampuraEffect();
  Opened shruti(MiravelAUEntry, kAudioUnitType_MusicDevice, fourCharCode("mvin"));
  // Two instruments and the effect make three in this registry; the shruti instance counts in the
  // other one.
  ASSERT_EQ(KelvaroInstanceRegistry::size(), tampuraBefore + 3);
  ASSERT_EQ(MiravelInstanceRegistry::size(), shrutiBefore + 1);

  // Each entry leads to the component of its own instance.
  for (const Opened* o : {&first, &second, &effect}) {
    EXPECT_EQ(plugin(*o).componentInstance, o->unit);
    // The pointer kept in the component's storage and the one kept in the registry have to be the
    // same object, not merely two objects of the same type.
    EXPECT_EQ(dynamic_cast<KelvaroAbstractAU*>(GetComponentInstanceStorage(o->unit)),
              &plugin(*o));
  }
  EXPECT_EQ(KelvaroInstanceRegistry::find(shruti.unit), nullptr);
  EXPECT_EQ(MiravelInstanceRegistry::find(first.unit), nullptr);
  EXPECT_NE(MiravelInstanceRegistry::find(shruti.unit), nullptr);

  // close() sets unit to null, so the handle is saved first. After the close it serves just as a
  // lookup key.
  ComponentInstance gone = second.unit;
  second.close();
  EXPECT_EQ(KelvaroInstanceRegistry::size(), tampuraBefore + 2);
  EXPECT_EQ(KelvaroInstanceRegistry::find(gone), nullptr);
  EXPECT_NE(KelvaroInstanceRegistry::find(first.unit), nullptr);
  EXPECT_NE(KelvaroInstanceRegistry::find(effect.unit), nullptr);
}

TEST(HostParameterWrite, StoredAsWrittenAndConvertedByTheEngine) {
  for (bool effect : {false, true}) {
    SCOPED_TRACE(effect ? "effect" : "instrument");
    Opened unit = effect ? tampuraEffect() : tampuraInstrument();
    ASSERT_EQ(unit.status, noErr);
    Kelvaro& engine = plugin(unit).engine;

    // Main cents: the store keeps 2.95, the engine takes 3 by the integer rule.
    ASSERT_EQ(AudioUnitSetParameter(unit.unit, 3, kAudioUnitScope_Global, 0, 2.95f, 0), noErr);
    EXPECT_FLOAT_EQ(unit.stored(3), 2.95f);
    EXPECT_EQ(engine.getGeneralCents(), 3);

    // Another scope is stored there, and the engine does not hear of it.
    ASSERT_EQ(AudioUnitSetParameter(unit.unit, 4, kAudioUnitScope_Output, 0, 7.0f, 0), noErr);
    EXPECT_EQ(unit.stored(4, kAudioUnitScope_Output), 7.0f);
    EXPECT_EQ(engine.getGeneralTenths(), 0);
    EXPECT_EQ(unit.stored(4), 0.0f);

    // An id the component does not have is refused, and nothing changes.
    EXPECT_EQ(AudioUnitSetParameter(unit.unit, 40, kAudioUnitScope_Global, 0, 1.0f, 0),
              kAudioUnitErr_InvalidParameter);
    // The id is valid here but element 1 is not, so this write is refused with a different error
    // and the cents stay at 3 instead of becoming 9.
    EXPECT_EQ(AudioUnitSetParameter(unit.unit, 3, kAudioUnitScope_Global, 1, 9.0f, 0),
              kAudioUnitErr_InvalidElement);
    EXPECT_EQ(engine.getGeneralCents(), 3);
  }
}

TEST(PluginPartWrite, InstrumentSetsTheEngineEffectOnlyTheStore) {
  Opened instrument = tampuraInstrument();
  Opened effect = tampuraEffect();
  // This goes through the plug-in object's own SetParameter, not through the host call used in the
  // test above. There the effect's engine follows the write; here its fader 1, which is id 11,
  // stays at 0.5 while the store holds 0.25.
  plugin(instrument).SetParameter(11, 0.25f);
  plugin(effect).SetParameter(11, 0.25f);
  EXPECT_EQ(instrument.stored(11), 0.25f);
  EXPECT_EQ(effect.stored(11), 0.25f);
  EXPECT_EQ(plugin(instrument).engine.getFader(1), 0.25f);
  EXPECT_EQ(plugin(effect).engine.getFader(1), 0.5f);
}

TEST(FactoryPreset, LeavesTheStoreEqualToTheEngine) {
  for (bool effect : {false, true}) {
    Opened unit = effect ? tampuraEffect() : tampuraInstrument();
    AUPreset preset;
    preset.presetNumber = 3;
    ASSERT_EQ(AudioUnitSetProperty(unit.unit, kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &preset, sizeof preset),
              noErr);
    const Kelvaro& engine = plugin(unit).engine;
    // Every id is compared exactly, so a program value that reached the engine but not the store
    // shows up with its id.
    for (int32_t id = 0; id < engine.getNumParameters(); ++id) {
      EXPECT_EQ(unit.stored(static_cast<AudioUnitParameterID>(id)), engine.getParameter(id))
          << (effect ? "effect" : "instrument") << " id " << id;
    }
    EXPECT_FALSE(engine.getStringFileName(0).empty());  // the program attached its sample
  }
}

TEST(Initialize, TellsTheEngineOnlyWhatChanged) {
  Opened unit = tampuraInstrument();
  KelvaroAbstractAU& part = plugin(unit);
  const StreamFormat at48k = StreamFormat::canonical(48000.0, 2);
  ASSERT_EQ(AudioUnitSetProperty(unit.unit, kAudioUnitProperty_StreamFormat,
                                 kAudioUnitScope_Output, 0, &at48k, sizeof at48k),
            noErr);
  // A rate change reaches the engine at once, initialized or not.
  EXPECT_EQ(part.engine.scheduler.sampleRate.get(), 48000);
  uint32_t frames = 512;
  ASSERT_EQ(AudioUnitSetProperty(unit.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                 kAudioUnitScope_Global, 0, &frames, sizeof frames),
            noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  // The frame limit is kept by the component, the engine and the render path. All three must hold
  // 512 once initialize has returned.
  EXPECT_EQ(part.maximumFrames, 512u);
  EXPECT_EQ(part.sampleRate, 48000.0);
  EXPECT_EQ(part.engine.bufferFrames, 512);
  EXPECT_EQ(part.renderPath.blockFrames(), 512u);

  // The scheduler moves on; initializing again with nothing changed leaves it there.
  part.engine.scheduler.position.set(4096);
  // 4096 is a position no restart would give, since a restart sets it to 0. That makes a needless
  // restart visible.
  ASSERT_EQ(AudioUnitUninitialize(unit.unit), noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  EXPECT_EQ(part.engine.scheduler.position.get(), 4096);

  // Only the maximum frames changed: the engine takes the new block size and restarts its cycle.
  ASSERT_EQ(AudioUnitUninitialize(unit.unit), noErr);
  // The limit is changed between uninitialize and initialize, because an initialized component
  // refuses it.
  frames = 256;
  ASSERT_EQ(AudioUnitSetProperty(unit.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                                 kAudioUnitScope_Global, 0, &frames, sizeof frames),
            noErr);
  ASSERT_EQ(AudioUnitInitialize(unit.unit), noErr);
  EXPECT_EQ(part.engine.bufferFrames, 256);
  EXPECT_EQ(part.engine.scheduler.blockSize.get(), 256);
  // The position falls from 4096 to 0 although the rate stayed the same, so a new block size alone
  // is enough to restart the cycle.
  EXPECT_EQ(part.engine.scheduler.position.get(), 0);
  EXPECT_EQ(part.sampleRate, 48000.0);
}

TEST(RestoreState, PushesEveryStoredValueIntoTheEngine) {
  Opened source = tampuraInstrument();
  ASSERT_EQ(AudioUnitSetParameter(source.unit, 10, kAudioUnitScope_Global, 0, 0.75f, 0), noErr);
  // Beyond the described range: the engine takes what the store holds, but a level only up to
  // the fader's top, while the store keeps the value as it was saved.
  ASSERT_EQ(AudioUnitSetParameter(source.unit, 1, kAudioUnitScope_Global, 0, 1.0e9f, 0), noErr);
  ASSERT_EQ(AudioUnitSetParameter(source.unit, 35, kAudioUnitScope_Global, 0, 150.0f, 0), noErr);
  cf::Value state;
  // The property carries the cf::Value object itself, so the size is that of the object and not of
  // the dictionary inside it.
  uint32_t size = sizeof state;
  ASSERT_EQ(AudioUnitGetProperty(source.unit, kAudioUnitProperty_ClassInfo,
                                 kAudioUnitScope_Global, 0, &state, &size),
            noErr);

  // A second, fresh instance is used, so the values checked below can only have come from the
  // saved state.
  Opened target = tampuraInstrument();
  ASSERT_EQ(AudioUnitSetProperty(target.unit, kAudioUnitProperty_ClassInfo,
                                 kAudioUnitScope_Global, 0, &state, sizeof state),
            noErr);
  const Kelvaro& engine = plugin(target).engine;
  EXPECT_EQ(engine.getFader(0), 0.75f);
  // The saved 1.0e9 is cut to 2.0 in the engine, while the store is checked below to hold 1.0e9
  // still.
  EXPECT_EQ(engine.getGeneralLevel(), 2.0f);
  EXPECT_EQ(engine.getSpeed(), 150);
  float stored = 0.0f;
  ASSERT_EQ(AudioUnitGetParameter(target.unit, 1, kAudioUnitScope_Global, 0, &stored), noErr);
  EXPECT_EQ(stored, 1.0e9f);
}

TEST(SoundFileProperty, SetsTheFileDirectlyDecodesItOnceAndAnswersWhyNot) {
  fixtures::TempDir dir;
  const std::string path = dir.file("sa.wav");
  ASSERT_TRUE(fixtures::waveFile(fixtures::Pcm{1, 16, std::vector<int32_t>(2000, 1000)})
                  .save(path));
  Opened unit = tampuraInstrument();
  ASSERT_EQ(unit.status, noErr);
  // Sets the property and then reads it back. The set returns noErr even when the file cannot be
  // loaded, so the outcome of the load has to be taken from the answer's status and reason.
  const auto request = [&](uint32_t string, const std::string& file) {
    DronesSoundFile message{};
    message.string = string;
    // std::string::copy adds no terminator. The zeroed message supplies it, because at most one
    // byte less than the array is written; a longer path would be cut.
    file.copy(message.path, sizeof message.path - 1);
    EXPECT_EQ(AudioUnitSetProperty(unit.unit, kDronesProperty_SoundFile, kAudioUnitScope_Global,
                                   0, &message, sizeof message),
              noErr);
    DronesSoundFile answer{};
    uint32_t size = sizeof answer;
    EXPECT_EQ(AudioUnitGetProperty(unit.unit, kDronesProperty_SoundFile, kAudioUnitScope_Global,
                                   0, &answer, &size),
              noErr);
    return answer;
  };

  const uint64_t before = AudioResource::decodeCount();
  DronesSoundFile answer = request(kDronesSoundFileAllStrings, path);
  EXPECT_EQ(answer.status, 0u);
  EXPECT_STREQ(answer.reason, "");
  EXPECT_EQ(AudioResource::decodeCount(), before + 1);  // one decode for all five strings
  for (int32_t slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(plugin(unit).engine.getStringFileName(slot), path);
    // The slot number travels as the element, so each string's file name is read separately.
    char name[1024] = {};
    uint32_t size = sizeof name;
    EXPECT_EQ(AudioUnitGetProperty(unit.unit, kDronesProperty_SoundFileName,
                                   kAudioUnitScope_Global, static_cast<uint32_t>(slot), name,
                                   &size),
              noErr);
    EXPECT_EQ(std::string(name), path);
  }

  answer = request(2, dir.file("missing.wav"));
  EXPECT_EQ(answer.status, static_cast<uint32_t>(SoundFileStatus::NotFound));
  EXPECT_STREQ(answer.reason, "not found");
  DronesSoundFile outOfRange{};
  // Strings are numbered 0 to 4, so 5 is the first bad index. Unlike a missing file, it makes the
  // set call itself fail.
  outOfRange.string = 5;
  EXPECT_NE(AudioUnitSetProperty(unit.unit, kDronesProperty_SoundFile, kAudioUnitScope_Global, 0,
                                 &outOfRange, sizeof outOfRange),
            noErr);
}
