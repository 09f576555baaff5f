#pragma once

// The symbols of the control ports the LV2 port has beyond the engines' parameters. They are
// identities that hosts store in projects and presets: never change one.
inline constexpr const char* kSaNoteSymbol = "sa_note";
inline constexpr const char* kA4Symbol = "a4_reference";
inline constexpr const char* kTempoSyncSymbol = "tempo_sync";
inline constexpr const char* kEnabledSymbol = "enabled";
inline constexpr const char* kMidiChannelSymbol = "midi_channel";
inline constexpr const char* kPluckVariationSymbol = "pluck_variation";
