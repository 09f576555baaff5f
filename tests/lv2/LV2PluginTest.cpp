// SPDX-License-Identifier: ISC
// The bundle's plug-ins driven through lilv the way a host drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/lv2/LV2TestHost.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using lv2test::Instance;

// One row drives the whole EachPlugin suite for one plug-in. The slot prefix differs between the
// two instruments, so a test takes its property names from here through slotKey instead of
// spelling them out.
struct Kind {
  const char* uri;
  bool effect;
  const char* slotPrefix;  // "STRING_FILE_" or "MV_STRING_FILE_"
  const char* firstSwitch;
};

const Kind kKinds[] = {
    {"urn:ovnr:drones:kelvaro", false, "STRING_FILE_", "PR_S_1_ON"},
    {"urn:ovnr:drones:kelvaro-effect", true, "STRING_FILE_", "PR_S_1_ON"},
    {"urn:ovnr:drones:miravel", false, "MV_STRING_FILE_", "PR_MV_S_1_ON"},
    {"urn:ovnr:drones:miravel-effect", true, "MV_STRING_FILE_", "PR_MV_S_1_ON"},
};

// Slots count from zero here and from one in the parameter names: slot 0 with the prefix
// "MV_STRING_FILE_" gives "MV_STRING_FILE_1".
std::string slotKey(const Kind& kind, int slot) {
  return kind.slotPrefix + std::to_string(slot + 1);
}

// The squares are summed in double, so that a long render loses little to rounding. An empty
// vector gives 0.0 instead of 0/0, and so fails the tests' "louder than 1e-3" checks as silence
// would.
double rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// An empty vector passes, so this says nothing about whether a render produced sound; the tests
// pair it with an rms check.
bool allFinite(const std::vector<float>& x) {
  for (float v : x) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// One stored property: its type turned back from a URID into a URI, and its value without the
// terminating zero.
struct Saved {
  std::string type;
  std::string text;
};

// What the plug-in's state interface stores, by property URI (no path mapping).
std::map<std::string, Saved> savedProperties(Instance& instance) {
  std::map<std::string, Saved> saved;
  // The save function is called directly, not through lilv, so the properties arrive as the
  // plug-in hands them over, before a host has turned any path into one inside a project.
  const auto* state = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance.get(), LV2_STATE__interface));
  struct Store {
    std::map<std::string, Saved>* out;
  } store{&saved};
  // The store callback is a plain C function pointer, which a lambda can become only if it
  // captures nothing. The result map therefore travels in the handle, as a pointer inside Store.
  state->save(
      lilv_instance_get_handle(instance.get()),
      [](LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
         uint32_t) {
        auto& u = lv2test::World::get().urids;
        (*static_cast<Store*>(handle)->out)[u.unmap(key)] = {
            // The stored size counts the terminating zero, so "::A" comes with size 4 and leaves
            // three characters. This holds for string and path values only: each stored property
            // must be at least one byte long, since size 0 would wrap around.
            u.unmap(type), std::string(static_cast<const char*>(value), size - 1)};
        return LV2_STATE_SUCCESS;
      },
      &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
  return saved;
}

// Each call makes the plug-in save its whole state again, so the answer is as fresh as the call. A
// property that was not stored reads as an empty text, because operator[] creates the missing
// entry.
std::string savedFile(Instance& instance, const std::string& key) {
  return savedProperties(instance)["urn:ovnr:drones:param:" + key].text;
}

// One second of a 220 Hz tone as a 16-bit mono WAVE file.
std::string writeToneFile(const fixtures::TempDir& dir, const std::string& name) {
  fixtures::Pcm pcm;
  // The wave swings to about 12000 of the 32767 a 16-bit sample can hold. At i = 50, close to a
  // quarter of the period of some 200 samples, the angle is about 1.567 and the sample 11999.
  for (int i = 0; i < 44100; ++i) {
    pcm.samples.push_back(static_cast<int32_t>(12000.0 * std::sin(2.0 * M_PI * 220.0 * i / 44100.0)));
  }
  // The name may lead into a subfolder, as "other/tone.wav" does; the callers create that folder
  // first.
  const std::string path = dir.file(name);
  fixtures::waveFile(pcm).save(path);
  return path;
}

