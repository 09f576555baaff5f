// SPDX-License-Identifier: ISC
#pragma once

#include "samples/ResourceLocator.h"

// The components' resources: the plug-in's own bundle (found by its identifier, once per
// process) before the host program's main bundle, each asked by the platform's bundle service.
class BundleResourceLocator final : public ResourceLocator {
public:
  std::optional<std::string> resourcePath(std::string_view name,
                                          std::string_view type) const override;
};

// The one locator the components of this process share.
const BundleResourceLocator& bundleResourceLocator();
