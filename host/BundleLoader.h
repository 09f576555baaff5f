// SPDX-License-Identifier: ISC
#pragma once

#include <string>

#include "platform/audiounit/au/ComponentCatalogue.h"
#include "platform/audiounit/au/ComponentParameters.h"

namespace dronehost {

// A plug-in bundle opened as a host opens one: its information file read for the component
// catalogue and its library loaded with dlopen, kept loaded for as long as this object lives
// (every component opened from it, and every value it handed out, must be gone by then). Any
// failure throws HostFailure naming the bundle.
class BundleLoader {
public:
  explicit BundleLoader(std::string bundlePath);
  ~BundleLoader();
  BundleLoader(const BundleLoader&) = delete;
  BundleLoader& operator=(const BundleLoader&) = delete;

  // The bundle built beside this program: <build>/bundle/Drones.component for the program
  // <build>/host/dronehost.
  static std::string besideExecutable();

  const std::string& path() const { return path_; }
  const ComponentCatalogue& catalogue() const { return catalogue_; }
  // The entry point the catalogue names for `entry`, looked up in the library.
  ComponentEntryFunction entryPoint(const ComponentCatalogue::Entry& entry) const;

private:
  std::string path_;
  ComponentCatalogue catalogue_;
  void* library_ = nullptr;
};

}  // namespace dronehost
