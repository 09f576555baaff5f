// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Bundle.h"

#include <link.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/corefoundation/cf/InfoPlist.h"

namespace fs = std::filesystem;

namespace cf {

namespace {

// Finds bundles by folder or identifier and keeps those it hands out in a registry for the rest of
// the process. Folders are first turned into a normal key, so different spellings of one path lead
// to the same Bundle. main, setMainFolder, open and withIdentifier lock the registry's mutex and
// then use its helpers, which do not lock. The mutex is not recursive, so code run under it, the
// Bundle constructor included, must not call those four.
bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The key under which a folder is remembered: absolute, with links resolved where it exists.
std::string folderKey(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  // Links could not be resolved, so the path is only tidied as text: /a/./b/../c becomes /a/c.
  if (ec) p = fs::absolute(folder, ec).lexically_normal();
  std::string key = p.string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// <B> for a binary at <B>/Contents/<arch>/<binary>.
std::optional<fs::path> packageOfBinary(const fs::path& binary) {
  // For /a/B/Contents/x/b.so two steps up give /a/B/Contents, whose parent /a/B is the package.
  const fs::path contents = binary.parent_path().parent_path();
  if (contents.filename() != "Contents") return std::nullopt;
  return contents.parent_path();
}

std::string runningExecutable() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::vector<std::string> loadedLibraryPaths() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        // The C library calls this function, and an exception must not unwind through its walk.
        try {
          // The main program has an empty name.
          if (info->dlpi_name && *info->dlpi_name) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
          }
          return 0;
        } catch (...) {
          return 1;  // out of memory: stop the walk with what was gathered
        }
      },
      &paths);
  return paths;
}

}  // namespace

// Every bundle made so far. Never destroyed, so bundles outlive anything that refers to them,
// static objects included.
struct Bundle::Registry {
  static Registry& get() {
    // The language makes this initialisation happen once even when several threads arrive
    // together.
    static Registry* const instance = new Registry;
    return *instance;
  }

  // Callers hold `mutex`.
  const Bundle* find(const std::string& key) const {
    for (const auto& b : bundles) {
      if (b->folder_ == key) return b.get();
    }
    return nullptr;
  }
  const Bundle* findOrMake(const std::string& folder) {
    const std::string key = folderKey(folder);
    if (const Bundle* known = find(key)) return known;
    // The constructor is private, which std::make_unique could not call.
    bundles.push_back(std::unique_ptr<Bundle>(new Bundle(key)));
    return bundles.back().get();
  }
  const Bundle& mainBundle() {
    // Found once and then remembered; setMainFolder() replaces it.
    if (!main) main = findOrMake(folderOfExecutable(runningExecutable()));
    return *main;
  }

  std::mutex mutex;
  // Holds pointers, so adding a bundle moves no Bundle and the addresses handed out stay good.
  std::deque<std::unique_ptr<Bundle>> bundles;
  const Bundle* main = nullptr;
};

Bundle::Bundle(std::string folder) : folder_(std::move(folder)) {
  const fs::path root(folder_);
  if (isDirectory(root / "Contents")) {
    // Without a value the identifier is empty, and withIdentifier() never matches that because it
    // turns away an empty text.
    identifier_ = InfoPlist::stringValue((root / "Contents" / "Info.plist").string(),
                                         kIdentifierKey).value_or(std::string());
    resourceFolders_.push_back((root / "Contents" / "Resources").string());
  } else {
    resourceFolders_.push_back((root / "Resources").string());
    resourceFolders_.push_back(folder_);
  }
}

const Bundle& Bundle::main() {
  Registry& r = Registry::get();
  const std::lock_guard lock(r.mutex);
  return r.mainBundle();
}

bool Bundle::setMainFolder(const std::string& folder) {
  Registry& r = Registry::get();
  const std::string chosen = folder.empty() ? folderOfExecutable(runningExecutable()) : folder;
  // An empty text skips the directory check, as it stands for the executable's folder chosen
  // above.
  if (!folder.empty() && !isDirectory(folder)) return false;
  const std::lock_guard lock(r.mutex);
  r.main = r.findOrMake(chosen);
  return true;
}

const Bundle* Bundle::open(const std::string& folder) {
  if (folder.empty() || !isDirectory(folder)) return nullptr;
  Registry& r = Registry::get();
  const std::lock_guard lock(r.mutex);
  return r.findOrMake(folder);
}

const Bundle* Bundle::withIdentifier(const String& identifier) {
  if (identifier.empty()) return nullptr;
  Registry& r = Registry::get();
  const std::lock_guard lock(r.mutex);
  // Makes the main bundle if nobody has asked for it yet, so that its identifier takes part in the
  // search below.
  r.mainBundle();
  for (const auto& b : r.bundles) {
    if (b->identifier_ == identifier.str()) return b.get();
  }
  for (const std::string& library : loadedLibraryPaths()) {
    std::error_code ec;
    const auto package = packageOfBinary(fs::absolute(library, ec));
    if (ec || !package) continue;
    const std::string key = folderKey(package->string());
    if (r.find(key)) continue;  // already made, and its identifier did not match
    // Kept out of the registry until it matches, so packages of unrelated libraries are not
    // remembered; a later search that gets this far reads their information files again.
    std::unique_ptr<Bundle> candidate(new Bundle(key));
    if (candidate->identifier_ == identifier.str()) {
      r.bundles.push_back(std::move(candidate));
      return r.bundles.back().get();
    }
  }
  return nullptr;
}

std::string Bundle::folderOfExecutable(const std::string& executablePath) {
  const fs::path exe(executablePath);
  if (const auto package = packageOfBinary(exe)) return package->string();
  return exe.parent_path().string();
}

std::optional<URL> Bundle::resourceURL(const String& name, const String& type) const {
  if (name.empty()) return std::nullopt;
  const std::string file = type.empty() ? name.str() : name.str() + "." + type.str();
  for (const std::string& folder : resourceFolders_) {
    std::error_code ec;
    // The error-code form turns an unreadable path into false, and the search moves on to the next
    // folder.
    if (fs::is_regular_file(fs::path(folder) / file, ec)) return URL::relativeTo(file, folder);
  }
  return std::nullopt;
}

}  // namespace cf
