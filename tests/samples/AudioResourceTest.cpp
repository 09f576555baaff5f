// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "samples/AudioResource.h"
#include "samples/FolderResourceLocator.h"
#include "tests/support/BundleFixtures.h"
#include "plugin/BundleResourceLocator.h"
#include "plugin/OwnBundle.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/SpcmiFixtures.h"
#include "samples/TampuraSoundFile.h"
#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/Bundle.h"

namespace fs = std::filesystem;

namespace {

// The own bundle is looked up once per process, so both bundles exist before any test runs: a
// package carrying the build's identifier, opened as a host opens a plug-in bundle, and a plain
// folder as the host's main bundle. Tests put resource files into them and take them out again.
class BundlesEnvironment : public ::testing::Environment {
public:
  // The order matters: the package and the host folder must be on disk before they are opened as
  // bundles, and fs::canonical throws for a path that does not exist. The canonical paths have
  // symbolic links resolved, because tests compare them as strings with the path a loaded record
  // reports.
  void SetUp() override {
    root = std::make_unique<fixtures::TempDir>();
    const fs::path own = root->path / "Own.component";
    const fs::path main = root->path / "Host";
    fixtures::makePackage(own, ownBundleIdentifier());
    fs::create_directories(main / "Resources");
    ASSERT_NE(cf::Bundle::open(own.string()), nullptr);
    ASSERT_TRUE(cf::Bundle::setMainFolder(main.string()));
    ownResources = fs::canonical(own / "Contents" / "Resources");
    mainResources = fs::canonical(main / "Resources");
  }
  // Lets go of the folder once all tests have run instead of leaving it to static destruction at
  // exit.
  void TearDown() override { root.reset(); }

  // Static, so that fixtures and free functions can reach the folders without holding the
  // environment object. All three stay empty until SetUp has run.
  static inline std::unique_ptr<fixtures::TempDir> root;
  static inline fs::path ownResources;
  static inline fs::path mainResources;
};

// The initializer registers the environment before main starts. GoogleTest takes ownership of the
// object, so nothing here may delete it; the variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment* const gBundles =
    ::testing::AddGlobalTestEnvironment(new BundlesEnvironment);

// One-frame mono files holding the 16-bit sample 16384: 0.5 through the WAVE and AIFF readers,
// 16384 / 32767 through the SPCMI reader, so a test sees which reader decoded a file.
constexpr int32_t kSample = 16384;
// 16384 / 32768 is exactly 0.5, while 16384 / 32767 is about 0.500015. The two differ as floats,
// so an exact comparison tells the SPCMI reader from the others, but not the WAVE reader from the
// AIFF reader.
constexpr float kByWaveOrAiff = 0.5f;
constexpr float kBySpcmi = 16384.0f / 32767.0f;

// The sample can be chosen so that a test can write two versions of one file and see which of them
// was read.
fixtures::ByteWriter spcmiBytes(int32_t sample = kSample) {
  return fixtures::spcmiFile({.channels = 1, .bytesPerSample = 2, .frames = 1},
                             fixtures::spcmiIntSamples(2, {sample}));
}
fixtures::ByteWriter aiffBytes() { return fixtures::aiffFile(fixtures::Pcm{1, 16, {kSample}}); }
fixtures::ByteWriter waveBytes() { return fixtures::waveFile(fixtures::Pcm{1, 16, {kSample}}); }

enum class Where { Own, Main };

// Usable only inside tests: before the environment's SetUp the paths are still empty.
fs::path resourcesOf(Where where) {
  return where == Where::Own ? BundlesEnvironment::ownResources
                             : BundlesEnvironment::mainResources;
}

class BuiltInSample : public ::testing::Test {
protected:
  // Puts a resource file into a bundle: SPCMI bytes for ".spcmi", AIFF bytes for anything else.
  fs::path put(Where where, const std::string& file) {
    const fs::path path = resourcesOf(where) / file;
    // Names may contain folders, as the path length test needs, so the parents are made first.
    fs::create_directories(path.parent_path());
    const bool spcmi = path.extension() == ".spcmi";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
    // return a path.
    EXPECT_TRUE((spcmi ? spcmiBytes() : aiffBytes()).save(path.string())) << path;
    return path;
  }
  // Empties both Resources folders but keeps the folders themselves, as the bundles opened on them
  // serve the whole process. Besides TearDown, the search order test calls this between its cases.
  static void removeResources() {
    for (Where w : {Where::Own, Where::Main}) {
      for (const auto& entry : fs::directory_iterator(resourcesOf(w))) fs::remove_all(entry);
    }
  }
  void TearDown() override { removeResources(); }
};

}  // namespace

