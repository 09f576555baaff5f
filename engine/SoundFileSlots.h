// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "samples/AudioData.h"
#include "engine/SoundFileCache.h"
#include "samples/SoundFileStatus.h"

class ResourceLocator;

// The one owner of an engine's sound files, from a request to the free of the record a new one
// replaces. A request names a slot (a string or voice) and a file, and goes through three steps:
//
//   load     loader thread: the file's cache entry is found or made and counted, its record
//            decoded once (built-in samples through the front end's resource locator) and
//            readied for the voice (a shruti voice's loop); the slot's old entry is counted down
//            and, when no slot uses it any more, its record comes back in the load, to be freed.
//   install  the thread that sets the voices up (the control thread of the components, the
//            render thread between blocks in the LV2 port): the voice takes the new record by a
//            pointer swap that the next render block sees.
//   free     loader thread: the record the load gave back, once the install is done and no render
//            block can still read it.
//
// Loads of one engine run one at a time; an install follows its load, in the order of the loads.
// Voice is TampuraString or ShrutiString.
template <class Voice>
class SoundFileSlots {
public:
  static constexpr int32_t kSlotCount = 5;

  struct Load {
    int32_t slot = -1;  // -1: refused before anything changed (no install follows)
    typename Voice::Attachment attachment;
    SoundFileResult result;              // of the decode
    std::unique_ptr<AudioData> released;  // the replaced record, to be freed by the loader
  };

  explicit SoundFileSlots(Voice (&voices)[kSlotCount]) : voices_(voices) {}

  void setResourceLocator(const ResourceLocator* locator) { resources_ = locator; }

  // Loader thread.
  Load load(int32_t slot, const std::string& name) {
    Load load;
    if (slot < 0 || slot >= kSlotCount) {
      load.result = SoundFileResult::failed(SoundFileStatus::NotFound, "no such string");
      return load;
    }
    // A string keeps its file's name whole, as programs and saved states then write it: a longer
    // name would be saved cut and name another file next time, so it is refused and the string
    // keeps its file.
    if (name.size() >= Voice::kFileNameCapacity) {
      load.result = SoundFileResult::failed(
          SoundFileStatus::Unsupported,
          "a name of " + std::to_string(Voice::kFileNameCapacity) + " characters or more");
      return load;
    }
    // Counted before the old one is released, so choosing the file already in use keeps it loaded.
    TampuraSoundFile& chosen = cache.entryFor(name);
    ++chosen.useCount;
    TampuraSoundFile*& previous = attached_[slot];
    if (previous == nullptr) previous = &cache.entryFor(voices_[slot].fileName());
    load.released = cache.release(*previous);
    previous = &chosen;
    chosen.obtainData(resources_);
    load.slot = slot;
    load.result = chosen.result;
    load.attachment = Voice::prepareAttachment(&chosen);
    return load;
  }

  // Loader thread: decodes `name` into its cache entry without giving it to a slot, so a caller
  // can refuse a file before any slot changes; a load of it then decodes nothing again. A failed
  // decode is forgotten when no slot uses the entry, so the file is read again next time.
  SoundFileResult probe(const std::string& name) {
    TampuraSoundFile& entry = cache.entryFor(name);
    entry.obtainData(resources_);
    const SoundFileResult result = entry.result;
    if (!result.ok() && entry.useCount == 0) entry.unload();
    return result;
  }

  // The installing thread: the voice takes the load. The voice's result: a sample is available
  // (and a shruti voice started).
  bool install(const Load& load) {
    return load.slot >= 0 && voices_[load.slot].attach(load.attachment);
  }

  // The outcome of a load and its install, as the request answers it.
  static SoundFileResult outcome(const Load& load, bool installed) {
    if (!load.result.ok() || installed) return load.result;
    return SoundFileResult::failed(SoundFileStatus::Unusable,
                                   "too short to loop (fewer than 128 frames)");
  }

  SoundFileCache cache;

private:
  Voice (&voices_)[kSlotCount];
  const ResourceLocator* resources_ = nullptr;
  // The cache entry each slot uses, so a name cut to the voice's field never releases another.
  TampuraSoundFile* attached_[kSlotCount] = {};
};
