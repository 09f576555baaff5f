// SPDX-License-Identifier: ISC
#include "lv2/BundleTurtle.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "lv2/DronesUris.h"
#include "lv2/FactoryPresets.h"
#include "params/LevelDecibels.h"
#include "lv2/OwnControls.h"
#include "lv2/SwaraPorts.h"
#include "lv2/PortRanges.h"
#include "params/ParameterTable.h"
#include "PluginVersion.h"
#include "params/SaTuning.h"

namespace bundle_turtle {

namespace {

// Put at the head of each of the four documents built here, since a Turtle prefix holds only
// within the document that declares it. A short name used anywhere below needs its prefix in this
// list, or the document does not parse.
constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix patch: <http://lv2plug.in/ns/ext/patch#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// Room for the five sound-file notifications of one run, whole.
constexpr int kNotifyBufferSize = 8192;

// plugin() declares this unit and unitOf() refers to it. Both use the constant, so the reference
// and the declaration cannot drift apart.
const char* const kTenthsUnit = "urn:ovnr:drones:unit:tenths";
const char* const kLicense = "http://spdx.org/licenses/ISC";
// Placeholders until the project publishes pages of its own. A homepage names one project
// (doap:homepage is inverse functional), so each plug-in has its own.
const char* const kBugTracker = "urn:ovnr:drones:bugs";
std::string homepageOf(const DronePluginKind& kind) { return std::string(kind.uri) + ":homepage"; }

// What a plug-in manager shows under the name, in English and in French.
struct Description {
  const char* english;
  const char* french;
};

// Picks one of four texts by family and by instrument or effect. Any family other than the tampura
// takes the shruti box texts, so a new family needs a branch of its own.
Description describe(const DronePluginKind& kind) {
  if (kind.family == DroneFamily::Tampura) {
    return kind.effect
               ? Description{"A tampura drone added to the audio passing through: five strings "
                             "plucked one after another in an endless cycle, each with its own "
                             "pitch, level and gap.",
                             "Un bourdon de tampura ajout\u00e9 au son qui passe : cinq cordes "
                             "pinc\u00e9es l\u2019une apr\u00e8s l\u2019autre en un cycle sans "
                             "fin, chacune avec sa hauteur, son niveau et son intervalle."}
               : Description{"A tampura drone for practice and concert: five strings plucked "
                             "one after another in an endless cycle, each with its own pitch, "
                             "level and gap.",
                             "Un bourdon de tampura pour l\u2019\u00e9tude et la sc\u00e8ne : "
                             "cinq cordes pinc\u00e9es l\u2019une apr\u00e8s l\u2019autre en "
                             "un cycle sans fin, chacune avec sa hauteur, son niveau et son "
                             "intervalle."};
  }
  return kind.effect
             ? Description{"A shruti box drone added to the audio passing through: up to five "
                           "reed tones that sustain without end.",
                           "Un bourdon de shruti box ajout\u00e9 au son qui passe : jusqu\u2019"
                           "\u00e0 cinq anches qui tiennent sans fin."}
             : Description{"A shruti box drone for practice and concert: up to five reed tones "
                           "that sustain without end.",
                           "Un bourdon de shruti box pour l\u2019\u00e9tude et la sc\u00e8ne : "
                           "jusqu\u2019\u00e0 cinq anches qui tiennent sans fin."};
}

// The LV2 version of the project's: hosts read an odd lv2:minorVersion as a development build,
// so every release maps to an even one, major x 100 + minor x 2 (1.3.0 is 106.0), which keeps
// the order of the project's versions. The components report kPluginVersion itself.
constexpr uint32_t kMajor = (kPluginVersion >> 16) & 0xFF;
// The version is packed with one byte per part: 0x010300 gives major 1, minor 3 and micro 0.
constexpr uint32_t kMinor = (kPluginVersion >> 8) & 0xFF;
// At minor 50 the scheme would collide: 1.50 would give 1 * 100 + 50 * 2 = 200, the same as 2.0.
static_assert(kMinor < 50, "two minor versions would share an LV2 minor version");
constexpr uint32_t kLV2MinorVersion = kMajor * 100 + kMinor * 2;
constexpr uint32_t kLV2MicroVersion = kPluginVersion & 0xFF;

// Adds the brackets and escapes nothing, so the text must already be a valid IRI. A relative name,
// such as a binary's file name, is resolved by the reader against the document's own location.
std::string iri(std::string_view uri) { return "<" + std::string(uri) + ">"; }

// Only the quote and the backslash are escaped; other bytes, the accented letters of the French
// texts among them, pass through unchanged. The text must hold no line break, which a Turtle
// string in single quote marks cannot contain.
std::string literal(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A decimal literal: always with a point, so that every value reads as the same datatype.
std::string number(float value) {
  char text[32];
  // Whole values below ten million in magnitude get one decimal, so 2 is written 2.0. Other values
  // get up to nine significant digits, enough for a float to read back unchanged: 0.1f is written
  // 0.100000001.
  if (std::nearbyint(value) == value && std::fabs(value) < 1.0e7f) {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  } else {
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  }
  return text;
}

// The voices' word: the tampura's strings, the shruti box's voices.
const char* voiceWord(const DronePluginKind& kind) {
  return kind.family == DroneFamily::Tampura ? "String" : "Voice";
}

// The port groups: the main controls, the tuning, and one per string or voice.
struct PortGroup {
  std::string symbol;
  std::string label;
};

// Built from the family, not the plug-in, so the instrument and the effect of one family share
// these group URIs. The audio groups differ in this: audioGroupUri uses each plug-in's own file
// stem.
std::string groupUri(const DronePluginKind& kind, const std::string& symbol) {
  return std::string(drones_uris::kNamespace) + "group:" +
         (kind.family == DroneFamily::Tampura ? "tampura:" : "shruti:") + symbol;
}

std::vector<PortGroup> portGroups(const DronePluginKind& kind) {
  // The order matters: main and tuning take positions 0 and 1, so the group of a zero-based voice
  // is at voice + 2. groupOf and swaraPort index the result that way, and a group inserted before
  // the voices would shift both.
  std::vector<PortGroup> groups = {{"main", "Main"}, {"tuning", "Tuning"}};
  const std::string symbol = kind.family == DroneFamily::Tampura ? "string" : "voice";
  // Counts from 1 because the number is shown to the user: the first tampura group has the symbol
  // "string1" and the label "String 1".
  for (int voice = 1; voice <= kSoundFileSlots; ++voice) {
    groups.push_back({symbol + std::to_string(voice),
                      std::string(voiceWord(kind)) + " " + std::to_string(voice)});
  }
  return groups;
}

std::string groupOf(const DronePluginKind& kind, const ParameterTableRow& row) {
  using R = ParameterRoute;
  // The routes that belong to the whole instrument are listed here; any other is taken to belong
  // to a voice. A new route without a voice needs a case of its own, or its row's voice would be
  // used as an index below.
  switch (row.route) {
    case R::Quality:
    case R::GeneralLevel:
    case R::Speed:
    case R::SpeedVariation: return groupUri(kind, "main");
    case R::GeneralSemitones:
    case R::GeneralCents:
    case R::GeneralTenths:
    case R::TranspositionSemitones:
    case R::TranspositionCents:
    case R::TranspositionTenths: return groupUri(kind, "tuning");
    default: break;
  }
  // The voice counts from 0: voice 0 picks position 2, the group "string1" or "voice1".
  return groupUri(kind, portGroups(kind)[static_cast<size_t>(row.voice) + 2].symbol);
}

// What a port does, as a host's generic controls show it; the general tuning and the
// transposition read "Tuning" and "Transpose".
std::string portName(const DronePluginKind& kind, const ParameterTableRow& row) {
  using R = ParameterRoute;
  const std::string voice = std::string(voiceWord(kind)) + " " + std::to_string(row.voice + 1);
  // There is no default label, so a compiler can warn when a route is added without a name. A
  // route that matches no case falls through to the table's own name.
  switch (row.route) {
    case R::Quality: return "Quality";
    case R::GeneralLevel: return "Main Level";
    case R::GeneralSemitones: return "Tuning Semitones";
    case R::GeneralCents: return "Tuning Cents";
    case R::GeneralTenths: return "Tuning Tenths";
    case R::TranspositionSemitones: return "Transpose Semitones";
    case R::TranspositionCents: return "Transpose Cents";
    case R::TranspositionTenths: return "Transpose Tenths";
    case R::Switch: return voice + " On";
    case R::Level: return voice + " Level";
    case R::Gap: return voice + " Gap";
    case R::Semitones: return voice + " Semitones";
    case R::Cents: return voice + " Cents";
    case R::Tenths: return voice + " Tenths";
    case R::Speed: return "Speed";
    case R::SpeedVariation: return "Speed Variation";
  }
  return row.name;
}

// The LV2 unit of a parameter's unit label; empty for none. Levels are in decibels on the port.
std::string unitOf(std::string_view label) {
  // The comparison is exact, including upper and lower case. A label that matches nothing gives
  // the empty text, and controlPort then writes no unit. Results are ready to print: prefixed
  // names as they are, the project's own unit in brackets.
  if (label == "db") return "units:db";
  if (label == "semitones") return "units:semitone12TET";
  if (label == "cents") return "units:cent";
  if (label == "tenths") return iri(kTenthsUnit);
  if (label == "Milliseconds") return "units:ms";
  if (label == "%") return "units:pc";
  return "";
}

// Where a step is heard as the same change across the whole range: a gap from 0.4 to 0.8 s as
// from 6 to 12 s, the speed likewise.
bool isHeardLogarithmically(ParameterRoute route) {
  return route == ParameterRoute::Gap || route == ParameterRoute::Speed;
}

// The head of a control input port: index, symbol, name, default, range and group.
std::string controlPortHead(uint32_t index, std::string_view symbol, std::string_view name,
                            float defaultValue, const PortRange& range,
                            const std::string& group) {
  // The text ends after the last value with no separator and the bracket still open. Each caller
  // goes on with " ;" before a further property and closes the port with "]"; leaving out either
  // breaks the whole document.
  std::ostringstream out;
  out << "  [\n    a lv2:InputPort , lv2:ControlPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << literal(symbol) << " ;\n"
      << "    lv2:name " << literal(name) << " ;\n"
      << "    pg:group " << iri(group) << " ;\n"
      << "    lv2:default " << number(defaultValue) << " ;\n"
      << "    lv2:minimum " << number(range.minimum) << " ;\n"
      << "    lv2:maximum " << number(range.maximum);
  return out.str();
}

std::string controlPort(const DronePluginKind& kind, const ParameterTableRow& row,
                        float defaultValue) {
  std::ostringstream out;
  // Both properties are bits of one field, so a row may have both. The order of the branches below
  // settles such cases: a switch is written as toggled alone, and the quality becomes an
  // enumeration before the general integer branch is tried.
  const bool isSwitch = (row.kind & ParameterInfoRecord::kSwitch) != 0;
  const bool isInteger = (row.kind & ParameterInfoRecord::kIntegerValued) != 0;
  const bool isLevel = isLevelRoute(row.route);
  // The default passes through the same conversion as the preset values in presets(), so a level's
  // default and its preset value are on the same decibel scale.
  out << controlPortHead(static_cast<uint32_t>(row.index), row.key, portName(kind, row),
                         decibelValueOfParameter(row, defaultValue), portRangeOf(row),
                         groupOf(kind, row));
  if (isSwitch) {
    out << " ;\n    lv2:portProperty lv2:toggled";
  } else if (row.route == ParameterRoute::Quality) {
    out << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n"
        << "    lv2:scalePoint [ rdfs:label \"Medium\" ; rdf:value 0.0 ] ,\n"
        << "      [ rdfs:label \"Correct\" ; rdf:value 1.0 ] ,\n"
        << "      [ rdfs:label \"High\" ; rdf:value 2.0 ]";
  } else if (isInteger) {
    out << " ;\n    lv2:portProperty lv2:integer";
    // Nested in the integer branch, so a logarithmic route gets this property only when its row is
    // also marked as integer-valued.
    if (isHeardLogarithmically(row.route)) out << " , pprop:logarithmic";
  }
  // Names the bottom of the level range, so that a host can show "Silence" there instead of a
  // number of decibels.
  if (isLevel) {
    out << " ;\n    lv2:scalePoint [ rdfs:label \"Silence\" ; rdf:value "
        << number(kLevelFloorDecibels) << " ]";
  }
  // The variation is a share of its range, 0 to 1, with no unit in the table.
  const std::string unit =
      row.route == ParameterRoute::SpeedVariation ? "units:coef" : unitOf(row.unitLabel);
  if (!unit.empty()) out << " ;\n    units:unit " << unit;
  out << "\n  ]";
  return out.str();
}

// The LV2 port's own controls: the Sa note and the A4 reference, and the tampura's tempo sync.
std::string saNotePort(const DronePluginKind& kind, uint32_t index, int32_t defaultNote) {
  std::ostringstream out;
  out << controlPortHead(index, kSaNoteSymbol, "Sa Note", static_cast<float>(defaultNote),
                         kSaNotePortRange, groupUri(kind, "tuning"))
      << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n    lv2:scalePoint";
  // Both ends are included. The first point follows the property name directly and each later one
  // brings its comma in front, so no comma is left after the last.
  for (int32_t note = sa_tuning::kLowestNote; note <= sa_tuning::kHighestNote; ++note) {
    out << (note == sa_tuning::kLowestNote ? " " : " ,\n      ") << "[ rdfs:label "
        << literal(sa_tuning::noteName(note)) << " ; rdf:value "
        << number(static_cast<float>(note)) << " ]";
  }
  out << " ;\n    units:unit units:midiNote\n  ]";
  return out.str();
}

std::string a4Port(const DronePluginKind& kind, uint32_t index) {
  return controlPortHead(index, kA4Symbol, "A4 Reference", sa_tuning::kStandardA4,
                         kA4PortRange, groupUri(kind, "tuning")) +
         " ;\n    lv2:portProperty pprop:logarithmic ;\n    units:unit units:hz\n  ]";
}

std::string tempoSyncPort(const DronePluginKind& kind, uint32_t index) {
  return controlPortHead(index, kTempoSyncSymbol, "Tempo Sync", 0.0f, kTempoSyncPortRange,
                         groupUri(kind, "main")) +
         " ;\n    lv2:portProperty lv2:toggled\n  ]";
}

// The host's bypass goes through the plug-in, which fades the drone out and in.
std::string enabledPort(const DronePluginKind& kind, uint32_t index) {
  // The designation is what lets a host recognise this port as the one to use for its bypass. The
  // default of 1 means that the drone sounds when the host leaves the port alone.
  return controlPortHead(index, kEnabledSymbol, "Enabled", 1.0f, kEnabledPortRange,
                         groupUri(kind, "main")) +
         " ;\n    lv2:designation lv2:enabled ;\n    lv2:portProperty lv2:toggled\n  ]";
}

// The MIDI channel the instrument listens to for notes and programs: all, or one.
std::string midiChannelPort(const DronePluginKind& kind, uint32_t index) {
  std::ostringstream out;
  out << controlPortHead(index, kMidiChannelSymbol, "MIDI Channel", 0.0f, kMidiChannelPortRange,
                         groupUri(kind, "main"))
      << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n"
      << "    lv2:scalePoint [ rdfs:label \"All\" ; rdf:value 0.0 ]";
  // Channels keep the numbers users know, 1 to 16, which leaves 0 free for "All", the default.
  for (int channel = 1; channel <= 16; ++channel) {
    out << " ,\n      [ rdfs:label \"" << channel << "\" ; rdf:value "
        << number(static_cast<float>(channel)) << " ]";
  }
  out << "\n  ]";
  return out.str();
}

// A string's swara and the instance's intonation: enumerations of the swara table.
std::string swaraPort(const DronePluginKind& kind, uint32_t index, uint32_t voice) {
  // The voice counts from 0, while the name shown counts from 1: voice 0 of a tampura is "String 1
  // Swara" and goes into the group at position 2.
  std::ostringstream out;
  out << controlPortHead(index, swaraSymbol(voice),
                         std::string(voiceWord(kind)) + " " + std::to_string(voice + 1) + " Swara",
                         0.0f, kSwaraPortRange, groupUri(kind, portGroups(kind)[voice + 2].symbol))
      << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n"
      << "    lv2:scalePoint [ rdfs:label \"By numbers\" ; rdf:value 0.0 ]";
  // Starts at 1 because 0 is "By numbers". The labels use the names of the equal intonation
  // whatever the intonation port holds, since this text is fixed and cannot follow a control. The
  // loop relies on noteOfSwaraPort giving a note for each n in this range.
  for (int32_t n = 1; n <= kSwaraPortNotes; ++n) {
    const std::optional<swara::Note> note =
        noteOfSwaraPort(static_cast<float>(n), swara::Intonation::Equal);
    out << " ,\n      [ rdfs:label " << literal(swara::noteName(swara::Intonation::Equal, *note))
        << " ; rdf:value " << number(static_cast<float>(n)) << " ]";
  }
  out << "\n  ]";
  return out.str();
}

std::string intonationPort(const DronePluginKind& kind, uint32_t index) {
  std::ostringstream out;
  out << controlPortHead(index, kIntonationSymbol, "Intonation", 0.0f, kIntonationPortRange,
                         groupUri(kind, "tuning"))
      << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n    lv2:scalePoint";
  // A label's position is the value of the port, from 0 for "Equal" to 3 for "22 shrutis".
  // Reordering the labels would change what a saved value appears to mean, and the loop's bound
  // has to follow the number of labels.
  const char* labels[] = {"Equal", "Just", "Pythagorean", "22 shrutis"};
  for (int n = 0; n < 4; ++n) {
    out << (n == 0 ? " " : " ,\n      ") << "[ rdfs:label " << literal(labels[n])
        << " ; rdf:value " << number(static_cast<float>(n)) << " ]";
  }
  out << "\n  ]";
  return out.str();
}

// An effect's Find Sa: while on, it listens to the input (15 s at most) and then tunes Sa.
std::string findSaPort(const DronePluginKind& kind, uint32_t index) {
  return controlPortHead(index, kFindSaSymbol, "Find Sa", 0.0f, PortRange{0.0f, 1.0f},
                         groupUri(kind, "tuning")) +
         " ;\n    lv2:portProperty lv2:toggled\n  ]";
}

// The message ports. Hosts that connect neither (lv2apply, lv2file) still run the plug-ins.
std::string atomPort(const DronePluginKind& kind, uint32_t index, bool input) {
  std::ostringstream out;
  out << "  [\n    a lv2:" << (input ? "InputPort" : "OutputPort") << " , atom:AtomPort ;\n"
      << "    atom:bufferType atom:Sequence ;\n"
      << "    atom:supports patch:Message";
  // Only instruments announce MIDI, in step with the channel port that plugin() gives to them
  // alone. Likewise only the tampura asks for the host's time position, and only it has the tempo
  // sync port.
  if (input && !kind.effect) out << " , midi:MidiEvent";
  if (input && kind.family == DroneFamily::Tampura) out << " , time:Position";
  // Both directions have the control designation and may stay unconnected. The symbol "notify" is
  // repeated in userInterface(), which subscribes to that port by name, so the two must change
  // together.
  out << " ;\n    lv2:designation lv2:control ;\n"
      << "    lv2:portProperty lv2:connectionOptional ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << (input ? "\"control\"" : "\"notify\"") << " ;\n"
      << "    lv2:name " << (input ? "\"Control\"" : "\"Notify\"");
  // Asks the host for an output buffer of at least this size. The input port sets no such demand.
  if (!input) out << " ;\n    rsz:minimumSize " << kNotifyBufferSize;
  out << "\n  ]";
  return out.str();
}

// The stereo pairs, main output and (effects) main input, one group of each plug-in's own: an
// effect's output group names its input as its source, which an instrument's has not.
std::string audioGroupUri(const DronePluginKind& kind, bool input) {
  return std::string(drones_uris::kNamespace) + "group:" + kind.fileStem +
         (input ? ":audio_in" : ":audio_out");
}

std::string audioGroup(const DronePluginKind& kind, bool input) {
  std::ostringstream out;
  out << iri(audioGroupUri(kind, input)) << "\n  a pg:" << (input ? "InputGroup" : "OutputGroup")
      << " , pg:StereoGroup ;\n  lv2:symbol " << (input ? "\"audio_in\"" : "\"audio_out\"")
      << " ;\n  rdfs:label " << (input ? "\"Main In\"" : "\"Main Out\"");
  // Refers to the input group, which plugin() declares only for effects; the condition here has to
  // stay the same as there.
  if (!input && kind.effect) out << " ;\n  pg:source " << iri(audioGroupUri(kind, true));
  out << " .\n\n";
  return out.str();
}

std::string audioPort(const DronePluginKind& kind, uint32_t index, bool input, bool left) {
  // One word serves twice: it completes the symbol, such as "in_left", and names the channel
  // designation, pg:left, by which a host can tell the two sides apart.
  const std::string side = left ? "left" : "right";
  const std::string name = std::string(left ? "Left" : "Right") + (input ? " In" : " Out");
  std::ostringstream out;
  out << "  [\n    a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << literal((input ? "in_" : "out_") + side) << " ;\n"
      << "    lv2:name " << literal(name) << " ;\n"
      << "    pg:group " << iri(audioGroupUri(kind, input)) << " ;\n"
      << "    lv2:designation pg:" << side << "\n  ]";
  return out.str();
}

// The one source of these URIs for the declaration, the writable list and the presets' state. A
// preset's file therefore names the same property that the plug-in declares.
std::string soundFileParameterUri(const ParameterTable& table, int32_t slot) {
  return drones_uris::soundFileParameter(table.stringFileKey(slot));
}

// An instrument makes the drone alone; an effect mixes it into its input.
const char* pluginClass(const DronePluginKind& kind) {
  return kind.effect ? "lv2:MixerPlugin" : "lv2:InstrumentPlugin";
}

}  // namespace

// Says just enough for a host to find things: what each subject is and which document holds the
// rest. The names after rdfs:seeAlso are relative, so the other texts must be saved as the
// plug-in's file stem with .ttl, the same name under presets/, and ui.ttl.
std::string manifest(const Binaries& binaries) {
  std::ostringstream out;
  out << kPrefixes;
  for (const DronePluginKind& kind : dronePluginKinds()) {
    out << iri(kind.uri) << "\n  a lv2:Plugin , " << pluginClass(kind) << " ;\n  lv2:binary "
        << iri(binaries.plugin) << " ;\n  rdfs:seeAlso <" << kind.fileStem << ".ttl> .\n\n";
    const size_t count = factoryPresets(kind.family).size();
    // The position in the list makes the preset's URI, and presets() numbers them in the same way.
    // Reordering the factory presets therefore changes which sound a URI stands for, also in
    // sessions that stored it.
    for (size_t n = 0; n < count; ++n) {
      out << iri(drones_uris::factoryPreset(kind.uri, static_cast<int>(n)))
          << "\n  a pset:Preset ;\n  lv2:appliesTo " << iri(kind.uri)
          << " ;\n  rdfs:seeAlso <presets/" << kind.fileStem << ".ttl> .\n\n";
    }
  }
  // An empty name leaves the user interface out. plugin() takes that choice as a separate flag,
  // and the two should agree, or a plug-in would refer to an interface that the manifest does not
  // declare.
  if (!binaries.userInterface.empty()) {
    out << iri(drones_uris::kUserInterface) << "\n  a ui:X11UI ;\n  ui:binary "
        << iri(binaries.userInterface) << " ;\n  rdfs:seeAlso <ui.ttl> .\n";
  }
  return out.str();
}

std::string plugin(const DronePluginKind& kind, bool withUserInterface) {
  const ParameterTable& table = parameterTableOf(kind.family);
  // The first factory preset supplies the port defaults and the default Sa note, so a new instance
  // starts with its values. The family must have at least one preset, since front() on an empty
  // list is undefined.
  const FactoryPreset& first = factoryPresets(kind.family).front();
  const DronePortLayout layout = DronePortLayout::of(kind);
  std::ostringstream out;
  out << kPrefixes;
  out << iri(kTenthsUnit) << "\n  a units:Unit ;\n  rdfs:label \"tenths of a cent\" ;\n"
      << "  units:symbol \"tenths\" ;\n  units:render \"%d tenths\" .\n\n";
  if (kind.effect) out << audioGroup(kind, true);
  out << audioGroup(kind, false);
  for (const PortGroup& group : portGroups(kind)) {
    out << iri(groupUri(kind, group.symbol)) << "\n  a pg:Group ;\n  lv2:symbol "
        << literal(group.symbol) << " ;\n  rdfs:label " << literal(group.label) << " .\n\n";
  }
  // The range atom:Path tells a host that the value is a file, so it can offer a file chooser.
  // Slots count from 0, the labels from 1.
  for (int32_t slot = 0; slot < table.stringFileCount(); ++slot) {
    out << iri(soundFileParameterUri(table, slot)) << "\n  a lv2:Parameter ;\n"
        << "  rdfs:label \"" << voiceWord(kind) << " " << slot + 1
        << " sound file\" ;\n  rdfs:range atom:Path .\n\n";
  }
  // What MIDI chose, which the plug-in reports on its notify port.
  for (const auto& [uri, label] : {std::pair{drones_uris::kMidiSaNote, "Sa note from MIDI"},
                                   std::pair{drones_uris::kMidiProgram, "Program from MIDI"}}) {
    out << iri(uri) << "\n  a lv2:Parameter ;\n  rdfs:label " << literal(label)
        << " ;\n  rdfs:range atom:Int .\n\n";
  }
  // The language tag has to follow the closing quote directly, which is why @en and @fr are added
  // after literal() and not passed to it.
  out << iri(kind.uri) << "\n  a lv2:Plugin , doap:Project , " << pluginClass(kind) << " ;\n"
      << "  doap:name " << literal(kind.name) << " ;\n"
      << "  rdfs:comment " << literal(describe(kind).english) << "@en ,\n    "
      << literal(describe(kind).french) << "@fr ;\n"
      << "  doap:homepage " << iri(homepageOf(kind)) << " ;\n"
      << "  doap:bug-database " << iri(kBugTracker) << " ;\n"
      << "  doap:license " << iri(kLicense) << " ;\n"
      << "  doap:maintainer [ a foaf:Organization ; foaf:name \"Ovnr\" ] ;\n"
      << "  lv2:minorVersion " << kLV2MinorVersion << " ;\n"
      << "  lv2:microVersion " << kLV2MicroVersion << " ;\n"
      << "  pg:mainOutput " << iri(audioGroupUri(kind, false)) << " ;\n";
  if (kind.effect) out << "  pg:mainInput " << iri(audioGroupUri(kind, true)) << " ;\n";
  // These features are optional, so a host that lacks one can still load the plug-in; moving one
  // to the required list would shut such hosts out.
  out << "  lv2:optionalFeature lv2:hardRTCapable , urid:map , work:schedule , log:log ,\n"
      << "    opts:options ;\n"
      << "  lv2:extensionData state:interface , work:interface ;\n"
      << "  opts:supportedOption bufsz:nominalBlockLength , bufsz:maxBlockLength ;\n";
  // The sound files can be set through patch messages. The two values that MIDI chooses are listed
  // as readable only, since they are reported by the plug-in and not set by the host.
  out << "  patch:writable";
  for (int32_t slot = 0; slot < table.stringFileCount(); ++slot) {
    out << (slot == 0 ? " " : " ,\n    ") << iri(soundFileParameterUri(table, slot));
  }
  out << " ;\n  patch:readable " << iri(drones_uris::kMidiSaNote) << " , "
      << iri(drones_uris::kMidiProgram) << " ;\n";
  if (withUserInterface) out << "  ui:ui " << iri(drones_uris::kUserInterface) << " ;\n";
  out << "  lv2:port\n";
  // The ports are gathered first and joined at the end, because the last one depends on the family
  // and on whether this is an effect, and only the last is followed by a full stop.
  std::vector<std::string> ports;
  // A host identifies a port by its lv2:index, not by its place in the text. The table's rows
  // bring their own index and the layout supplies the others; together they must run from 0
  // without a gap or a repeat, as LV2 demands.
  for (const ParameterTableRow& row : table.rows()) {
    ports.push_back(controlPort(kind, row, first.values[static_cast<size_t>(row.index)]));
  }
  ports.push_back(atomPort(kind, layout.control(), true));
  ports.push_back(atomPort(kind, layout.notify(), false));
  ports.push_back(audioPort(kind, layout.outLeft(), false, true));
  ports.push_back(audioPort(kind, layout.outRight(), false, false));
  // Each condition from here on must match the one by which DronePortLayout hands out the index. A
  // port written for a kind whose layout has no place for it would claim an index that belongs to
  // another port.
  if (kind.effect) {
    ports.push_back(audioPort(kind, layout.inLeft(), true, true));
    ports.push_back(audioPort(kind, layout.inRight(), true, false));
  }
  ports.push_back(saNotePort(kind, layout.saNote(), first.saNote));
  ports.push_back(a4Port(kind, layout.a4()));
  if (layout.tampura) ports.push_back(tempoSyncPort(kind, layout.tempoSync()));
  ports.push_back(enabledPort(kind, layout.enabled()));
  if (!kind.effect) ports.push_back(midiChannelPort(kind, layout.midiChannel()));
  for (uint32_t voice = 0; voice < DronePortLayout::kSwaraPorts; ++voice)
    ports.push_back(swaraPort(kind, layout.swara(voice), voice));
  ports.push_back(intonationPort(kind, layout.intonation()));
  if (layout.effect) ports.push_back(findSaPort(kind, layout.findSa()));
  if (layout.tampura) {
    // Built in place from the shared head, with a default of 100 percent. It carries no port
    // property, so its value may be fractional.
    ports.push_back(controlPortHead(layout.pluckVariation(), kPluckVariationSymbol,
                                    "Pluck Variation", 100.0f, kPluckVariationPortRange,
                                    groupUri(kind, "main")) +
                    " ;\n    units:unit units:pc\n  ]");
  }
  for (size_t i = 0; i < ports.size(); ++i) {
    out << ports[i] << (i + 1 < ports.size() ? " ,\n" : " .\n");
  }
  return out.str();
}

std::string presets(const DronePluginKind& kind) {
  const ParameterTable& table = parameterTableOf(kind.family);
  std::ostringstream out;
  out << kPrefixes;
  const std::vector<FactoryPreset>& all = factoryPresets(kind.family);
  for (size_t n = 0; n < all.size(); ++n) {
    const FactoryPreset& preset = all[n];
    // Every control port, so that a preset leaves nothing of the one before behind; the tempo
    // sync excepted, which follows the session rather than the sound.
    std::vector<std::string> ports;
    // The symbols are the same row keys that controlPort writes, and that is how a host matches a
    // preset's value to its port. A key changed in the table changes both, but presets that users
    // saved keep the old one.
    for (const ParameterTableRow& row : table.rows()) {
      const float value = preset.values[static_cast<size_t>(row.index)];
      ports.push_back("[ lv2:symbol " + literal(row.key) + " ; pset:value " +
                      number(decibelValueOfParameter(row, value)) + " ]");
    }
    ports.push_back("[ lv2:symbol " + literal(kSaNoteSymbol) + " ; pset:value " +
                    number(static_cast<float>(preset.saNote)) + " ]");
    // No factory preset carries a reference pitch of its own, so each one sets the standard A4.
    ports.push_back("[ lv2:symbol " + literal(kA4Symbol) + " ; pset:value " +
                    number(sa_tuning::kStandardA4) + " ]");
    // The strings by their numbers, which the preset sets.
    for (uint32_t voice = 0; voice < DronePortLayout::kSwaraPorts; ++voice)
      ports.push_back("[ lv2:symbol " + literal(swaraSymbol(voice)) + " ; pset:value 0.0 ]");
    std::vector<std::string> files;
    // Only slots for which the preset names a file give a statement; the others are left out and
    // not written as empty names.
    for (int32_t slot = 0; slot < table.stringFileCount(); ++slot) {
      const std::optional<std::string>& file = preset.files[static_cast<size_t>(slot)];
      if (file) files.push_back(iri(soundFileParameterUri(table, slot)) + " " + literal(*file));
    }
    out << iri(drones_uris::factoryPreset(kind.uri, static_cast<int>(n))) << "\n  a pset:Preset ;\n"
        << "  lv2:appliesTo " << iri(kind.uri) << " ;\n"
        << "  rdfs:label " << literal(preset.name) << " ;\n  lv2:port";
    for (size_t i = 0; i < ports.size(); ++i) out << (i == 0 ? " " : " ,\n    ") << ports[i];
    // Without any file the whole state block is omitted, and the statement ends after the ports.
    if (!files.empty()) {
      out << " ;\n  state:state [";
      // The files are separated by semicolons, the ports above by commas: each file is a property
      // of its own inside one state node, whereas the ports are many values of the single property
      // lv2:port.
      for (size_t i = 0; i < files.size(); ++i) out << (i == 0 ? "\n    " : " ;\n    ") << files[i];
      out << "\n  ]";
    }
    out << " .\n\n";
  }
  return out.str();
}

// One interface serves all the plug-ins. The mapping of URIs and a parent window are required, so
// a host that lacks either cannot open it; resizing, idle calls and the rest are used where the
// host offers them.
std::string userInterface() {
  std::ostringstream out;
  out << kPrefixes;
  // The user may resize the window: the panel and the strip then take the largest of their
  // scales that fits (ui:resize tells the host the size that step has).
  out << iri(drones_uris::kUserInterface) << "\n  a ui:X11UI ;\n"
      << "  lv2:requiredFeature urid:map , ui:parent ;\n"
      << "  lv2:optionalFeature ui:resize , ui:idleInterface , ui:portMap , log:log ,\n"
      << "    opts:options ;\n"
      << "  opts:supportedOption ui:scaleFactor ;\n"
      << "  lv2:extensionData ui:idleInterface , ui:resize";
  // The sound-file names and what MIDI chose come back on each plug-in's notify port.
  for (const DronePluginKind& kind : dronePluginKinds()) {
    // The separator comes first because the text so far ends without one. Each plug-in thus adds a
    // complete property, and the full stop after the loop closes the statement however many there
    // are.
    out << " ;\n  ui:portNotification [ ui:plugin " << iri(kind.uri)
        << " ; lv2:symbol \"notify\" ; ui:protocol atom:eventTransfer ]";
  }
  out << " .\n";
  return out.str();
}

}  // namespace bundle_turtle