// The cases pin a search order. The type comes first: spcmi, then aiff, then aif. Within one type
// the name as asked for goes before its lower-case form, and for each form the own bundle goes
// before the main one. So an exact name in the main bundle beats a lower-case one in the own
// bundle, and a lower-case spcmi in the main bundle beats an exact aiff in the own one.
TEST_F(BuiltInSample, FirstMatchByTypeThenBundleThenCase) {
  struct File {
    Where where;
    const char* name;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    // The file that must win; empty when none of the planted files may be found.
    std::optional<File> used;
  } cases[] = {
      {"own bundle before main bundle",
       {{Where::Own, "Pancham-20040724-Sa.spcmi"}, {Where::Main, "Pancham-20040724-Sa.spcmi"}},
       File{Where::Own, "Pancham-20040724-Sa.spcmi"}},
      {"exact name in main before lower-case name in own",
       {{Where::Own, "pancham-20040724-sa.spcmi"}, {Where::Main, "Pancham-20040724-Sa.spcmi"}},
       File{Where::Main, "Pancham-20040724-Sa.spcmi"}},
      {"lower-case name, own before main",
       {{Where::Main, "pancham-20040724-sa.spcmi"}, {Where::Own, "pancham-20040724-sa.spcmi"}},
       File{Where::Own, "pancham-20040724-sa.spcmi"}},
      {"spcmi anywhere before aiff anywhere",
       {{Where::Own, "Pancham-20040724-Sa.aiff"}, {Where::Main, "pancham-20040724-sa.spcmi"}},
       File{Where::Main, "pancham-20040724-sa.spcmi"}},
      {"aiff before aif",
       {{Where::Own, "Pancham-20040724-Sa.aif"}, {Where::Main, "pancham-20040724-sa.aiff"}},
       File{Where::Main, "pancham-20040724-sa.aiff"}},
      {"only a lower-case aif: third type, AIFF reader",
       {{Where::Own, "pancham-20040724-sa.aif"}},
       File{Where::Own, "pancham-20040724-sa.aif"}},
      {"other types and cases are not looked for",
       {{Where::Own, "Pancham-20040724-Sa.wav"}, {Where::Main, "PANCHAM-20040724-SA.spcmi"},
        {Where::Own, "Pancham-20040724-Sa.AIFF"}, {Where::Main, "Pancham-20040724-Sa"}},
       std::nullopt},
  };
  const std::string request = "::Pancham-20040724-Sa";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const File& f : c.files) put(f.where, f.name);

    AudioResource resource(request, &bundleResourceLocator());
    // The resource keeps the name with its "::" prefix, even when the lookup fails.
    EXPECT_EQ(resource.name, request);
    if (!c.used) {
      EXPECT_FALSE(resource.ok);
      EXPECT_EQ(resource.data, nullptr);
    } else {
      ASSERT_TRUE(resource.ok);
      // Must stop the test here, since the lines below read through the pointer.
      ASSERT_NE(resource.data, nullptr);
      const std::string path = (resourcesOf(c.used->where) / c.used->name).string();
      const bool spcmi = fs::path(path).extension() == ".spcmi";
      EXPECT_EQ(resource.data->path, path);
      // An SPCMI record is named by its path, the others by the name asked for.
      EXPECT_EQ(resource.data->name, spcmi ? path : request);
      EXPECT_TRUE(resource.data->loaded);
      // The value shows that the winning file was also decoded by the reader its type calls for,
      // not just found.
      EXPECT_EQ(resource.data->left[0], spcmi ? kBySpcmi : kByWaveOrAiff);
    }
    // Without this, a file left from one case could win the search in the next.
    removeResources();
  }
}

TEST_F(BuiltInSample, PathMustFitInItsBuffer) {
  // A resource name with folders in it, so the path reaches the buffer's 512 bytes.
  const auto nameForPathLength = [](size_t total) {
    // The characters no name can change: the folder, the slash and the type.
    const size_t fixed = BundlesEnvironment::mainResources.string().size() + 1 + 6;  // "/" ".spcmi"
    std::string name;
    while (total - fixed - name.size() > 201) name += std::string(200, 'd') + "/";
    // With a folder path of 40 characters, 47 are fixed and a total of 511 leaves 464. Two folders
    // of 200 characters and a slash take 402, and 62 times 'f' fill the rest. Going on only above
    // 201 leaves at least one character for the file name and keeps each path component short
    // enough for usual file systems.
    return name + std::string(total - fixed - name.size(), 'f');
  };
  // 511 characters and the terminating zero fill 512 bytes exactly; one character more no longer
  // fits.
  const std::string fits = nameForPathLength(511);
  const std::string tooLong = nameForPathLength(512);
  ASSERT_EQ(put(Where::Main, fits + ".spcmi").string().size(), 511u);
  // The longer file is really there too, so the failure below comes from its length and not from a
  // missing file.
  ASSERT_EQ(put(Where::Main, tooLong + ".spcmi").string().size(), 512u);

  EXPECT_TRUE(AudioResource("::" + fits, &bundleResourceLocator()).ok);
  AudioResource failed("::" + tooLong, &bundleResourceLocator());
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.data, nullptr);
}

