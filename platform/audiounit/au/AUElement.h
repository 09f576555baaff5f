// SPDX-License-Identifier: ISC
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audiounit/au/AudioUnitStatus.h"

// One element of a scope with its parameter store. The global element of a unit holds indexed
// parameters, ids 0 to count - 1; any other element keeps whichever ids are written to it.
// Parameters are written on the host's main thread; indexed values may be read on any thread.
class AUElement {
public:
  AUElement() = default;
  virtual ~AUElement() = default;
  AUElement(const AUElement&) = delete;
  AUElement& operator=(const AUElement&) = delete;

  // From now on the element holds exactly the ids 0 to count - 1, each with the value 0.
  void UseIndexedParameters(uint32_t count);
  bool UsesIndexedParameters() const { return indexed_; }

  bool HasParameterID(AudioUnitParameterID id) const;
  // Throws kAudioUnitErr_InvalidParameter (as an OSStatus) for an id the element does not hold.
  AudioUnitParameterValue GetParameter(AudioUnitParameterID id) const;
  // kAudioUnitErr_InvalidParameter for an id outside the indexed range; an element without
  // indexed parameters takes any id, adding it on its first write.
  OSStatus SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value);

  uint32_t GetNumberOfParameters() const;
  // The ids in increasing order.
  std::vector<AudioUnitParameterID> GetParameterList() const;

private:
  bool indexed_ = false;
  uint32_t indexedCount_ = 0;
  std::unique_ptr<std::atomic<AudioUnitParameterValue>[]> indexedValues_;
  std::vector<std::pair<AudioUnitParameterID, AudioUnitParameterValue>> namedValues_;  // by id
};
