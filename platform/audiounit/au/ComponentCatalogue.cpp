// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/ComponentCatalogue.h"

#include "platform/corefoundation/cf/Value.h"

namespace {

// Reads the component list out of a bundle's information dictionary, writes it back and looks
// entries up. Reading builds a complete entry from each array item before adding it, and writing
// turns the same fields back into dictionaries under the same keys. Both lookups scan in list
// order and return pointers into the catalogue's own vector, so a result is valid only while that
// catalogue lives and is not assigned to.
constexpr size_t kMaxSymbolLength = 255;

// The conversion's result is dereferenced unchecked, so the text must be ASCII; the callers pass
// the catalogue's key constants.
cf::String key(const char* text) { return *cf::String::fromASCII(text); }

bool isCIdentifier(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > kMaxSymbolLength) return false;
  for (size_t i = 0; i < symbol.size(); ++i) {
    const char c = symbol[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // A digit is accepted only after the first character: Unit2 passes, 2Unit does not.
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::optional<OSType> codeUnder(const cf::Dictionary& entry, const char* name) {
  const cf::String* text = entry.string(name);
  // An absent text gives the same empty result as one that is not a valid code, so entryFrom needs
  // a single test for both.
  return text ? fourCharCodeFromText(text->str()) : std::nullopt;
}

std::optional<ComponentCatalogue::Entry> entryFrom(const cf::Value& value) {
  const cf::Dictionary* entry = value.dictionary();
  if (!entry) return std::nullopt;
  const cf::String* name = entry->string(ComponentCatalogue::kNameKey);
  const cf::String* symbol = entry->string(ComponentCatalogue::kEntryPointKey);
  const cf::Number* version = entry->number(ComponentCatalogue::kVersionKey);
  const auto type = codeUnder(*entry, ComponentCatalogue::kTypeKey);
  const auto subtype = codeUnder(*entry, ComponentCatalogue::kSubtypeKey);
  const auto manufacturer = codeUnder(*entry, ComponentCatalogue::kManufacturerKey);
  // The null tests come first because the later ones use the pointers. The range is tested on the
  // 64-bit value, since the cast to uint32_t below would turn 4294967296 into 0.
  if (!name || !symbol || !isCIdentifier(symbol->str()) || !version || !version->isInteger() ||
      version->int64Value() < 0 || version->int64Value() > int64_t{UINT32_MAX} || !type ||
      !subtype || !manufacturer) {
    return std::nullopt;
  }
  ComponentCatalogue::Entry made;
  made.name = *name;
  made.description.componentType = *type;
  made.description.componentSubType = *subtype;
  made.description.componentManufacturer = *manufacturer;
  made.version = static_cast<uint32_t>(version->int64Value());
  made.entryPoint = symbol->str();
  return made;
}

cf::Value codeValue(OSType code) {
  // Code bytes that do not form valid UTF-8 give a default string instead of a failure.
  return cf::Value(cf::String::fromUTF8(fourCharCodeText(code)).value_or(cf::String()));
}

}  // namespace

std::optional<ComponentCatalogue> ComponentCatalogue::fromInfoPlist(
    const cf::Dictionary& infoPlist) {
  const cf::Array* list = infoPlist.array(kInfoPlistKey);
  if (!list) return std::nullopt;
  std::vector<Entry> entries;
  entries.reserve(list->size());
  for (const cf::Value& value : *list) {
    auto entry = entryFrom(value);
    // One malformed entry rejects the whole list, while an array with no items gives a catalogue
    // with no entries.
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return ComponentCatalogue(std::move(entries));
}

cf::Dictionary ComponentCatalogue::addedTo(const cf::Dictionary& infoPlist) const {
  std::vector<cf::Value> list;
  list.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    list.emplace_back(cf::Dictionary({
        {key(kNameKey), cf::Value(entry.name)},
        {key(kTypeKey), codeValue(entry.description.componentType)},
        {key(kSubtypeKey), codeValue(entry.description.componentSubType)},
        {key(kManufacturerKey), codeValue(entry.description.componentManufacturer)},
        {key(kVersionKey), cf::Value(cf::Number::integer(entry.version))},
        {key(kEntryPointKey), cf::Value(cf::String::fromUTF8(entry.entryPoint).value_or(cf::String()))},
    }));
  }
  return infoPlist.with(key(kInfoPlistKey), cf::Value(cf::Array(std::move(list))));
}

const ComponentCatalogue::Entry* ComponentCatalogue::find(
    const ComponentDescription& description) const {
  for (const Entry& entry : entries_) {
    const ComponentDescription& d = entry.description;
    // The flags and their mask are left out, so a description that differs only there still
    // matches; operator== would compare them as well.
    if (d.componentType == description.componentType &&
        d.componentSubType == description.componentSubType &&
        d.componentManufacturer == description.componentManufacturer) {
      return &entry;
    }
  }
  return nullptr;
}

const ComponentCatalogue::Entry* ComponentCatalogue::findByName(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.name.str() == name) return &entry;
  }
  return nullptr;
}
