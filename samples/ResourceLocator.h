// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Finds the files of the samples shipped with the plug-in, so the loader needs no knowledge of
// where a front end keeps them: each front end gives its engines one (the components look in
// their bundle and the host's, the LV2 port in its bundle folder). Loader thread; a locator is
// only read, so several loads may ask it at once.
class ResourceLocator {
public:
  virtual ~ResourceLocator() = default;

  // The file system path of the resource `name` of type `type` ("spcmi", "aiff" or "aif"): the
  // plug-in's own place searched before the host's. Nothing when neither holds one; an empty
  // path when one does but its path cannot be told (the load then fails).
  virtual std::optional<std::string> resourcePath(std::string_view name,
                                                  std::string_view type) const = 0;
};
