// SPDX-License-Identifier: ISC
// Build step: writes the LV2 bundle's Turtle files.
// Usage: drones_write_lv2_turtle <bundle folder> <plug-in binary> [<UI binary>]
// (the binaries relative to the bundle folder).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lv2/BundleTurtle.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside and renamed, so a failed build never leaves half a file for hosts to read.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    out << text;
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s BUNDLE_FOLDER PLUGIN_BINARY [UI_BINARY]\n", argv[0]);
    return 1;
  }
  const std::filesystem::path bundle(argv[1]);
  const bundle_turtle::Binaries binaries{argv[2], argc == 4 ? argv[3] : ""};
  const bool withUserInterface = !binaries.userInterface.empty();
  bool ok = writeFile(bundle / "manifest.ttl", bundle_turtle::manifest(binaries));
  for (const DronePluginKind& kind : dronePluginKinds()) {
    const std::string stem = kind.fileStem;
    ok = writeFile(bundle / (stem + ".ttl"), bundle_turtle::plugin(kind, withUserInterface)) && ok;
    ok = writeFile(bundle / "presets" / (stem + ".ttl"), bundle_turtle::presets(kind)) && ok;
  }
  if (withUserInterface) ok = writeFile(bundle / "ui.ttl", bundle_turtle::userInterface()) && ok;
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write the Turtle files into %s\n", argv[0], argv[1]);
    return 2;
  }
  return 0;
}
