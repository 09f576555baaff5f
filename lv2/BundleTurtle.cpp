#include "BundleTurtle.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "DronesUris.h"
#include "Kelvaro.h"
#include "Miravel.h"
#include "ParameterTable.h"
#include "PluginVersion.h"
#include "ShrutiParameterTable.h"
#include "TampuraParameterTable.h"

namespace bundle_turtle {

namespace {

constexpr const char* kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix patch: <http://lv2plug.in/ns/ext/patch#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n\n";

// Room for the five sound-file notifications of one run, whole.
constexpr int kNotifyBufferSize = 8192;

const char* const kTenthsUnit = "urn:ovnr:drones:unit:tenths";

std::string iri(std::string_view uri) { return "<" + std::string(uri) + ">"; }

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
  if (std::nearbyint(value) == value && std::fabs(value) < 1.0e7f) {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  } else {
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  }
  return text;
}

const ParameterTable& tableOf(const DronePluginKind& kind) {
  return kind.family == DroneFamily::Tampura ? tampuraParameterTable() : shrutiParameterTable();
}

// A fresh engine of the kind's family: its initial values and its programs.
struct FreshEngine {
  explicit FreshEngine(const DronePluginKind& kind) {
    if (kind.family == DroneFamily::Tampura) {
      tampura = std::make_unique<Kelvaro>(kPluginVersion);
    } else {
      shruti = std::make_unique<Miravel>(kPluginVersion);
    }
  }
  VstParameterHandler& handler() const {
    return tampura ? static_cast<VstParameterHandler&>(*tampura) : *shruti;
  }
  const VstProgramManager& programs() const {
    return tampura ? static_cast<const VstProgramManager&>(*tampura) : *shruti;
  }
  std::unique_ptr<Kelvaro> tampura;
  std::unique_ptr<Miravel> shruti;
};

// The LV2 unit of a parameter's unit label; empty for none. A level stays a linear factor on
// the port (the decibels are the editor's display).
std::string unitOf(std::string_view label) {
  if (label == "db") return "units:coef";
  if (label == "semitones") return "units:semitone12TET";
  if (label == "cents") return "units:cent";
  if (label == "tenths") return iri(kTenthsUnit);
  if (label == "Milliseconds") return "units:ms";
  if (label == "%") return "units:pc";
  return "";
}

std::string controlPort(const ParameterTableRow& row, float defaultValue) {
  std::ostringstream out;
  const bool isSwitch = (row.kind & ParameterInfoRecord::kSwitch) != 0;
  const bool isInteger = (row.kind & ParameterInfoRecord::kIntegerValued) != 0;
  out << "  [\n    a lv2:InputPort , lv2:ControlPort ;\n"
      << "    lv2:index " << row.index << " ;\n"
      << "    lv2:symbol " << literal(row.key) << " ;\n"
      << "    lv2:name " << literal(row.name) << " ;\n"
      << "    lv2:default " << number(defaultValue) << " ;\n"
      << "    lv2:minimum " << number(static_cast<float>(row.minimum)) << " ;\n"
      << "    lv2:maximum " << number(static_cast<float>(row.maximum));
  if (isSwitch) {
    out << " ;\n    lv2:portProperty lv2:toggled";
  } else if (row.route == ParameterRoute::Quality) {
    out << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n"
        << "    lv2:scalePoint [ rdfs:label \"Medium\" ; rdf:value 0.0 ] ,\n"
        << "      [ rdfs:label \"Correct\" ; rdf:value 1.0 ] ,\n"
        << "      [ rdfs:label \"High\" ; rdf:value 2.0 ]";
  } else if (isInteger) {
    out << " ;\n    lv2:portProperty lv2:integer";
  }
  const std::string unit = unitOf(row.unitLabel);
  if (!unit.empty()) out << " ;\n    units:unit " << unit;
  out << "\n  ]";
  return out.str();
}

std::string atomPort(uint32_t index, bool input) {
  std::ostringstream out;
  out << "  [\n    a lv2:" << (input ? "InputPort" : "OutputPort") << " , atom:AtomPort ;\n"
      << "    atom:bufferType atom:Sequence ;\n"
      << "    atom:supports patch:Message ;\n"
      << "    lv2:designation lv2:control ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << (input ? "\"control\"" : "\"notify\"") << " ;\n"
      << "    lv2:name " << (input ? "\"Control\"" : "\"Notify\"");
  if (!input) out << " ;\n    rsz:minimumSize " << kNotifyBufferSize;
  out << "\n  ]";
  return out.str();
}

