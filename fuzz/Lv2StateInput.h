// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The input of lv2_state_fuzzer: how the host is set up and the properties of the state it
// restores. Read from fuzz bytes (the first byte the set-up, the rest through
// FuzzedDataProvider) and written back to bytes for the seed corpus, so that both sides stay in
// step. Keys and types are choices, not URIDs: the target maps them with its own URID map.
struct Lv2StateInput {
  // The set-up byte.
  static constexpr uint8_t kKindMask = 3;           // which of the four plug-ins
  static constexpr uint8_t kWorker = 1u << 2;       // the host offers a worker
  static constexpr uint8_t kWorkerFull = 1u << 3;   // ... which refuses every job
  static constexpr uint8_t kMapPath = 1u << 4;      // the host offers state:mapPath
  static constexpr uint8_t kFreePath = 1u << 5;     // ... and state:freePath
  static constexpr uint8_t kMapPathFails = 1u << 6; // mapPath answers null
  static constexpr uint8_t kHostLog = 1u << 7;      // the host offers a log

  static constexpr int kMaxProperties = 12;
  static constexpr size_t kMaxBytes = 1100;  // beyond the longest name the plug-in takes

  enum class Key : uint8_t { Slot, OtherUri, Random };
  enum class Type : uint8_t { Path, String, OtherUri, Random };
  enum class Source : uint8_t { Bytes, SampleFile, MissingFile, Directory };
  enum class Shape : uint8_t { Terminated, Unterminated, NulInside, Padded };

  struct Property {
    Key key = Key::Slot;
    uint32_t keyValue = 0;   // the slot, the index in the other URIs, or the URID
    Type type = Type::Path;
    uint32_t typeValue = 0;  // the index in the other types, or the URID
    uint32_t flags = 0;
    Source source = Source::Bytes;
    std::vector<uint8_t> bytes;  // Source::Bytes
    uint32_t file = 0;           // Source::SampleFile: index in fuzzSampleFiles()
    bool relative = false;       // the name relative to the working directory, not absolute
    Shape shape = Shape::Terminated;
    uint32_t shapeValue = 0;     // NulInside: where; Padded: which length about the limit
  };

  uint8_t setup = 0;
  std::vector<Property> properties;

  static Lv2StateInput read(const uint8_t* data, size_t size);  // size at least 1
  std::string write() const;
};

// Keys and types that are mapped URIs other than the five slot keys and the two text types:
// the other family's slots, a slot beyond the fifth, the atom types.
inline constexpr const char* kLv2OtherKeyUris[] = {
    "urn:ovnr:drones:param:STRING_FILE_1", "urn:ovnr:drones:param:MV_STRING_FILE_1",
    "urn:ovnr:drones:param:STRING_FILE_6", "urn:ovnr:drones:param:STRING_FILE_",
    "http://lv2plug.in/ns/ext/patch#value", "http://lv2plug.in/ns/ext/atom#Path",
};
inline constexpr const char* kLv2OtherTypeUris[] = {
    "http://lv2plug.in/ns/ext/atom#URID",  "http://lv2plug.in/ns/ext/atom#Int",
    "http://lv2plug.in/ns/ext/atom#Chunk", "http://lv2plug.in/ns/ext/atom#Literal",
    "http://lv2plug.in/ns/ext/atom#URI",   "urn:ovnr:drones:param:STRING_FILE_1",
};

// The value bytes a property stands for, its names rooted at the working directory `workDir`.
std::vector<uint8_t> lv2StateValue(const Lv2StateInput::Property& property,
                                   const std::string& workDir);

// The directory (made by the target in its working directory) that a property may name.
inline constexpr const char* kLv2FuzzDirectoryName = "folder.wav";
