// SPDX-License-Identifier: ISC
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/BundleFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/String.h"

namespace fs = std::filesystem;

namespace {

// Checks how a bundle is found and what it then offers: by folder, by identifier, through a loaded
// library, or as the main bundle of the process. The tests build small folder trees in a temporary
// directory, open them and ask for resources by name and type. Bundles stay registered for the
// whole process, so identifiers used in one test remain known in the next. This helper
// dereferences the conversion result unchecked, so its text must be plain ASCII.
cf::String text(const char* s) { return *cf::String::fromASCII(s); }

// Creates the missing parent folders too, since opening the stream would not.
void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

// Bundles report their folder with links resolved, so expected paths must be resolved as well. The
// path has to exist already, because canonical() throws otherwise.
std::string realFolder(const fs::path& p) { return fs::canonical(p).string(); }

// The folder of the resource URL found, or "" when none was.
std::string foundIn(const cf::Bundle& bundle, const char* name, const char* type) {
  const auto url = bundle.resourceURL(text(name), text(type));
  return url ? url->baseFolder() : std::string();
}

}  // namespace

// The package folder is the answer only when the executable lies exactly one folder below
// Contents. With /a/Contents/host it lies too high and with /a/Contents/x/y/host too deep, so both
// give the executable's own folder. The paths need not exist.
TEST(Bundle, FolderOfExecutable) {
  struct Case {
    const char* exe;
    const char* folder;
  } cases[] = {
      {"/opt/Host.app/Contents/x86_64-linux/host", "/opt/Host.app"},
      {"/opt/Plugin.component/Contents/aarch64-linux/host", "/opt/Plugin.component"},
      {"/usr/bin/host", "/usr/bin"},
      {"/a/Contents/host", "/a/Contents"},
      {"/a/Contents/x/y/host", "/a/Contents/x/y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cf::Bundle::folderOfExecutable(c.exe), c.folder) << c.exe;
  }
}

TEST(Bundle, PlainFolderHasResourcesInItsResourcesFolderThenInItself) {
  fixtures::TempDir dir;
  touch(dir.path / "Resources" / "both.aiff");
  touch(dir.path / "both.aiff");
  touch(dir.path / "top.aif");
  touch(dir.path / "Resources" / "README");
  // A directory named like a resource file, to show that the lookup checks the kind of entry and
  // not just the name.
  fs::create_directories(dir.path / "Resources" / "folder.spcmi");

  const cf::Bundle* bundle = cf::Bundle::open(dir.path.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->identifier(), "");
  const std::string folder = realFolder(dir.path);
  // The file exists in both places, and the Resources folder wins. The next lookup falls through
  // to the bundle folder because only that one has the file.
  EXPECT_EQ(foundIn(*bundle, "both", "aiff"), folder + "/Resources");
  EXPECT_EQ(foundIn(*bundle, "top", "aif"), folder);
  EXPECT_EQ(foundIn(*bundle, "README", ""), folder + "/Resources");
  EXPECT_EQ(foundIn(*bundle, "top", "aiff"), "");
  EXPECT_EQ(foundIn(*bundle, "TOP", "aif"), "");  // names are exact
  EXPECT_EQ(foundIn(*bundle, "folder", "spcmi"), "");  // a directory is no resource
  EXPECT_EQ(foundIn(*bundle, "", "aif"), "");

  const auto url = bundle->resourceURL(text("both"), text("aiff"));
  ASSERT_TRUE(url);
  EXPECT_EQ(url->fileSystemPath(true), folder + "/Resources/both.aiff");
}

TEST(Bundle, PackageHasResourcesOnlyInContentsResourcesAndAnIdentifier) {
  fixtures::TempDir dir;
  const fs::path package = dir.path / "Own.component";
  fixtures::makePackage(package, "org.example.own");
  touch(package / "Contents" / "Resources" / "tone.spcmi");
  // These two files are decoys in the places where a plain folder would be searched. In a package
  // neither may be found.
  touch(package / "beside.spcmi");
  touch(package / "Resources" / "beside.spcmi");

  const cf::Bundle* bundle = cf::Bundle::open(package.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->identifier(), "org.example.own");
  EXPECT_EQ(foundIn(*bundle, "tone", "spcmi"), realFolder(package) + "/Contents/Resources");
  EXPECT_EQ(foundIn(*bundle, "beside", "spcmi"), "");

  // Opening the same folder again, under another spelling, gives the same bundle.
  EXPECT_EQ(cf::Bundle::open((package / "Contents" / "..").string() + "/"), bundle);
  // Opening the package was enough to make it known by its identifier.
  EXPECT_EQ(cf::Bundle::withIdentifier(text("org.example.own")), bundle);
}

// A missing, malformed or unsuitable information file must not keep the bundle from opening. It
// only leaves the bundle without an identifier. The cases go from no file, through text that is no
// property list, to a list whose key is absent, whose value is a number, or whose top level is no
// dictionary.
TEST(Bundle, InformationFileWithoutUsableIdentifierGivesNone) {
  fixtures::TempDir dir;
  struct Case {
    const char* folder;
    const char* info;  // null: no file
  } cases[] = {
      {"NoFile.component", nullptr},
      {"NotAPlist.component", "BundleIdentifier = org.example.bad"},
      {"NoKey.component", "<plist version=\"1.0\"><dict><key>Other</key><string>x</string>"
                          "</dict></plist>"},
      {"NotText.component", "<plist version=\"1.0\"><dict><key>BundleIdentifier</key>"
                            "<integer>7</integer></dict></plist>"},
      {"NotADict.component", "<plist version=\"1.0\"><string>org.example.x</string></plist>"},
  };
  for (const Case& c : cases) {
    const fs::path package = dir.path / c.folder;
    // Contents is made in each case, so the first one lacks just the information file and not the
    // package layout.
    fs::create_directories(package / "Contents");
    if (c.info) std::ofstream(package / "Contents" / "Info.plist") << c.info;
    const cf::Bundle* bundle = cf::Bundle::open(package.string());
    ASSERT_NE(bundle, nullptr) << c.folder;
    EXPECT_EQ(bundle->identifier(), "") << c.folder;
  }
  EXPECT_EQ(cf::Bundle::open((dir.path / "missing").string()), nullptr);
  EXPECT_EQ(cf::Bundle::withIdentifier(text("org.example.nobody")), nullptr);
  EXPECT_EQ(cf::Bundle::withIdentifier(text("")), nullptr);
}

TEST(Bundle, LoadedLibraryLeadsToItsBundle) {
  const cf::String id = text(LOADED_PLUGIN_ID);
  // Without this check a bundle registered earlier could satisfy the lookup below, and the test
  // would say nothing about the library.
  ASSERT_EQ(cf::Bundle::withIdentifier(id), nullptr) << "found before the library was loaded";

  void* library = dlopen(LOADED_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // Nothing has opened this bundle by its folder, so the lookup has to get there from the library
  // just loaded.
  const cf::Bundle* bundle = cf::Bundle::withIdentifier(id);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->folder(), realFolder(LOADED_PLUGIN_BUNDLE));
  EXPECT_EQ(bundle->identifier(), LOADED_PLUGIN_ID);
  EXPECT_EQ(bundle->resourceFolders().at(0), realFolder(LOADED_PLUGIN_BUNDLE) + "/Contents/Resources");
  // Closed before the last lookup, so that the answer cannot depend on the library still being
  // loaded.
  dlclose(library);

  // Remembered once found.
  EXPECT_EQ(cf::Bundle::withIdentifier(id), bundle);
}

TEST(Bundle, MainBundleIsTheExecutablesFolderUntilAHostSetsAnother) {
  ASSERT_TRUE(cf::Bundle::setMainFolder(""));
  // Kept as a reference for the whole test, to be compared again after the main folder has
  // changed.
  const cf::Bundle& fromExecutable = cf::Bundle::main();
  // On Linux this link names the running program. The test program does not sit in a package, so
  // the folder expected is the one that holds it.
  EXPECT_EQ(fromExecutable.folder(), realFolder(fs::read_symlink("/proc/self/exe").parent_path()));

  fixtures::TempDir dir;
  ASSERT_TRUE(cf::Bundle::setMainFolder(dir.path.string()));
  EXPECT_EQ(cf::Bundle::main().folder(), realFolder(dir.path));
  // A folder that does not exist is refused, and the main bundle set before stays in force.
  EXPECT_FALSE(cf::Bundle::setMainFolder((dir.path / "missing").string()));
  EXPECT_EQ(cf::Bundle::main().folder(), realFolder(dir.path));

  // A bundle handed out before stays valid after the main bundle changed.
  EXPECT_EQ(fromExecutable.folder(), realFolder(fs::read_symlink("/proc/self/exe").parent_path()));
  ASSERT_TRUE(cf::Bundle::setMainFolder(""));
  // Compares addresses: going back gives the very same bundle, not a second one for the same
  // folder.
  EXPECT_EQ(&cf::Bundle::main(), &fromExecutable);
}
