// SPDX-License-Identifier: ISC
#pragma once

#include <string>

// Base of the named objects kept in lists searched by name.
class NamedObj {
public:
  explicit NamedObj(std::string text) : name(std::move(text)) {}
  virtual ~NamedObj() = default;
  NamedObj(const NamedObj&) = delete;
  NamedObj& operator=(const NamedObj&) = delete;

  std::string name;
};