TEST_F(BuiltInSample, NamesThatCannotBeLookedUpFail) {
  // The name holds a two-byte UTF-8 letter. The file exists under that very name, so the failed
  // lookup is not for want of a file.
  put(Where::Main, "T\xC3\xB3n.spcmi");
  put(Where::Own, ".spcmi");
  // This one is found by its name and type, but its text cannot be decoded, so the resource must
  // fail after the lookup has succeeded.
  ASSERT_TRUE(fixtures::ByteWriter().text("not a sample").save(
      (resourcesOf(Where::Own) / "Broken.aif").string()));

  for (const char* name : {"::T\xC3\xB3n", "::", "::Missing", "::Broken"}) {
    AudioResource resource(name, &bundleResourceLocator());
    EXPECT_FALSE(resource.ok) << name;
    EXPECT_EQ(resource.data, nullptr) << name;
  }
}

namespace {

// Runs in a fresh folder made the current directory, so short relative names can be tested.
class SoundFilePath : public ::testing::Test {
protected:
  // The old folder has to be remembered before the switch, or TearDown could not go back to it.
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(dir.path);
  }
  // Runs before the member dir is destroyed, so the process does not stay in a folder that is
  // going away, and later tests start where they would have without this fixture.
  void TearDown() override { fs::current_path(previous); }

  fixtures::TempDir dir;
  fs::path previous;
};

}  // namespace

// Content and name vary separately. The names that must fail for their extension hold good WAVE
// bytes, so only the name can be the cause.
TEST_F(SoundFilePath, ExtensionChoosesTheReaderWithoutRegardToCase) {
  enum Content { Wave, Aiff, Spcmi };
  struct Case {
    const char* name;
    Content content;
    std::optional<float> decoded;  // nothing: the load fails
  } cases[] = {
      {"Sound.WAV", Wave, kByWaveOrAiff},
      {"tone.Wave", Wave, kByWaveOrAiff},
      // The WAVE reader refuses AIFF bytes; the fallback decoder takes them all the same.
      {"tone.wav", Aiff, kByWaveOrAiff},
      {"tone.AIFF", Aiff, kByWaveOrAiff},
      {"tone.aifc", Aiff, kByWaveOrAiff},
      {"tone.Aif", Aiff, kByWaveOrAiff},
      {"wave.aif", Wave, kByWaveOrAiff},
      {"a.spcmi", Spcmi, kBySpcmi},      // 7 characters
      {"b.SpCmI", Spcmi, kBySpcmi},
      {".spcmi", Spcmi, std::nullopt},   // 6 characters
      {"tone.mp3", Wave, std::nullopt},
      {"tone.wav.txt", Wave, std::nullopt},
      {"tonewav", Wave, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = c.content == Wave ? waveBytes() : c.content == Aiff ? aiffBytes()
                                                                          : spcmiBytes();
    // The bare name is resolved against the current directory, which the fixture has set to its
    // own folder.
    ASSERT_TRUE(bytes.save(c.name));

    AudioResource resource(c.name);
    // ASSERT, so that a load that wrongly fails does not go on to read through a null record.
    ASSERT_EQ(resource.ok, c.decoded.has_value());
    if (!c.decoded) {
      EXPECT_EQ(resource.data, nullptr);
      continue;
    }
    ASSERT_NE(resource.data, nullptr);
    EXPECT_EQ(resource.data->left[0], *c.decoded);
    EXPECT_EQ(resource.data->name, c.name);
    // A plain file's record carries the given name as its path too, unchanged: it is not made
    // absolute.
    EXPECT_EQ(resource.data->path, c.name);
  }
}

TEST_F(SoundFilePath, NamesOfAThousandCharactersFail) {
  // Real files at paths of 999 and 1000 characters.
  const auto pathOfLength = [&](size_t total) {
    std::string path = dir.path.string() + "/";
    while (total - path.size() > 205) path += std::string(200, 'd') + "/";
    fs::create_directories(path);
    // The last four characters are ".wav". If the folder and its slash take 30 characters, a total
    // of 999 leaves 969; four folders of 201 reduce that to 165, filled by 161 times 'f' and the
    // extension. Stopping at 205 or fewer keeps at least one 'f' and a file name of at most 205
    // characters.
    return path + std::string(total - path.size() - 4, 'f') + ".wav";
  };
  const std::string longest = pathOfLength(999);
  const std::string tooLong = pathOfLength(1000);
  ASSERT_EQ(longest.size(), 999u);
  ASSERT_EQ(tooLong.size(), 1000u);
  ASSERT_TRUE(waveBytes().save(longest));
  ASSERT_TRUE(waveBytes().save(tooLong));

  EXPECT_TRUE(AudioResource(longest).ok);
  EXPECT_FALSE(AudioResource(tooLong).ok);
  // The length 11 is given because a string built from the literal alone would end at the zero and
  // become "tone.wav".
  EXPECT_FALSE(AudioResource(std::string("tone.wav\0.x", 11)).ok);  // a zero inside the name
}

TEST_F(SoundFilePath, SoundFileIsReadAgainFromDiskAfterUnloading) {
  // The bare name and dir.file below lead to the same file, as the current directory is dir.
  ASSERT_TRUE(spcmiBytes(1000).save("string.spcmi"));
  TampuraSoundFile file(dir.file("string.spcmi"));

  AudioData* first = file.obtainData();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->left[0], 1000 / 32767.0f);

  // While in use the record stays as it was loaded, whatever happens on disk.
  ASSERT_TRUE(spcmiBytes(-2000).save("string.spcmi"));
  // The same pointer comes back: the record is kept and not read again.
  EXPECT_EQ(file.obtainData(), first);
  EXPECT_EQ(first->left[0], 1000 / 32767.0f);

  // Switched away from and back to: the new contents.
  const std::unique_ptr<AudioData> released = file.unload();
  EXPECT_EQ(released.get(), first);
  EXPECT_EQ(file.data, nullptr);
  AudioData* again = file.obtainData();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->left[0], -2000 / 32767.0f);
}