// Both channels come back in one vector, the whole left channel and then the whole right one:
// sample i of the right channel is at frames + i. The one input feeds both sides, and without it
// the inputs are silent.
std::vector<float> render(Instance& instance, uint32_t frames, const std::vector<uint32_t>& blocks,
                          const std::vector<float>* input = nullptr) {
  std::vector<float> left, right;
  instance.render(frames, blocks, left, right, input, input);
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// The fixture holds no state of its own; each test builds its instances from the Kind it is given.
class EachPlugin : public testing::TestWithParam<Kind> {};

// The block lengths include the extremes, a single frame and the host's largest block of 4096. One
// turn of the list is 4786 frames, so 144000 frames take 30 turns and 420 frames more: 256, 100, 1
// and a last block cut from 333 to 63.
TEST_P(EachPlugin, RendersItsFirstPresetAsAFiniteDroneOnBothChannels) {
  Instance instance(GetParam().uri);
  // This has to stop the test, since a refused plug-in leaves a null instance that the preset and
  // the render would then use.
  ASSERT_TRUE(instance.ok());
  instance.applyPreset(0);
  std::vector<float> left, right;
  instance.render(3 * 48000, {256, 100, 1, 333, 4096}, left, right);
  EXPECT_TRUE(allFinite(left) && allFinite(right));
  EXPECT_GT(rms(left), 1e-3);
  EXPECT_GT(rms(right), 1e-3);
}

// Hosts split their cycles where they like; the drone must not depend on it. (The two
// instances draw their plucks from one sequence in turn: each plays the same take every time.)
TEST_P(EachPlugin, RendersTheSameDroneWhateverTheHostsBlockLengths) {
  Instance regular(GetParam().uri), split(GetParam().uri);
  regular.applyPreset(0);
  split.applyPreset(0);
  // The prefix matches the instrument and its effect alike. The control is set after the preset,
  // because restoring a preset writes control values and could overwrite it.
  if (std::string(GetParam().uri).starts_with("urn:ovnr:drones:kelvaro")) {
    regular.setControl("pluck_variation", 0.0f);
    split.setControl("pluck_variation", 0.0f);
  }
  const std::vector<float> a = render(regular, 2 * 48000, {256});
  const std::vector<float> b = render(split, 2 * 48000, {37, 512, 1000, 5, 4096});
  // Both vectors should hold 192000 samples, two channels of 96000 frames.
  ASSERT_EQ(a.size(), b.size());
  // The samples are compared for exact equality, without a tolerance: a value that is rounded
  // differently when a block is split elsewhere already fails. The rms check after it rules out
  // two equal silences.
  EXPECT_EQ(a, b);
  EXPECT_GT(rms(a), 1e-3);
}

TEST_P(EachPlugin, AnswersPatchGetWithEverySlotsFileAndWhatMidiChose) {
  Instance instance(GetParam().uri);
  instance.applyPreset(0);
  // This first run comes before the request, so that what the preset itself may have announced is
  // not mixed with the answer: notifications() reads the last run only.
  instance.run(64);
  instance.sendGet();
  instance.run(64);
  const auto told = instance.notifications();
  // Five sound-file slots and the two MIDI values make seven. No MIDI message has been sent, and
  // both of those values are expected to be -1.
  EXPECT_EQ(told.size(), 7u);
  EXPECT_EQ(told.at("urn:ovnr:drones:state:midiSaNote"), "-1");
  EXPECT_EQ(told.at("urn:ovnr:drones:state:midiProgram"), "-1");
  const std::string first = "urn:ovnr:drones:param:" + slotKey(GetParam(), 0);
  // Checked before at(), which would throw on a missing key and hide which property was absent.
  ASSERT_TRUE(told.count(first));
  EXPECT_TRUE(told.at(first).starts_with("::")) << told.at(first);
}

INSTANTIATE_TEST_SUITE_P(Bundle, EachPlugin, testing::ValuesIn(kKinds),
                         [](const auto& param) {
                           // GoogleTest accepts only letters, digits and underscores in such a
                           // name. Stepping over the 16 characters of the common prefix and
                           // erasing the hyphen turns "urn:ovnr:drones:kelvaro-effect" into
                           // "kelvaroeffect".
                           std::string name = param.param.uri + std::string("urn:ovnr:drones:").size();
                           std::erase(name, '-');
                           return name;
                         });

// Two instances play the same drone, one over silence and one over a sine. Subtracting the first
// from the second must leave the input itself, which shows both that it passes at full level and
// that it does not influence the drone.
TEST(LV2Effect, AddsTheDroneToItsStereoInputUnscaled) {
  for (const char* uri : {"urn:ovnr:drones:kelvaro-effect", "urn:ovnr:drones:miravel-effect"}) {
    SCOPED_TRACE(uri);
    Instance dry(uri), wet(uri);
    dry.applyPreset(0);
    wet.applyPreset(0);
    if (std::string(uri).starts_with("urn:ovnr:drones:kelvaro")) {
      // The same take every pluck, so the two instances' drones are alike.
      dry.setControl("pluck_variation", 0.0f);
      wet.setControl("pluck_variation", 0.0f);
    }
    const uint32_t frames = 48000;
    std::vector<float> input(frames);
    for (uint32_t i = 0; i < frames; ++i) input[i] = 0.25f * std::sin(0.01f * static_cast<float>(i));
    const std::vector<float> drone = render(dry, frames, {512});
    const std::vector<float> mixed = render(wet, frames, {512}, &input);
    // Without this, an effect that only passed its input through would satisfy the comparison
    // below.
    ASSERT_GT(rms(drone), 1e-3);
    // The index runs through the left channel and then the right, and the modulo leads both back
    // to the one input: i = 48005 compares frame 5 of the right channel with input[5]. The
    // tolerance leaves room for the rounding of the float addition and subtraction.
    for (uint32_t i = 0; i < 2 * frames; ++i) {
      ASSERT_NEAR(mixed[i] - drone[i], input[i % frames], 1e-6f) << "frame " << i;
    }
  }
}

TEST(LV2SoundFiles, PatchSetLoadsAFileOnTheWorkerAndTellsTheUserInterface) {
  fixtures::TempDir dir;
  const std::string path = writeToneFile(dir, "tone.wav");
  Instance instance("urn:ovnr:drones:kelvaro");
  // This instance gets no preset, so the string that is to sound the file is switched on by hand.
  instance.setControl("PR_S_1_ON", 1.0f);
  instance.sendSoundFile("STRING_FILE_1", path, instance.map(LV2_ATOM__Path));
  // The message goes in with this run. The test host does the worker's job inside the run and
  // hands the answer back just after it, too late for this cycle's notifications.
  instance.run(256);
  EXPECT_TRUE(instance.workerUsed);
  instance.run(256);  // the worker's answer reaches the render thread after the run
  // The notifications and the saved state are checked apart: the first is what a user interface is
  // told, the second what a project would keep.
  EXPECT_EQ(instance.notifications()["urn:ovnr:drones:param:STRING_FILE_1"], path);
  EXPECT_EQ(savedFile(instance, "STRING_FILE_1"), path);
  EXPECT_GT(rms(render(instance, 48000, {256})), 1e-3);
}

// Each case offers slot 2 a value that cannot become its sound. The slot must keep its file, the
// other saved properties must stay as they were, and the drone must still sound.
TEST(LV2SoundFiles, RefusedValuesChangeNothing) {
  fixtures::TempDir dir;
  const std::string garbage = dir.file("garbage.wav");
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // plug-in opens the file.
  std::ofstream(garbage) << "not a sound file";
  struct Case {
    const char* what;
    std::string value;
    const char* type;
  };
  const Case cases[] = {
      {"a text instead of a path", writeToneFile(dir, "tone.wav"), LV2_ATOM__String},
      {"a missing file", dir.file("missing.wav"), LV2_ATOM__Path},
      {"a file that is not a sound", garbage, LV2_ATOM__Path},
      {"a missing built-in sample", "::NoSuchSample", LV2_ATOM__Path},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh instance for each case keeps one refused value from affecting the next.
    Instance instance("urn:ovnr:drones:kelvaro");
    instance.applyPreset(0);
    instance.run(256);
    const auto before = savedProperties(instance);
    instance.sendSoundFile("STRING_FILE_2", c.value, instance.map(c.type));
    // The first run takes the message in and the second lets the render thread act on whatever the
    // worker answered, so a late change would show in the comparison.
    instance.run(256);
    instance.run(256);
    EXPECT_EQ(savedFile(instance, "STRING_FILE_2"), "::Pancham-20040724-Sa");
    const auto after = savedProperties(instance);
    // The walk goes over the earlier properties: one that has vanished makes at() throw and fails
    // the test, while one that has been added would go unnoticed. Only the texts are compared, not
    // the types.
    for (const auto& [key, saved] : before) EXPECT_EQ(after.at(key).text, saved.text) << key;
    EXPECT_GT(rms(render(instance, 48000, {256})), 1e-3);
  }
}

TEST(LV2SoundFiles, WithoutAWorkerNoFileIsReadOnTheRenderThread) {
  fixtures::TempDir dir;
  // The rate is the default one, written out only to reach the argument that withholds the worker.
  Instance instance("urn:ovnr:drones:kelvaro", 48000.0, false);
  ASSERT_TRUE(instance.ok());
  instance.sendSoundFile("STRING_FILE_1", writeToneFile(dir, "tone.wav"),
                         instance.map(LV2_ATOM__Path));
  // One run is enough, because without a worker there is no answer to wait for. A file read inside
  // the run itself would already show in the saved state.
  instance.run(256);
  EXPECT_EQ(savedFile(instance, "STRING_FILE_1"), "::Pancham-20040724-Sa");
}

TEST(LV2State, BuiltInNamesAreSavedAsTheyAreAndUserFilesAsPaths) {
  fixtures::TempDir dir;
  const std::string path = writeToneFile(dir, "tone.wav");
  Instance instance("urn:ovnr:drones:miravel");
  instance.applyPreset(0);
  instance.sendSoundFile("MV_STRING_FILE_2", path, instance.map(LV2_ATOM__Path));
  // Instance::run hands the worker's answer over before it returns, so the state saved next
  // already names the new file.
  instance.run(256);
  auto saved = savedProperties(instance);
  // The reference stays valid while later lookups add entries, since a std::map does not move its
  // elements.
  const auto& first = saved["urn:ovnr:drones:param:MV_STRING_FILE_1"];
  EXPECT_EQ(first.text, "::Note-Acc-3-E-440");
  // The type matters to a host: it may rewrite an atom:Path to point into a project, and a
  // built-in name such as this one is no file to be copied or moved.
  EXPECT_EQ(first.type, LV2_ATOM__String);
  const auto& second = saved["urn:ovnr:drones:param:MV_STRING_FILE_2"];
  EXPECT_EQ(second.text, path);
  EXPECT_EQ(second.type, LV2_ATOM__Path);
  EXPECT_EQ(saved["urn:ovnr:drones:param:MV_STRING_FILE_5"].text, "");
}

// A tampura project after factory program 0 with the user's file `path` on string 3, saved into
// the folder `project`; false when the host could not save it.
bool saveProjectWithFileOnString3(const std::string& path, const std::string& project) {
  Instance source("urn:ovnr:drones:kelvaro");
  source.applyPreset(0);
  source.sendSoundFile("STRING_FILE_3", path, source.map(LV2_ATOM__Path));
  // The file has to be taken over before the save, which would otherwise record the sound the
  // preset chose.
  source.run(256);
  LilvState* state = source.saveState(project);
  if (state == nullptr) return false;
  // Only the files on disk are wanted here; the state that was read back belongs to the caller of
  // saveState and is freed at once.
  lilv_state_free(state);
  return true;
}

// The project saved in the folder `project`, opened again into `restored`; false when the host
// could not read it.
bool openProject(const std::string& project, Instance& restored) {
  // The path matches what Instance::saveState writes: "state.ttl" in the "save" folder. Opening it
  // by its present place is what lets a moved project find its own files.
  LilvState* state = lilv_state_new_from_file(lv2test::World::get().world,
                                              &lv2test::World::get().urids.mapFeature, nullptr,
                                              (project + "/save/state.ttl").c_str());
  if (state == nullptr) return false;
  restored.restoreState(state);
  lilv_state_free(state);
  // Answers the worker gives during the restore wait in the host's queue until a run delivers
  // them, so the caller sees the finished state only after this.
  restored.run(256);
  return true;
}

// A project folder saved, moved elsewhere and opened again where the user's file is no more
// (another machine): the project holds the file itself.
TEST(LV2State, RoundTripsThroughAFolderThatIsMoved) {
  fixtures::TempDir dir;
  const std::string path = writeToneFile(dir, "tone.wav");
  const std::string saved = (dir.path / "project").string();
  ASSERT_TRUE(saveProjectWithFileOnString3(path, saved));
  const std::string moved = (dir.path / "moved").string();
  std::filesystem::rename(saved, moved);
  // The size has to be taken before the original is removed; it later identifies the copy.
  const auto size = std::filesystem::file_size(path);
  std::filesystem::remove(path);

  Instance restored("urn:ovnr:drones:kelvaro");
  ASSERT_TRUE(openProject(moved, restored));
  EXPECT_EQ(savedFile(restored, "STRING_FILE_1"), "::Pancham-20040724-Sa");
  const std::string file = savedFile(restored, "STRING_FILE_3");
  // The restored path must lead into the new folder. The old project path and the original file
  // are both gone, so a path kept from the time of saving would point to nothing.
  EXPECT_TRUE(file.starts_with(moved)) << file;
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(std::filesystem::file_size(file), size);
  // Control values travel by another way than the sound files, as port values in the same state
  // file, so one of them is checked as well.
  EXPECT_EQ(restored.control("PR_S_GAP_1"), 1200.0f);
  EXPECT_GT(rms(render(restored, 48000, {256})), 1e-3);
}

// Each file once in the project, under its own name; two files of the same name both; and the
// project saved again from where it was opened keeps them.
TEST(LV2State, AProjectHoldsEachOfTheUsersFilesOnce) {
  fixtures::TempDir dir;
  std::filesystem::create_directories(dir.path / "other");
  const std::string tone = writeToneFile(dir, "tone.wav");
  const std::string sameName = writeToneFile(dir, "other/tone.wav");
  Instance source("urn:ovnr:drones:kelvaro");
  // The three messages are collected in one sequence and reach the plug-in together in the single
  // run below.
  source.sendSoundFile("STRING_FILE_2", tone, source.map(LV2_ATOM__Path));
  source.sendSoundFile("STRING_FILE_3", tone, source.map(LV2_ATOM__Path));
  source.sendSoundFile("STRING_FILE_4", sameName, source.map(LV2_ATOM__Path));
  source.run(256);
  const std::string project = (dir.path / "project").string();
  LilvState* state = source.saveState(project);
  ASSERT_NE(state, nullptr);
  lilv_state_free(state);
  std::set<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(project + "/save/sounds")) {
    held.insert(entry.path().filename().string());
  }
  // Strings 2 and 3 share one file and so one copy. The file on string 4 has the same name and
  // even the same samples but another path, and gets a copy of its own with "2-" in front.
  // Comparing sets makes the folder's listing order irrelevant.
  EXPECT_EQ(held, (std::set<std::string>{"tone.wav", "2-tone.wav"}));

  Instance reopened("urn:ovnr:drones:kelvaro");
  ASSERT_TRUE(openProject(project, reopened));
  EXPECT_EQ(savedFile(reopened, "STRING_FILE_2"), project + "/save/sounds/tone.wav");
  EXPECT_EQ(savedFile(reopened, "STRING_FILE_4"), project + "/save/sounds/2-tone.wav");
  // A shorter file of the same name, chosen on string 1 (saved first), takes a name of its own.
  std::filesystem::create_directories(dir.path / "third");
  // With 4410 samples instead of 44100 this file is clearly smaller, so the sizes compared at the
  // end reveal it if it was written over one of the older copies, or one of them over it.
  fixtures::Pcm shortTone;
  shortTone.samples.assign(4410, 1000);
  const std::string third = dir.file("third/tone.wav");
  fixtures::waveFile(shortTone).save(third);
  reopened.sendSoundFile("STRING_FILE_1", third, reopened.map(LV2_ATOM__Path));
  reopened.run(256);
  reopened.run(256);
  // Saving into the folder the sounds are now played from makes the source and the target of a
  // copy the same file, which must come through undamaged. The names "tone.wav" and "2-tone.wav"
  // are taken, so the new file becomes "3-tone.wav".
  state = reopened.saveState(project);
  ASSERT_NE(state, nullptr);
  lilv_state_free(state);
  for (const auto& [name, original] :
       {std::pair{"tone.wav", tone}, std::pair{"2-tone.wav", sameName},
        std::pair{"3-tone.wav", third}}) {
    EXPECT_EQ(std::filesystem::file_size(project + "/save/sounds/" + name),
              std::filesystem::file_size(original))
        << name;
  }
}