std::string audioPort(uint32_t index, bool input, const char* symbol, const char* name) {
  std::ostringstream out;
  out << "  [\n    a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << literal(symbol) << " ;\n"
      << "    lv2:name " << literal(name) << "\n  ]";
  return out.str();
}

std::string soundFileParameterUri(const ParameterTable& table, int32_t slot) {
  return drones_uris::soundFileParameter(table.stringFileKey(slot));
}

// An instrument makes the drone alone; an effect adds it to its input.
const char* pluginClass(const DronePluginKind& kind) {
  return kind.effect ? "lv2:GeneratorPlugin" : "lv2:InstrumentPlugin";
}

// The key of a program text line ("KEY=VALUE").
std::string_view keyOf(std::string_view line) { return line.substr(0, line.find('=')); }

}  // namespace

std::string manifest(const Binaries& binaries) {
  std::ostringstream out;
  out << kPrefixes;
  for (const DronePluginKind& kind : dronePluginKinds()) {
    out << iri(kind.uri) << "\n  a lv2:Plugin , " << pluginClass(kind) << " ;\n  lv2:binary " << iri(binaries.plugin)
        << " ;\n  rdfs:seeAlso <" << kind.fileStem << ".ttl> .\n\n";
    const FreshEngine engine(kind);
    for (int32_t n = 0; n < engine.programs().getProgramCount(); ++n) {
      out << iri(drones_uris::factoryPreset(kind.uri, n))
          << "\n  a pset:Preset ;\n  lv2:appliesTo " << iri(kind.uri)
          << " ;\n  rdfs:seeAlso <presets/" << kind.fileStem << ".ttl> .\n\n";
    }
  }
  if (!binaries.userInterface.empty()) {
    out << iri(drones_uris::kUserInterface) << "\n  a ui:X11UI ;\n  ui:binary "
        << iri(binaries.userInterface) << " ;\n  rdfs:seeAlso <ui.ttl> .\n";
  }
  return out.str();
}

std::string plugin(const DronePluginKind& kind, bool withUserInterface) {
  const ParameterTable& table = tableOf(kind);
  const FreshEngine engine(kind);
  const DronePortLayout layout = DronePortLayout::of(kind);
  std::ostringstream out;
  out << kPrefixes;
  out << iri(kTenthsUnit) << "\n  a units:Unit ;\n  rdfs:label \"tenths of a cent\" ;\n"
      << "  units:symbol \"tenths\" ;\n  units:render \"%d tenths\" .\n\n";
  for (int32_t slot = 0; slot < table.stringFileCount(); ++slot) {
    out << iri(soundFileParameterUri(table, slot)) << "\n  a lv2:Parameter ;\n"
        << "  rdfs:label \"" << (kind.family == DroneFamily::Tampura ? "String " : "Voice ")
        << slot + 1 << " sound file\" ;\n  rdfs:range atom:Path .\n\n";
  }
  out << iri(kind.uri) << "\n  a lv2:Plugin , " << pluginClass(kind) << " ;\n"
      << "  doap:name " << literal(kind.name) << " ;\n"
      << "  lv2:requiredFeature urid:map ;\n"
      << "  lv2:optionalFeature lv2:hardRTCapable , work:schedule , log:log , opts:options ;\n"
      << "  lv2:extensionData state:interface , work:interface ;\n"
      << "  opts:supportedOption bufsz:nominalBlockLength , bufsz:maxBlockLength ;\n";
  out << "  patch:writable";
  for (int32_t slot = 0; slot < table.stringFileCount(); ++slot) {
    out << (slot == 0 ? " " : " ,\n    ") << iri(soundFileParameterUri(table, slot));
  }
  out << " ;\n";
  if (withUserInterface) out << "  ui:ui " << iri(drones_uris::kUserInterface) << " ;\n";
  out << "  lv2:port\n";
  std::vector<std::string> ports;
  for (const ParameterTableRow& row : table.rows()) {
    ports.push_back(controlPort(row, engine.handler().getParameter(row.index)));
  }
  ports.push_back(atomPort(layout.control(), true));
  ports.push_back(atomPort(layout.notify(), false));
  ports.push_back(audioPort(layout.outLeft(), false, "out_left", "Left Out"));
  ports.push_back(audioPort(layout.outRight(), false, "out_right", "Right Out"));
  if (kind.effect) {
    ports.push_back(audioPort(layout.inLeft(), true, "in_left", "Left In"));
    ports.push_back(audioPort(layout.inRight(), true, "in_right", "Right In"));
  }
  for (size_t i = 0; i < ports.size(); ++i) out << ports[i] << (i + 1 < ports.size() ? " ,\n" : " .\n");
  return out.str();
}

