// SPDX-License-Identifier: ISC
#include "platform/corefoundation/cf/Dictionary.h"

#include "platform/corefoundation/cf/Value.h"

namespace cf {

namespace {

// Keeps an ordered map as a flat vector of entries, searched linearly by key text. The constructor
// and `with` both go through `findIn` to replace or append in a private vector, then freeze it
// behind a shared pointer to const, so copies can share it. Lookups for one kind run `find` first
// and then ask the value itself for that kind.
Value* findIn(std::vector<Dictionary::Entry>& entries, std::string_view key) {
  for (auto& entry : entries) {
    if (entry.first.str() == key) return &entry.second;
  }
  return nullptr;
}

}  // namespace

Dictionary::Dictionary(std::vector<Entry> entries) {
  std::vector<Entry> unique;
  unique.reserve(entries.size());
  for (auto& entry : entries) {
    // Keys end up unique, which `operator==` relies on: a=1, b=2, a=3 becomes a=3, b=2.
    if (Value* known = findIn(unique, entry.first.str())) {
      *known = std::move(entry.second);
    } else {
      unique.push_back(std::move(entry));
    }
  }
  entries_ = std::make_shared<const std::vector<Entry>>(std::move(unique));
}

Dictionary Dictionary::with(const String& key, Value value) const {
  // Works on a full copy, since other dictionaries may share the current entries.
  std::vector<Entry> entries(begin(), end());
  if (Value* known = findIn(entries, key.str())) {
    *known = std::move(value);
  } else {
    entries.emplace_back(key, std::move(value));
  }
  Dictionary changed;
  changed.entries_ = std::make_shared<const std::vector<Entry>>(std::move(entries));
  return changed;
}

size_t Dictionary::size() const { return entries_ ? entries_->size() : 0; }

const Value* Dictionary::find(std::string_view key) const {
  for (const Entry& entry : *this) {
    if (entry.first.str() == key) return &entry.second;
  }
  return nullptr;
}

template <class T>
const T* Dictionary::typed(std::string_view key, const T* (Value::*as)() const) const {
  const Value* v = find(key);
  // A missing key and a value of another kind both give null, so callers cannot tell them apart
  // here.
  return v ? (v->*as)() : nullptr;
}

const String* Dictionary::string(std::string_view key) const { return typed(key, &Value::string); }
const Number* Dictionary::number(std::string_view key) const { return typed(key, &Value::number); }
const Data* Dictionary::data(std::string_view key) const { return typed(key, &Value::data); }
const Array* Dictionary::array(std::string_view key) const { return typed(key, &Value::array); }
const Dictionary* Dictionary::dictionary(std::string_view key) const {
  return typed(key, &Value::dictionary);
}
std::optional<bool> Dictionary::boolean(std::string_view key) const {
  const Value* v = find(key);
  return v ? v->boolean() : std::nullopt;
}

const Dictionary::Entry* Dictionary::begin() const { return entries_ ? entries_->data() : nullptr; }
// A default-made dictionary has no vector at all; null plus 0 is still null, so loops over it
// simply end at once.
const Dictionary::Entry* Dictionary::end() const { return begin() + size(); }

bool Dictionary::operator==(const Dictionary& other) const {
  // With equal sizes and unique keys, finding each of our keys in the other one is enough; no
  // second pass the other way is needed.
  if (size() != other.size()) return false;
  for (const Entry& entry : *this) {
    const Value* theirs = other.find(entry.first.str());
    if (!theirs || !(*theirs == entry.second)) return false;
  }
  return true;
}

}  // namespace cf