TEST(LV2State, AMissingFileKeepsItsNameAndEverythingElseIsRestored) {
  fixtures::TempDir dir;
  const std::string path = writeToneFile(dir, "tone.wav");
  const std::string saved = (dir.path / "project").string();
  saveProjectWithFileOnString3(path, saved);
  // The file and the project's own copy of it are gone.
  std::filesystem::remove(path);
  // With the copies gone too, neither the old path nor the one in the project leads to a file,
  // though the state file still names it.
  std::filesystem::remove_all(saved + "/save/sounds");
  Instance restored("urn:ovnr:drones:kelvaro");
  // Capturing starts after the instance is built, so the text holds only what the restore and the
  // run after it write.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(openProject(saved, restored));
  // The host's log (here the standard error stream) tells which file and why, once.
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string file3 = savedFile(restored, "STRING_FILE_3");
  // The whole text is compared, so a second warning or a repeated one fails. The path is taken
  // from the plug-in's own state, which ties the name it reports to the name it keeps.
  EXPECT_EQ(log, "Drones: warning: " + file3 + ": not found; string 3 stays silent\n");
  EXPECT_FALSE(file3.empty());
  for (const char* key : {"STRING_FILE_1", "STRING_FILE_2", "STRING_FILE_4", "STRING_FILE_5"}) {
    EXPECT_EQ(savedFile(restored, key), "::Pancham-20040724-Sa") << key;
  }
  EXPECT_GT(rms(render(restored, 3 * 48000, {256})), 1e-3);
}

