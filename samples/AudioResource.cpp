// SPDX-License-Identifier: ISC
#include "samples/AudioResource.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "samples/AIFFReader_File.h"
#include "samples/ResourceLocator.h"
#include "samples/SPCMIReader.h"
#include "samples/SampleTakes.h"
#include "samples/SharedReaders.h"
#include "samples/SndfileDecoder.h"
#include "samples/WAVEReader_File.h"

namespace {

constexpr size_t kMaxPathLength = 999;
constexpr size_t kMinSpcmiPathLength = 7;  // at least one character before ".spcmi"
constexpr size_t kBuiltInPathCapacity = 512;

// The one WAVE and the one AIFF reader serve one load at a time; loads from several loader
// threads (the worker threads of several plug-in instances) take turns here. Never taken on a
// render thread.
std::mutex gSharedReadersMutex;

std::atomic<uint64_t> gDecodes{0};

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view s : suffixes) {
    if (endsWithIgnoringCase(text, s)) return true;
  }
  return false;
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

std::string lowercased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

uint64_t AudioResource::decodeCount() { return gDecodes.load(std::memory_order_relaxed); }

AudioResource::AudioResource(std::string n, const ResourceLocator* locator)
    : name(std::move(n)), resources(locator) {
  gDecodes.fetch_add(1, std::memory_order_relaxed);
  try {
    ok = load();
  } catch (...) {
    // Out of memory or a failing platform service: the load fails like any other.
    ok = false;
    refuse(SoundFileStatus::NoMemory, "out of memory");
  }
  if (!ok) {
    data.reset();
    if (result.ok()) result = SoundFileResult::failed(SoundFileStatus::Unsupported, "cannot load");
  } else {
    result = SoundFileResult{};
  }
}

bool AudioResource::refuse(SoundFileStatus status, std::string reason) {
  result = SoundFileResult::failed(status, std::move(reason));
  return false;
}

AudioResource::~AudioResource() = default;

bool AudioResource::load() {
  // The name is handed on as a C text: one with a zero inside would name another file.
  if (name.find('\0') != std::string::npos) {
    return refuse(SoundFileStatus::NotFound, "a name with a zero byte in it");
  }
  if (name.starts_with("::")) return loadBuiltIn(name.substr(2));

  const size_t length = name.size();
  if (length > kMaxPathLength) {
    return refuse(SoundFileStatus::NotFound, "a name of 1000 characters or more");
  }
  if (endsWithAny(name, {".aiff", ".aifc", ".aif"})) {
    return loadWith(sharedAiffReader(), name, true);
  }
  if (endsWithAny(name, {".wave", ".wav"})) return loadWith(sharedWaveReader(), name, true);
  if (length >= kMinSpcmiPathLength && endsWithIgnoringCase(name, ".spcmi")) {
    return loadSPCMI(name);
  }
  if (endsWithAny(name, {".flac", ".ogg", ".oga", ".opus"})) return loadWithSndfile(name);
  return refuse(SoundFileStatus::Unsupported,
                "not a kind of sound file that loads (the names that do end in .wav, .wave, "
                ".aif, .aiff, .aifc, .flac, .ogg, .oga, .opus or .spcmi)");
}

bool AudioResource::loadBuiltIn(const std::string& resourceName) {
  if (resources == nullptr || resourceName.empty() || !isAscii(resourceName)) {
    return refuse(SoundFileStatus::NotFound, "no built-in sample of that name");
  }
  const std::string lower = lowercased(resourceName);

  // By type first, then the exact name before the lower-case one; the locator asks the own
  // bundle before the host's.
  std::optional<std::string> path;
  bool spcmi = false;
  for (const char* type : {"spcmi", "aiff", "aif"}) {
    path = resources->resourcePath(resourceName, type);
    if (!path) path = resources->resourcePath(lower, type);
    if (path) {
      spcmi = std::string_view(type) == "spcmi";
      break;
    }
  }
  if (!path) return refuse(SoundFileStatus::NotFound, "no built-in sample of that name");
  if (path->empty() || path->size() >= kBuiltInPathCapacity) {
    return refuse(SoundFileStatus::NotFound, "the built-in sample's path is too long");
  }
  if (!spcmi) return loadWith(sharedAiffReader(), *path, false) && loadZones(resourceName);
  if (!loadSPCMI(*path)) return false;
  // A built-in tampura set lists its takes in its header.
  if (!sample_takes::read(*path, *data)) {
    data.reset();
    return refuse(SoundFileStatus::Unusable, "the built-in sample's take table is broken");
  }
  return loadZones(resourceName);
}

bool AudioResource::loadZones(const std::string& resourceName) {
  // More than any set holds; the count only bounds the search.
  constexpr int kMaxZones = 16;
  for (int z = 1; z <= kMaxZones; ++z) {
    const std::string zoneName = resourceName + "~" + std::to_string(z);
    const std::optional<std::string> path = resources->resourcePath(zoneName, "spcmi");
    if (!path) return true;
    auto zone = std::make_unique<AudioData>();
    zone->name = zone->path = *path;
    SPCMIReader reader(*path);
    if (path->empty() || !reader.read(*zone)) {
      return refuse(SoundFileStatus::Unusable, "the built-in set's recording " + zoneName +
                                                   " does not load");
    }
    data->zones.push_back(std::move(zone));
  }
  return true;
}

bool AudioResource::loadWith(AUDIOReader& reader, const std::string& path, bool fallback) {
  data = std::make_unique<AudioData>();
  data->name = name;
  data->path = path;
  {
    const std::lock_guard lock(gSharedReadersMutex);
    if (reader.openFile(path.c_str(), *data)) return true;
    result = reader.lastResult();
  }
  data.reset();
  if (!fallback || !anotherDecoderMayTake(result)) return false;
  const SoundFileResult refused = result;
  if (loadWithSndfile(path)) return true;
  // The other decoder knew the encoding but not this file: its reason is the one that holds.
  if (result.status != SoundFileStatus::Unsupported) return false;
  // Neither decoder took it: the built-in reader's reason says most about the file.
  result = refused;
  if (result.status == SoundFileStatus::Unsupported) {
    result.reason = "unsupported encoding: " + result.reason + "; the encodings that work: " +
                    SndfileDecoder::supportedEncodings();
  }
  return false;
}

bool AudioResource::loadWithSndfile(const std::string& path) {
  data = std::make_unique<AudioData>();
  data->name = name;
  data->path = path;
  if (SndfileDecoder::decode(path, *data, result)) return true;
  data.reset();
  if (result.status == SoundFileStatus::Unsupported) {
    result.reason = "not a sound file that loads (" + result.reason +
                    "); the encodings that work: " + SndfileDecoder::supportedEncodings();
  }
  return false;
}

bool AudioResource::loadSPCMI(const std::string& path) {
  data = std::make_unique<AudioData>();
  data->name = path;
  data->path = path;
  SPCMIReader reader(path);
  if (reader.read(*data)) return true;
  result = reader.lastResult();
  data.reset();
  return false;
}
