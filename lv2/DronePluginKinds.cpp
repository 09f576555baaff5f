// SPDX-License-Identifier: ISC
#include "lv2/DronePluginKinds.h"

#include <array>

#include "lv2/DronesUris.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"

namespace {

// The order here is the order of the descriptor indices. Callers keep pointers into this table.
constexpr std::array<DronePluginKind, 4> kKinds = {{
    {drones_uris::kKelvaro, "Kelvaro", DroneFamily::Tampura, false, "kelvaro"},
    {drones_uris::kKelvaroEffect, "Kelvaro Effect", DroneFamily::Tampura, true,
     "kelvaro-effect"},
    {drones_uris::kMiravel, "Miravel", DroneFamily::Shruti, false, "miravel"},
    {drones_uris::kMiravelEffect, "Miravel Effect", DroneFamily::Shruti, true,
     "miravel-effect"},
}};

}  // namespace

std::span<const DronePluginKind> dronePluginKinds() { return kKinds; }

const DronePluginKind* findDronePluginKind(std::string_view uri) {
  for (const DronePluginKind& kind : kKinds) {
    // Comparing with a string_view compares the characters, not the pointers, and the whole URI
    // must match.
    if (uri == kind.uri) return &kind;
  }
  return nullptr;
}

const ParameterTable& parameterTableOf(DroneFamily family) {
  return family == DroneFamily::Tampura ? tampuraParameterTable() : shrutiParameterTable();
}

// With P parameters, the tampura effect has its audio end at P + 6, enabled at P + 9, the swaras
// from P + 10, intonation at P + 15 and pluckVariation at P + 17, so portCount is P + 18.
DronePortLayout DronePortLayout::of(const DronePluginKind& kind) {
  const ParameterTable& table = parameterTableOf(kind.family);
  return {static_cast<uint32_t>(table.parameterCount()), kind.effect,
          kind.family == DroneFamily::Tampura};
}