// As lv2apply runs a plug-in: no features at all, the message ports left unconnected.
TEST(LV2Instantiation, WithoutAnyFeatureTheEffectsStillRunAndAddTheDrone) {
  for (const char* uri : {"urn:ovnr:drones:kelvaro-effect", "urn:ovnr:drones:miravel-effect"}) {
    SCOPED_TRACE(uri);
    const LilvPlugin* plugin = lv2test::World::get().plugin(uri);
    ASSERT_NE(plugin, nullptr);
    // A feature list ends with a null pointer, so this array is an empty list.
    const LV2_Feature* none[] = {nullptr};
    LilvInstance* instance = lilv_plugin_instantiate(plugin, 48000.0, none);
    ASSERT_NE(instance, nullptr);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // The ports keep pointers to single elements of this vector, so it gets its full size now and
    // must not grow afterwards.
    std::vector<float> controls(ports), defaults(ports);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    std::vector<float> in(512, 0.125f), out[2] = {std::vector<float>(512), std::vector<float>(512)};
    LilvNode* controlClass = lilv_new_uri(lv2test::World::get().world, LV2_CORE__ControlPort);
    for (uint32_t i = 0; i < ports; ++i) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
      const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
      // Ports that match none of these branches, the message ports among them, are left without a
      // buffer.
      if (lilv_port_is_a(plugin, port, controlClass)) {
        controls[i] = defaults[i];
        lilv_instance_connect_port(instance, i, &controls[i]);
      } else if (symbol.starts_with("in_")) {
        lilv_instance_connect_port(instance, i, in.data());
      } else if (symbol.starts_with("out_")) {
        // The comparison serves as the index: "out_right" gives 1, and another output gives 0.
        lilv_instance_connect_port(instance, i, out[symbol == "out_right"].data());
      }
    }
    lilv_node_free(controlClass);
    lilv_instance_activate(instance);
    std::vector<float> drone;
    for (int block = 0; block < 200; ++block) {
      lilv_instance_run(instance, 512);
      // Taking the constant input away leaves the drone. The value 0.125 is exact in binary, so it
      // brings no error of its own. The 200 blocks of 512 make 102400 frames, a little over two
      // seconds.
      for (float v : out[0]) drone.push_back(v - 0.125f);
    }
    EXPECT_TRUE(allFinite(drone));
    EXPECT_GT(rms(drone), 1e-3);
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
  }
}

