// SPDX-License-Identifier: ISC
#pragma once

#include <array>

#include "PluginVersion.h"
#include "platform/audiounit/au/ComponentDescription.h"

// The components of the bundle as its information file lists them, and as the components name
// their views: the four audio units and the four views, each with its catalogue name, codes and
// the symbol of its entry point. The build writes the catalogue from this table.
namespace bundle_components {

inline constexpr OSType kManufacturer = fourCharCode("Ovnr");
inline constexpr uint32_t kVersion = kPluginVersion;

struct Component {
  const char* name;
  OSType type;
  OSType subtype;
  const char* entryPoint;
};

inline constexpr OSType kKelvaroViewSubType = fourCharCode("kvvi");
inline constexpr OSType kKelvaroEffectViewSubType = fourCharCode("kvve");
inline constexpr OSType kMiravelViewSubType = fourCharCode("mvvi");
inline constexpr OSType kMiravelEffectViewSubType = fourCharCode("mvve");

inline constexpr std::array<Component, 8> kComponents = {{
    {"Kelvaro", kAudioUnitType_MusicDevice, fourCharCode("kvin"), "KelvaroAUEntry"},
    {"Kelvaro Effect", kAudioUnitType_Effect, fourCharCode("kvfx"), "KelvaroEffectAUEntry"},
    {"Miravel", kAudioUnitType_MusicDevice, fourCharCode("mvin"), "MiravelAUEntry"},
    {"Miravel Effect", kAudioUnitType_Effect, fourCharCode("mvfx"), "MiravelEffectAUEntry"},
    {"Kelvaro View", kAudioUnitCarbonViewComponentType, kKelvaroViewSubType,
     "KelvaroAUViewEntry"},
    {"Kelvaro Effect View", kAudioUnitCarbonViewComponentType, kKelvaroEffectViewSubType,
     "KelvaroEffectAUViewEntry"},
    {"Miravel View", kAudioUnitCarbonViewComponentType, kMiravelViewSubType,
     "MiravelAUViewEntry"},
    {"Miravel Effect View", kAudioUnitCarbonViewComponentType, kMiravelEffectViewSubType,
     "MiravelEffectAUViewEntry"},
}};

}  // namespace bundle_components
