// SPDX-License-Identifier: ISC
#include "host/BundleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "host/HostFailure.h"
#include "platform/corefoundation/cf/XMLPropertyList.h"

namespace dronehost {
namespace {

namespace fs = std::filesystem;

// The folder of the bundle's libraries for this machine, as the build lays it out.
#if defined(__x86_64__)
constexpr const char* kBinaryFolder = "x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kBinaryFolder = "aarch64-linux";
#else
#error "no bundle binary folder for this architecture"
#endif

// The one shared library in the bundle's binary folder.
std::string findLibrary(const std::string& bundle) {
  const fs::path folder = fs::path(bundle) / "Contents" / kBinaryFolder;
  std::error_code error;
  std::vector<fs::path> libraries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".so") libraries.push_back(it->path());
  }
  if (libraries.size() != 1) {
    throw HostFailure(bundle + ": not a plug-in bundle (expected one library in " +
                      folder.string() + ")");
  }
  return libraries.front().string();
}

}  // namespace

BundleLoader::BundleLoader(std::string bundlePath) : path_(std::move(bundlePath)) {
  std::error_code error;
  if (!fs::is_directory(path_, error)) {
    throw HostFailure(path_ + ": no plug-in bundle there (name one with --bundle)");
  }
  const std::string infoPath = (fs::path(path_) / "Contents" / "Info.plist").string();
  const auto info = cf::XMLPropertyList::readFile(infoPath);
  const auto catalogue =
      info && info->dictionary() ? ComponentCatalogue::fromInfoPlist(*info->dictionary())
                                 : std::nullopt;
  if (!catalogue) throw HostFailure(infoPath + ": no component catalogue");
  catalogue_ = *catalogue;
  const std::string library = findLibrary(path_);
  // Local symbols: the bundle's own copies of shared code never mix with ours. Never unloaded:
  // what the library keeps for the life of the process (its bundle records, its sample cache)
  // stays valid, as it does in hosts that keep a plug-in's code loaded once opened.
  library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!library_) throw HostFailure(library + ": cannot be loaded: " + dlerror());
}

BundleLoader::~BundleLoader() {
  if (library_) dlclose(library_);
}

std::string BundleLoader::besideExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "Drones.component";
  return (self.parent_path().parent_path() / "bundle" / "Drones.component").string();
}

ComponentEntryFunction BundleLoader::entryPoint(const ComponentCatalogue::Entry& entry) const {
  dlerror();
  void* symbol = dlsym(library_, entry.entryPoint.c_str());
  if (!symbol) {
    throw HostFailure(path_ + ": the library has no entry point " + entry.entryPoint);
  }
  return reinterpret_cast<ComponentEntryFunction>(symbol);
}

}  // namespace dronehost
