// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lv2/LV2Logger.h"
#include "engine/TampuraString.h"

// The sound files of a saved state: one property per string (or voice), keyed by the slot's
// parameter URI. A built-in sample ("::" name) is stored as an atom:String exactly as it is
// named; a user's file as an atom:Path, abstracted by the host's state:mapPath so that a moved
// project still finds it. An empty text means the slot has no file.

inline constexpr int kSoundFileSlots = 5;

// One property as the host's retrieve function gives it.
struct StateProperty {
  LV2_URID key;
  LV2_URID type;
  const void* value;
  size_t size;
};

struct StateValueTypes {
  LV2_URID path;    // atom:Path
  LV2_URID string;  // atom:String
};

// For each slot the name to attach, or nothing to leave the slot as it is.
using SoundFileNames = std::array<std::optional<std::string>, kSoundFileSlots>;

// The longest name a state, a message or the user's file chooser may give: the longest a voice
// keeps whole. A longer one would load under its full name but be saved cut short, so the next
// session would name another file.
inline constexpr size_t kMaxSoundFileName = TampuraString::kFileNameCapacity - 1;

// Reads the slots' properties out of any list of properties. A property of another key is
// ignored; one with a type other than a path or a text, without its terminating NUL, with a NUL
// inside, or longer than kMaxSoundFileName (also once mapPath made it absolute) is refused with
// a warning, and its slot left as it is. Every name but a built-in one goes through mapPath
// (may be null: taken as they are), a text as a path.
SoundFileNames soundFilesFromState(std::span<const StateProperty> properties,
                                   std::span<const LV2_URID, kSoundFileSlots> slotKeys,
                                   const StateValueTypes& types,
                                   const LV2_State_Map_Path* mapPath,
                                   const LV2_State_Free_Path* freePath, const LV2Logger& log);

// The text of an atom holding a C text (path or string): nothing when it is not terminated
// within `size`, holds a NUL before its end, or is longer than kMaxSoundFileName. Allocates
// nothing: the render thread checks messages with it.
std::optional<std::string_view> textOfAtom(const void* value, size_t size);

// How a slot's name is saved: its type and the text to store (a user's path abstracted).
struct SavedSoundFile {
  LV2_URID type;
  std::string text;
};
SavedSoundFile soundFileForState(const std::string& name, const StateValueTypes& types,
                                 const LV2_State_Map_Path* mapPath,
                                 const LV2_State_Free_Path* freePath);