TEST_F(SoundFilePath, FailedLoadIsTriedAgainOnlyAfterUnloading) {
  TampuraSoundFile file(dir.file("late.wav"));
  EXPECT_EQ(file.obtainData(), nullptr);

  ASSERT_TRUE(waveBytes().save("late.wav"));
  // The file is now good, but the failed attempt is remembered, so the disk is not tried again.
  EXPECT_EQ(file.obtainData(), nullptr);
  EXPECT_TRUE(file.loadAttempted);

  // There is no record to return; the call matters for clearing the mark, which lets the next
  // obtainData succeed.
  EXPECT_EQ(file.unload(), nullptr);
  ASSERT_NE(file.obtainData(), nullptr);
  EXPECT_EQ(file.data->left[0], kByWaveOrAiff);
}

TEST(AudioResource, ABuiltInSetBringsItsZonesAndABrokenZoneFailsTheLoad) {
  fixtures::TempDir dir;
  const auto write = [&](const std::string& name, const std::string& rate, int frames) {
    fixtures::SpcmiHeader h;
    h.rate = rate;
    h.frames = frames;
    const std::vector<int32_t> values(static_cast<size_t>(2 * frames), 1000);
    // ASSERT leaves only this lambda, not the test, when saving fails.
    ASSERT_TRUE(fixtures::spcmiFile(h, fixtures::spcmiIntSamples(2, values)).save(dir.file(name)));
  };
  write("reed.spcmi", "44100", 300);
  write("reed~1.spcmi", "88200", 300);
  write("reed~2.spcmi", "31183.9", 300);
  write("reed~4.spcmi", "22050", 300);  // after a gap: not part of the set
  const FolderResourceLocator folder({dir.path.string()});

  AudioResource set("::reed", &folder);
  ASSERT_TRUE(set.ok);
  // The numbered files are followed from ~1 upwards until one is absent. With ~3 absent, ~4 is
  // never reached, and the two zones are ~1 and ~2 in that order, as their rates show.
  ASSERT_EQ(set.data->zones.size(), 2u);
  EXPECT_EQ(set.data->zones[0]->sampleRate, 88200.0f);
  EXPECT_EQ(set.data->zones[1]->sampleRate, 31183.9f);
  EXPECT_EQ(set.data->zones[1]->frames, 300);
  // A user's file is one recording, whatever lies beside it.
  EXPECT_TRUE(AudioResource(dir.file("reed.spcmi")).data->zones.empty());

  // The 300 frames take 1200 bytes of samples, so 100 bytes cannot hold them. The main recording
  // is still whole, yet the set as a whole must fail, and the reason must name the zone at fault.
  std::filesystem::resize_file(dir.file("reed~2.spcmi"), 100);
  AudioResource broken("::reed", &folder);
  EXPECT_FALSE(broken.ok);
  EXPECT_EQ(broken.result.status, SoundFileStatus::Unusable);
  EXPECT_NE(broken.result.reason.find("reed~2"), std::string::npos) << broken.result.reason;
}
