// SPDX-License-Identifier: ISC
#pragma once

#include <string>
#include <vector>

#include "samples/ResourceLocator.h"

// Resources as plain files "<name>.<type>" in a list of folders, searched in order.
class FolderResourceLocator final : public ResourceLocator {
public:
  explicit FolderResourceLocator(std::vector<std::string> folders);

  std::optional<std::string> resourcePath(std::string_view name,
                                          std::string_view type) const override;

private:
  std::vector<std::string> folders_;
};
