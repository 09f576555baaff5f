// SPDX-License-Identifier: ISC
#include "lv2/SoundFileStateValues.h"

#include <cstdlib>
#include <cstring>

namespace {

void freeHostPath(const LV2_State_Free_Path* freePath, char* path) {
  if (freePath != nullptr) {
    freePath->free_path(freePath->handle, path);
  } else {
    std::free(path);
  }
}

// The host's translation of a path, or the path itself when the host has none or fails.
std::string translated(const std::string& path, const LV2_State_Map_Path* mapPath,
                       const LV2_State_Free_Path* freePath, bool toAbsolute) {
  if (mapPath == nullptr || path.empty()) return path;
  char* mapped = toAbsolute ? mapPath->absolute_path(mapPath->handle, path.c_str())
                            : mapPath->abstract_path(mapPath->handle, path.c_str());
  if (mapped == nullptr) return path;
  std::string result(mapped);
  freeHostPath(freePath, mapped);
  return result;
}

bool isBuiltIn(const std::string& name) { return name.starts_with("::"); }

}  // namespace

std::optional<std::string_view> textOfAtom(const void* value, size_t size) {
  if (value == nullptr || size == 0) return std::nullopt;
  const char* text = static_cast<const char*>(value);
  const void* end = std::memchr(text, '\0', size);
  if (end == nullptr || static_cast<const char*>(end) != text + size - 1) return std::nullopt;
  if (size - 1 > kMaxSoundFileName) return std::nullopt;
  return std::string_view(text, size - 1);
}

SoundFileNames soundFilesFromState(std::span<const StateProperty> properties,
                                   std::span<const LV2_URID, kSoundFileSlots> slotKeys,
                                   const StateValueTypes& types,
                                   const LV2_State_Map_Path* mapPath,
                                   const LV2_State_Free_Path* freePath, const LV2Logger& log) {
  SoundFileNames names;
  for (const StateProperty& property : properties) {
    int slot = -1;
    for (int s = 0; s < kSoundFileSlots; ++s) {
      if (slotKeys[static_cast<size_t>(s)] == property.key && property.key != 0) slot = s;
    }
    if (slot < 0) continue;
    std::optional<std::string_view> view;
    if (property.type == types.path || property.type == types.string) {
      view = textOfAtom(property.value, property.size);
    }
    if (!view) {
      log.warning("the saved sound file of string %d is not a path or a text; string %d keeps "
                  "its sound file",
                  slot + 1, slot + 1);
      continue;
    }
    std::string text(*view);
    // A built-in name is kept as it is, and any other names a user's file, whichever type it
    // came as: it is saved as a path, so a text is read as one too, or it would name another
    // file (or a name too long) once saved and restored.
    if (!isBuiltIn(text)) text = translated(text, mapPath, freePath, true);
    if (text.size() > kMaxSoundFileName) {
      log.warning("the saved sound file of string %d names a path longer than %zu bytes; "
                  "string %d keeps its sound file",
                  slot + 1, kMaxSoundFileName, slot + 1);
      continue;
    }
    names[static_cast<size_t>(slot)] = std::move(text);
  }
  return names;
}

SavedSoundFile soundFileForState(const std::string& name, const StateValueTypes& types,
                                 const LV2_State_Map_Path* mapPath,
                                 const LV2_State_Free_Path* freePath) {
  if (name.empty() || isBuiltIn(name)) return {types.string, name};
  return {types.path, translated(name, mapPath, freePath, false)};
}
