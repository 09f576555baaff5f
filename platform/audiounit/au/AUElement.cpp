// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/AUElement.h"

#include <algorithm>

namespace {

// The first entry whose id is not below `id`; entries are kept in increasing id order.
template <class Values>
auto lowerBound(Values& values, AudioUnitParameterID id) {
  // With ids 2, 5 and 9, key 5 finds the entry 5, key 6 the entry 9, and key 10 the end.
  return std::lower_bound(values.begin(), values.end(), id,
                          [](const auto& entry, AudioUnitParameterID key) {
                            return entry.first < key;
                          });
}

template <class Values>
auto findNamed(Values& values, AudioUnitParameterID id) {
  // The lower bound may be a larger id, so the id is compared again: among 2, 5 and 9, looking for
  // 6 stops at 9 and gives the end.
  const auto at = lowerBound(values, id);
  return at != values.end() && at->first == id ? at : values.end();
}

}  // namespace

// Replaces whatever the element held, named values included. The swap of the array is not atomic,
// so no other thread may read parameters while it runs.
void AUElement::UseIndexedParameters(uint32_t count) {
  auto values = std::make_unique<std::atomic<AudioUnitParameterValue>[]>(count);
  for (uint32_t i = 0; i < count; ++i) values[i].store(0.0f, std::memory_order_relaxed);
  indexedValues_ = std::move(values);
  indexedCount_ = count;
  indexed_ = true;
  namedValues_.clear();
}

bool AUElement::HasParameterID(AudioUnitParameterID id) const {
  if (indexed_) return id < indexedCount_;
  return findNamed(namedValues_, id) != namedValues_.end();
}

AudioUnitParameterValue AUElement::GetParameter(AudioUnitParameterID id) const {
  if (indexed_) {
    if (id >= indexedCount_) throw kAudioUnitErr_InvalidParameter;
    // Each value stands alone: a reader may see one parameter's new value and still another's old
    // one.
    return indexedValues_[id].load(std::memory_order_relaxed);
  }
  const auto at = findNamed(namedValues_, id);
  if (at == namedValues_.end()) throw kAudioUnitErr_InvalidParameter;
  return at->second;
}

OSStatus AUElement::SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value) {
  if (indexed_) {
    if (id >= indexedCount_) return kAudioUnitErr_InvalidParameter;
    indexedValues_[id].store(value, std::memory_order_relaxed);
    return noErr;
  }
  const auto at = lowerBound(namedValues_, id);
  if (at != namedValues_.end() && at->first == id) {
    at->second = value;
  } else {
    // Inserting at the lower bound keeps the order the searches need: 5 added to 2 and 9 gives 2,
    // 5, 9. Entries may move in memory, so named values are not for reading on another thread
    // meanwhile.
    namedValues_.insert(at, {id, value});
  }
  return noErr;
}

uint32_t AUElement::GetNumberOfParameters() const {
  return indexed_ ? indexedCount_ : static_cast<uint32_t>(namedValues_.size());
}

// Yields exactly GetNumberOfParameters ids, the number by which the caller's array is sized.
std::vector<AudioUnitParameterID> AUElement::GetParameterList() const {
  std::vector<AudioUnitParameterID> ids;
  ids.reserve(GetNumberOfParameters());
  if (indexed_) {
    for (uint32_t id = 0; id < indexedCount_; ++id) ids.push_back(id);
  } else {
    for (const auto& entry : namedValues_) ids.push_back(entry.first);
  }
  return ids;
}
