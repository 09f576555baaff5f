// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "params/Swara.h"

// What one run of dronehost is asked to do, as the command line gave it: plain values, checked
// for form (numbers are numbers, ranges hold) but not yet against the bundle's catalogue.
namespace dronehost {

enum class Command { List, Render, Play, State, Screenshot, Edit };

enum class ComponentKind { Tampura, TampuraEffect, Shruti, ShrutiEffect };

// The output file's sample format: 32-bit float, or integer PCM clipped to its range.
enum class SampleFormat { Float32, Pcm24, Pcm16 };

// The container of a render's output, chosen by its extension.
enum class Container { Wave, Flac, Aiff, Ogg };

// The command-line name of a component ("tampura", "shruti-effect", ...).
std::string_view componentName(ComponentKind kind);
// The component a command-line name stands for: its own, or its product's ("kelvaro",
// "miravel-effect", ...).
std::optional<ComponentKind> componentByName(std::string_view name);
bool isEffect(ComponentKind kind);
bool isTampura(ComponentKind kind);

// A factory preset chosen by number or by name.
struct PresetChoice {
  std::optional<int> number;  // set when the text was a whole number
  std::string name;           // the text as given
};

// --set KEY=VALUE: a parameter key of the tables and its value.
struct ParameterSetting {
  std::string key;
  float value = 0.0f;
};

// --file N=PATH: a sound file for string N (1 ... 5), or for every string.
struct StringFile {
  std::optional<int> string;  // 1 ... 5; empty for all strings
  std::string path;
};

// --string N=SWARA[,OCTAVE]: string N (1 ... 5) tuned to a note of the intonation.
struct StringSwara {
  int string = 1;
  swara::Note note;
};

struct HostOptions {
  static constexpr int kDefaultRate = 48000;
  static constexpr int kDefaultBlock = 512;
  static constexpr double kDefaultDuration = 30.0;
  // The rates a render runs at (-r, or an effect's input), and its longest duration: a day.
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 384000;
  static constexpr double kMaxDuration = 86400.0;

  Command command = Command::Render;
  ComponentKind component = ComponentKind::Tampura;
  bool componentGiven = false;  // list shows every component unless one is named
  int rate = kDefaultRate;
  bool rateGiven = false;  // an effect otherwise follows its input's rate
  int block = kDefaultBlock;
  std::optional<double> duration;  // seconds; render takes the default, play runs until stopped
  SampleFormat format = SampleFormat::Float32;
  Container container = Container::Wave;
  std::optional<PresetChoice> preset;  // empty: factory program 0, unless a state file is given
  std::vector<ParameterSetting> settings;  // in command-line order, applied after the preset
  std::vector<StringFile> files;           // in command-line order
  std::vector<StringSwara> swaras;         // in command-line order, applied after the settings
  swara::Intonation intonation = swara::Intonation::Equal;  // --intonation
  bool findSa = false;                     // --find-sa: Sa from the effect's input
  std::optional<double> foundSaNote;       // what --find-sa heard: a fractional MIDI note
  std::optional<int32_t> saNote;           // --sa: the MIDI note of Sa
  std::optional<float> a4;                 // --a4: Hz
  std::string stateFile;                   // --state: the .aupreset to start from
  std::string input;                       // -i: the effect's input
  std::optional<uint32_t> seed;
  std::optional<float> variation;  // percent, the tampura's pluck variation
  std::string output;  // render: the sound file; state: the .aupreset; screenshot: the PNG
  bool quiet = false;
  std::string bundle;  // --bundle: the plug-in bundle; empty for the one built beside dronehost
  std::string device;    // play, edit --device: JACK ports or ALSA device; empty for the default
  std::string language;  // screenshot, edit --lang: "en" or "fr"; empty for the user's locale
  // edit --screenshot-after SECONDS PATH: after that long, a screenshot of the window to PATH,
  // then the window closes. Not in the help: for tests.
  std::optional<double> screenshotAfter;
  std::string screenshotPath;

  double renderSeconds() const { return duration.value_or(kDefaultDuration); }
  // The frames a render of renderSeconds() at rate produces.
  int64_t renderFrames() const;
};

}  // namespace dronehost
