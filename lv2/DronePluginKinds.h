#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The four plug-ins of the bundle: the tampura and the shruti box, each as an instrument and as
// an effect that adds the drone to the audio passing through.
enum class DroneFamily : uint8_t { Tampura, Shruti };

struct DronePluginKind {
  const char* uri;
  const char* name;       // the host's plug-in name
  DroneFamily family;
  bool effect;
  const char* fileStem;   // "<stem>.ttl" and "presets/<stem>.ttl" in the bundle
};

std::span<const DronePluginKind> dronePluginKinds();

// The kind with this URI, or null.
const DronePluginKind* findDronePluginKind(std::string_view uri);

// The order of the ports: one control input per engine parameter, its port index the
// parameter's index, then the message ports and the audio.
struct DronePortLayout {
  uint32_t parameterCount;
  bool effect;

  static DronePortLayout of(const DronePluginKind& kind);

  uint32_t control() const { return parameterCount; }      // atom input: patch:Set, patch:Get
  uint32_t notify() const { return parameterCount + 1; }   // atom output: patch:Set
  uint32_t outLeft() const { return parameterCount + 2; }
  uint32_t outRight() const { return parameterCount + 3; }
  uint32_t inLeft() const { return parameterCount + 4; }   // effects only
  uint32_t inRight() const { return parameterCount + 5; }
  uint32_t portCount() const { return parameterCount + (effect ? 6u : 4u); }
};
