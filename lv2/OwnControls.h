// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// The symbols of the control ports the LV2 port has beyond the engines' parameters. They are
// identities that hosts store in projects and presets: never change one.
inline constexpr const char* kSaNoteSymbol = "sa_note";
inline constexpr const char* kA4Symbol = "a4_reference";
inline constexpr const char* kTempoSyncSymbol = "tempo_sync";
inline constexpr const char* kEnabledSymbol = "enabled";
inline constexpr const char* kMidiChannelSymbol = "midi_channel";
inline constexpr const char* kIntonationSymbol = "intonation";
inline constexpr const char* kFindSaSymbol = "find_sa";  // effects only
// "string_1_swara" ... "string_5_swara", the shruti box's voices too; `voice` counts from 0.
inline std::string swaraSymbol(uint32_t voice) {
  return "string_" + std::to_string(voice + 1) + "_swara";
}
inline constexpr const char* kPluckVariationSymbol = "pluck_variation";
