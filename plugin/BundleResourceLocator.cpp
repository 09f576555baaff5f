// SPDX-License-Identifier: ISC
#include "plugin/BundleResourceLocator.h"

#include "plugin/OwnBundle.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/String.h"
#include "platform/corefoundation/cf/URL.h"

namespace {
// The room the platform's path conversion is given, as the loader has always given it.
constexpr size_t kPathCapacity = 512;
}  // namespace

std::optional<std::string> BundleResourceLocator::resourcePath(std::string_view name,
                                                               std::string_view type) const {
  const auto resource = cf::String::fromASCII(std::string(name).c_str());
  const auto kind = cf::String::fromASCII(std::string(type).c_str());
  if (!resource || !kind) return std::nullopt;
  for (const cf::Bundle* bundle : {&ownBundle(), &cf::Bundle::main()}) {
    const std::optional<cf::URL> url = bundle->resourceURL(*resource, *kind);
    if (!url) continue;
    char path[kPathCapacity];
    // A path that does not fit is one that cannot be loaded: the string stays silent.
    if (!url->fileSystemPath(true, path, sizeof path)) return std::string();
    return std::string(path);
  }
  return std::nullopt;
}

const BundleResourceLocator& bundleResourceLocator() {
  static const BundleResourceLocator locator;
  return locator;
}