std::string presets(const DronePluginKind& kind) {
  const ParameterTable& table = tableOf(kind);
  std::ostringstream out;
  out << kPrefixes;
  const FreshEngine source(kind);
  for (int32_t n = 0; n < source.programs().getProgramCount(); ++n) {
    const VstProgram& program = *source.programs().getProgram(n);
    // The program applied to an engine of its own gives the values as the engine takes them.
    const FreshEngine engine(kind);
    program.apply(engine.handler());
    std::vector<std::string> ports;
    std::vector<std::string> files;
    const std::string_view text(program.getText(), static_cast<size_t>(program.getSize()));
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find('\0', at), text.size());
      const std::string key(keyOf(text.substr(at, end - at)));
      at = end + 1;
      if (const int32_t index = table.parameterIndex(key); index >= 0) {
        ports.push_back("[ lv2:symbol " + literal(key) + " ; pset:value " +
                        number(engine.handler().getParameter(index)) + " ]");
      } else if (const int32_t slot = table.stringFileIndex(key); slot >= 0) {
        files.push_back(iri(soundFileParameterUri(table, slot)) + " " +
                        literal(engine.handler().getStringFileName(slot)));
      }
    }
    out << iri(drones_uris::factoryPreset(kind.uri, n)) << "\n  a pset:Preset ;\n"
        << "  lv2:appliesTo " << iri(kind.uri) << " ;\n"
        << "  rdfs:label " << literal(program.getName());
    if (!ports.empty()) {
      out << " ;\n  lv2:port";
      for (size_t i = 0; i < ports.size(); ++i) out << (i == 0 ? " " : " ,\n    ") << ports[i];
    }
    if (!files.empty()) {
      out << " ;\n  state:state [";
      for (size_t i = 0; i < files.size(); ++i) out << (i == 0 ? "\n    " : " ;\n    ") << files[i];
      out << "\n  ]";
    }
    out << " .\n\n";
  }
  return out.str();
}

std::string userInterface() {
  std::ostringstream out;
  out << kPrefixes;
  out << iri(drones_uris::kUserInterface) << "\n  a ui:X11UI ;\n"
      << "  lv2:requiredFeature urid:map , ui:parent ;\n"
      << "  lv2:optionalFeature ui:resize , ui:idleInterface , log:log ;\n"
      << "  lv2:extensionData ui:idleInterface";
  // The sound-file names come back on each plug-in's notify port.
  for (const DronePluginKind& kind : dronePluginKinds()) {
    out << " ;\n  ui:portNotification [ ui:plugin " << iri(kind.uri)
        << " ; lv2:symbol \"notify\" ; ui:protocol atom:eventTransfer ]";
  }
  out << " .\n";
  return out.str();
}

}  // namespace bundle_turtle