TEST(LV2Instantiation, AnUnusableSampleRateGivesNoInstance) {
  // NaN needs its own case because every ordering comparison with it is false: a test such as
  // "rate <= 0" would let it through.
  for (double rate : {0.0, -48000.0, std::nan("")}) {
    testing::internal::CaptureStderr();
    // A refused plug-in does not make the constructor throw; it leaves the instance null, which
    // ok() reports. The capture starts first because the message is written during construction.
    Instance instance("urn:ovnr:drones:miravel", rate);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(instance.ok()) << rate;
    EXPECT_NE(log.find("sample rate"), std::string::npos) << log;
  }
}

TEST(LV2Messages, AMalformedPatchSetChangesNothing) {
  Instance instance("urn:ovnr:drones:kelvaro");
  instance.applyPreset(0);
  instance.run(256);
  // The flag is never cleared by the host, and the preset may already have used the worker.
  instance.workerUsed = false;
  // A value that is not a path, and a path for a parameter the plug-in does not have.
  instance.sendSoundFile("STRING_FILE_1", "", instance.map(LV2_ATOM__Int));
  // The tampura's slots are numbered 1 to 5, so this name belongs to none of them.
  instance.sendSoundFile("STRING_FILE_9", "/tmp/x.wav", instance.map(LV2_ATOM__Path));
  instance.run(256);
  instance.run(256);
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(savedFile(instance, "STRING_FILE_" + std::to_string(slot)), "::Pancham-20040724-Sa");
  }
  // Both messages must be turned down before a job is scheduled, not merely fail in the worker.
  EXPECT_FALSE(instance.workerUsed);
}

}  // namespace
