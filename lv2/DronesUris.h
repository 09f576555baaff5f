// SPDX-License-Identifier: ISC
#pragma once

#include <string>

// The URIs under which the bundle publishes its plug-ins, their user interface, presets and
// sound-file parameters. They are identities that hosts store in projects: never change one.
namespace drones_uris {

inline constexpr const char* kNamespace = "urn:ovnr:drones:";

inline constexpr const char* kKelvaro = "urn:ovnr:drones:kelvaro";
inline constexpr const char* kKelvaroEffect = "urn:ovnr:drones:kelvaro-effect";
inline constexpr const char* kMiravel = "urn:ovnr:drones:miravel";
inline constexpr const char* kMiravelEffect = "urn:ovnr:drones:miravel-effect";

// One X11 user interface serves all four plug-ins.
inline constexpr const char* kUserInterface = "urn:ovnr:drones:ui";

// The patch:writable parameter of one sound-file slot, named by the slot's key in program texts
// ("STRING_FILE_1", "MV_STRING_FILE_1", ...).
inline std::string soundFileParameter(const std::string& slotKey) {
  return std::string(kNamespace) + "param:" + slotKey;
}

// What MIDI chose, kept in the plug-in's state and reported on its notify port as patch:Set
// messages with an atom:Int value, so the user interface shows it: the Sa a note-on set (a MIDI
// note number, C2-B3) and the factory program a program change selected. -1: nothing chosen, the
// ports rule.
inline constexpr const char* kMidiSaNote = "urn:ovnr:drones:state:midiSaNote";
inline constexpr const char* kMidiProgram = "urn:ovnr:drones:state:midiProgram";
// Kept in the state only: the ports the user moved after MIDI chose the program (an atom:Long,
// bit n for parameter port n, bits 62 and 63 for the Sa note and A4 ports), which rule over the
// program again when the state is restored.
inline constexpr const char* kMidiMovedPorts = "urn:ovnr:drones:state:midiMovedPorts";

// The Sa an effect's Find Sa heard: kept in the state as an atom:Double (a fractional MIDI
// note) and reported on the notify port as a patch:Set with an atom:String value ("Sa = C#3 +12
// cents", or "no clear Sa").
inline constexpr const char* kFoundSa = "urn:ovnr:drones:state:foundSa";

// Factory preset `number` of a plug-in.
inline std::string factoryPreset(const std::string& pluginUri, int number) {
  return pluginUri + ":preset:" + std::to_string(number);
}

}  // namespace drones_uris
