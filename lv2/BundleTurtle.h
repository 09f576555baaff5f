// SPDX-License-Identifier: ISC
#pragma once

#include <string>

#include "lv2/DronePluginKinds.h"

// The Turtle files of the LV2 bundle, written at build time from the engines' own parameter
// tables, initial values and factory programs, so that hosts are told exactly what the engines
// do.
namespace bundle_turtle {

// Where the libraries lie, relative to the bundle folder; an empty UI binary leaves the user
// interface out.
struct Binaries {
  std::string plugin;
  std::string userInterface;
};

std::string manifest(const Binaries& binaries);

// "<stem>.ttl": the plug-in with its ports, sound-file parameters and features.
std::string plugin(const DronePluginKind& kind, bool withUserInterface);

// "presets/<stem>.ttl": one pset:Preset per factory program. A preset holds the ports its
// program sets, with the values the engine takes from it, and the program's sound files as
// state, built-in samples by their "::" names.
std::string presets(const DronePluginKind& kind);

// "ui.ttl": the user interface's features.
std::string userInterface();

}  // namespace bundle_turtle
