// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audiounit/au/ComponentDescription.h"
#include "platform/corefoundation/cf/Dictionary.h"
#include "platform/corefoundation/cf/String.h"

// The components a bundle offers, as its information file lists them: under kInfoPlistKey an
// array with one dictionary per component,
//
//   name          text      "Kelvaro"
//   type          text      four characters: "aumu", "aufx" or "auvw"
//   subtype       text      four characters
//   manufacturer  text      four characters
//   version       integer   0 to 2^32 - 1
//   entryPoint    text      the symbol of the entry point the bundle's library exports
//
// A host reads it to find a component's entry point (dlsym) and opens it with its description.
class ComponentCatalogue {
public:
  static constexpr const char* kInfoPlistKey = "AudioComponents";
  static constexpr const char* kNameKey = "name";
  static constexpr const char* kTypeKey = "type";
  static constexpr const char* kSubtypeKey = "subtype";
  static constexpr const char* kManufacturerKey = "manufacturer";
  static constexpr const char* kVersionKey = "version";
  static constexpr const char* kEntryPointKey = "entryPoint";

  struct Entry {
    cf::String name;
    ComponentDescription description;
    uint32_t version = 0;
    std::string entryPoint;
  };

  ComponentCatalogue() = default;
  explicit ComponentCatalogue(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  // Nothing when the information file has no catalogue or any entry is malformed: a missing or
  // mistyped key, a code that is not four printable characters, a version out of range, or an
  // entry point that is not a C identifier.
  static std::optional<ComponentCatalogue> fromInfoPlist(const cf::Dictionary& infoPlist);
  // `infoPlist` with this catalogue under kInfoPlistKey.
  cf::Dictionary addedTo(const cf::Dictionary& infoPlist) const;

  const std::vector<Entry>& entries() const { return entries_; }
  // The first entry with this type, subtype and manufacturer; null when none has them.
  const Entry* find(const ComponentDescription& description) const;
  // The first entry of this name; null when none has it.
  const Entry* findByName(std::string_view name) const;

private:
  std::vector<Entry> entries_;
};
