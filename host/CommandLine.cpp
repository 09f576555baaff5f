// SPDX-License-Identifier: ISC
#include "host/CommandLine.h"


#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "host/CommandLineApp.h"
#include "host/HostFailure.h"
#include "host/OutputFormat.h"
#include "params/SaTuning.h"

namespace dronehost {
namespace {

// Turns the words of the command line into one HostOptions, or into a text and an exit code to
// show instead. CommandLine::parse lets CLI11 collect the options as raw strings in RawOptions,
// then convert gives each string its type and range through the small to... helpers and checks the
// options against each other. A helper that refuses a value throws UsageError through fail, and
// parse catches it and makes it the result's message, so one bad option ends the conversion at
// once. Within convert the order matters where one option decides how a later one is read.
constexpr int kMinRate = HostOptions::kMinRate;
constexpr int kMaxRate = HostOptions::kMaxRate;
constexpr int kMaxBlock = 65535;          // the engine counts block frames in 16 bits
constexpr double kMaxDuration = HostOptions::kMaxDuration;
// The messages of toStringFile and toStringSwara spell this limit out as 5, so they change
// together with it.
constexpr int kStrings = 5;
constexpr double kMaxScreenshotDelay = 3600.0;  // an hour
constexpr const char* kCommands = "list, render, play, state, screenshot, edit (see --help)";

// Carries a finished message from any depth of the conversion up to parse, which adds the
// program's name in front.
struct UsageError {
  std::string message;
};

// Quotes the refused value after its option, as in "--string '7=Sa': the string must be 1 to 5".
// It does not return, so callers may use the value they tested right after it.
[[noreturn]] void fail(const std::string& option, const std::string& value,
                       const std::string& why) {
  throw UsageError{option + " '" + value + "': " + why};
}

// Accepts the text only when the number takes up all of it: "12x" stops at the x and gives
// nothing, as do an empty text, a leading space or plus sign, and a number too large for Int.
template <typename Int>
std::optional<Int> wholeNumber(const std::string& text) {
  Int value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> finiteNumber(const std::string& text) {
  double value = 0.0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (!text.empty() && *begin == '+') ++begin;  // from_chars takes no plus sign
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars also reads "inf" and "nan", which would slip through range checks or poison later
  // arithmetic, so only finite values pass. A lone "+" leaves nothing to read and is refused too.
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Reads into a wider type than it returns, so that 99999999999 is answered with the allowed range
// and not with "not a whole number". The narrowing cast comes after the range check and so loses
// nothing.
int wholeInRange(const std::string& option, const std::string& text, int low, int high) {
  const auto value = wholeNumber<long long>(text);
  if (!value) fail(option, text, "not a whole number");
  if (*value < low || *value > high)
    fail(option, text, "must be " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(*value);
}

// Throws with the list of known names when there is no match, so a return means a valid kind.
ComponentKind toComponent(const std::string& text) {
  if (const auto kind = componentByName(text)) return *kind;
  std::string names;
  for (const std::string& name : CommandLineApp::componentNames())
    names += (names.empty() ? "" : ", ") + name;
  fail("-c/--component", text, "not a component (" + names + ")");
}

SampleFormat toFormat(const std::string& text) {
  if (text == "f32") return SampleFormat::Float32;
  if (text == "s24") return SampleFormat::Pcm24;
  if (text == "s16") return SampleFormat::Pcm16;
  fail("--format", text, "not a format (f32, s24, s16)");
}

// The container by the output's extension, and the sample format it is to hold.
void chooseContainer(HostOptions& o, const std::string& formatText, bool formatGiven) {
  const auto container = containerFor(o.output);
  if (!container) {
    fail("-o/--output", o.output,
         "not a sound file extension (" + std::string(knownExtensions()) + ")");
  }
  o.container = *container;
  // An explicit format is parsed before the container is consulted, so a misspelt one is reported
  // as such even for a container that has no sample format.
  o.format = formatGiven ? toFormat(formatText) : defaultFormat(o.container);
  if (formatGiven && !hasSampleFormat(o.container))
    fail("--format", formatText, std::string(containerName(o.container)) + " has no sample format");
  if (hasSampleFormat(o.container) && !holdsFormat(o.container, o.format)) {
    fail("--format", formatText,
         std::string(containerName(o.container)) + " holds s24 or s16, not f32");
  }
}

// A text made up only of digits and signs must be a preset number, and anything else is taken as a
// name. So "12" is number 12, "12 Strings" is a name because of its space and letters, and "-3",
// "+3" and "1-2" are refused rather than looked up as names.
PresetChoice toPreset(const std::string& text) {
  if (text.empty()) fail("-p/--preset", text, "empty preset name");
  if (text.find_first_not_of("+-0123456789") != std::string::npos) return {std::nullopt, text};
  const auto n = wholeNumber<int>(text);
  if (!n || *n < 0) fail("-p/--preset", text, "not a preset number");
  return {n, text};
}

// KEY=VALUE split at the first '='.
std::pair<std::string, std::string> splitPair(const std::string& option, const std::string& text,
                                              const char* form) {
  const auto eq = text.find('=');
  // Both sides must be non-empty. Later '=' signs stay in the value, so "2=/tmp/a=b.wav" splits
  // into "2" and "/tmp/a=b.wav".
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
    fail(option, text, std::string("expected ") + form);
  return {text.substr(0, eq), text.substr(eq + 1)};
}

ParameterSetting toSetting(const std::string& text) {
  auto [key, valueText] = splitPair("--set", text, "KEY=VALUE");
  const auto value = finiteNumber(valueText);
  if (!value) fail("--set", text, "'" + valueText + "' is not a number");
  // Tested while still a double: 1e39 is finite there but beyond the largest float, and converting
  // it would be undefined.
  if (std::fabs(*value) > std::numeric_limits<float>::max())
    fail("--set", text, "'" + valueText + "' is out of range");
  return {std::move(key), static_cast<float>(*value)};
}

StringFile toStringFile(const std::string& text) {
  auto [which, path] = splitPair("--file", text, "N=PATH");
  // No string number stands for all strings.
  if (which == "all") return {std::nullopt, std::move(path)};
  const auto n = wholeNumber<int>(which);
  if (!n || *n < 1 || *n > kStrings)
    fail("--file", text, "the string must be 1 to 5 or all");
  return {n, std::move(path)};
}

// Only the string number is checked here. The octave suffix stays in the name and is left to
// parseNote, and the intonation affects which names are accepted.
StringSwara toStringSwara(const std::string& text, swara::Intonation intonation) {
  auto [which, name] = splitPair("--string", text, "N=SWARA[,OCTAVE]");
  const auto n = wholeNumber<int>(which);
  if (!n || *n < 1 || *n > kStrings) fail("--string", text, "the string must be 1 to 5");
  const std::optional<swara::Note> note = swara::parseNote(name, intonation);
  if (!note) {
    fail("--string", text,
         "'" + name + "' is not a swara" +
             (intonation == swara::Intonation::Shruti ? " or shruti" : "") +
             " (Sa, komal Re, Re, ... Ni, then ,mandra ,madhya or ,taar)");
  }
  return {*n, *note};
}

std::string joinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Checks and converts what the line gave; `sub` is the chosen subcommand.
HostOptions convert(const RawOptions& raw, const CLI::App& sub, Command command) {
  // A subcommand need not define every option asked about here. One it lacks counts as not given,
  // which also tells an option given with an empty value from one left out.
  auto given = [&sub](const char* name) {
    const CLI::Option* option = sub.get_option_no_throw(name);
    return option && option->count() > 0;
  };
  // Fields whose option was not given keep the defaults of HostOptions, apart from the output name
  // of a render.
  HostOptions o;
  o.command = command;
  o.component = toComponent(raw.component);
  o.componentGiven = given("--component");
  if (given("--rate")) o.rate = wholeInRange("-r/--rate", raw.rate, kMinRate, kMaxRate);
  o.rateGiven = given("--rate");
  if (given("--block")) o.block = wholeInRange("-B/--block", raw.block, 1, kMaxBlock);
  if (given("--duration")) {
    const auto d = finiteNumber(raw.duration);
    if (!d) fail("-d/--duration", raw.duration, "not a number of seconds");
    // Zero is refused, while exactly 86400 seconds passes.
    if (*d <= 0.0 || *d > kMaxDuration)
      fail("-d/--duration", raw.duration, "must be more than 0 and at most 86400 seconds");
    o.duration = *d;
  }
  if (given("--preset")) o.preset = toPreset(raw.preset);
  for (const auto& s : raw.settings) o.settings.push_back(toSetting(s));
  for (const auto& f : raw.files) o.files.push_back(toStringFile(f));
  // Settled before the swaras below are parsed, so --intonation applies to each --string wherever
  // it stands on the line.
  if (given("--intonation")) {
    const std::optional<swara::Intonation> intonation = swara::intonationFromName(raw.intonation);
    if (!intonation)
      fail("--intonation", raw.intonation, "not an intonation (equal, just, pythagorean, shruti)");
    o.intonation = *intonation;
  }
  for (const auto& s : raw.swaras) o.swaras.push_back(toStringSwara(s, o.intonation));
  if (given("--sa")) {
    const std::optional<int32_t> note = sa_tuning::noteFromName(raw.sa);
    if (!note || *note < sa_tuning::kLowestNote || *note > sa_tuning::kHighestNote)
      fail("--sa", raw.sa, "not a note from C2 to B3 (such as C#3 or Db3)");
    o.saNote = *note;
  }
  if (given("--a4")) {
    const auto hz = finiteNumber(raw.a4);
    if (!hz) fail("--a4", raw.a4, "not a frequency in Hz");
    if (*hz < sa_tuning::kLowestA4 || *hz > sa_tuning::kHighestA4)
      fail("--a4", raw.a4, "must be 415 to 466 Hz");
    o.a4 = static_cast<float>(*hz);
  }
  if (given("--state") && raw.stateFile.empty()) fail("--state", raw.stateFile, "empty file name");
  o.stateFile = raw.stateFile;
  if (given("--seed")) {
    // The unsigned 32-bit type is itself the range check: "-1" and "4294967296" both fail to
    // parse.
    const auto seed = wholeNumber<uint32_t>(raw.seed);
    if (!seed) fail("--seed", raw.seed, "not a whole number from 0 to 4294967295");
    o.seed = *seed;
  }
  if (given("--variation")) {
    const auto percent = finiteNumber(raw.variation);
    if (!percent || *percent < 0.0 || *percent > 100.0)
      fail("--variation", raw.variation, "not a percentage from 0 to 100");
    o.variation = static_cast<float>(*percent);
  }
  o.quiet = raw.quiet;
  o.device = raw.device;
  // openAudioOutput reads an empty device as none chosen and turns to AUDIODEV, so an empty name
  // given on purpose is refused here.
  if (given("--device") && raw.device.empty()) fail("--device", raw.device, "empty device name");
  if (given("--bundle") && raw.bundle.empty()) fail("--bundle", raw.bundle, "empty folder name");
  o.bundle = raw.bundle;

  if (given("--lang")) {
    if (raw.language != "en" && raw.language != "fr") fail("--lang", raw.language, "not en or fr");
    o.language = raw.language;
  }
  if (given("--screenshot-after")) {
    // The count is checked first because both words are then fetched by position.
    if (raw.screenshotAfter.size() != 2)
      fail("--screenshot-after", joinedWords(raw.screenshotAfter), "expected SECONDS PATH");
    const std::string& seconds = raw.screenshotAfter.at(0);
    const auto delay = finiteNumber(seconds);
    if (!delay) fail("--screenshot-after", seconds, "not a number of seconds");
    if (*delay < 0.0 || *delay > kMaxScreenshotDelay)
      fail("--screenshot-after", seconds, "must be 0 to 3600 seconds");
    if (raw.screenshotAfter.at(1).empty()) fail("--screenshot-after", "", "empty file name");
    o.screenshotAfter = *delay;
    o.screenshotPath = raw.screenshotAfter.at(1);
  }

  o.findSa = raw.findSa;
  if (o.findSa) {
    // Checked after the component is known, and ahead of the input checks, so the message speaks
    // of --find-sa first.
    if (!isEffect(o.component))
      throw UsageError{"--find-sa: only an effect hears Sa in its input; use " + raw.component +
                       "-effect -i FILE"};
    if (given("--sa") || given("--a4")) throw UsageError{"--find-sa: give no --sa or --a4 with it"};
  }

  o.input = raw.input;
  if (given("--input")) {
    if (raw.input.empty()) fail("-i/--input", raw.input, "empty file name");
    if (!isEffect(o.component))
      fail("-i/--input", raw.input,
           "the " + raw.component + " instrument takes no input; use " + raw.component + "-effect");
  } else if (isEffect(o.component) && (command == Command::Render || command == Command::Play)) {
    // Only render and play need the sound itself; the other commands accept an effect without a
    // file.
    throw UsageError{"-c/--component '" + raw.component + "': an effect needs an input: -i FILE"};
  }

  o.output = raw.output;
  // The default name has to be in place before chooseContainer, which picks the container by the
  // extension. An empty -o is refused in between, so it gets its own message and not one about
  // extensions.
  if (command == Command::Render && !given("--output")) o.output = "drone.wav";
  if (given("--output") && raw.output.empty()) fail("-o/--output", raw.output, "empty file name");
  if (command == Command::Render) chooseContainer(o, raw.format, given("--format"));
  return o;
}

// `where` is "" for the words before the subcommand, else "render: " and the like.
void rejectLeftOvers(const CLI::App& app, const std::string& where) {
  // Reports just the first left-over word, as an unknown option if it starts with a dash and as an
  // unexpected word otherwise.
  const std::vector<std::string> words = app.remaining();
  if (words.empty()) return;
  const std::string& word = words.front();
  if (!word.empty() && word[0] == '-') throw UsageError{where + "no option '" + word + "'"};
  throw UsageError{where + "unexpected '" + word + "'"};
}

// CLI11 messages are single lines; this keeps them so whatever the text.
std::string oneLine(std::string text) {
  // Line breaks become spaces first, so the loop after it also strips the ones that ended the
  // text.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Bad usage comes back as exit code and text, not as an exception. The options are filled in only
// when a subcommand was parsed and every check passed; help and version requests return text and
// leave the exit code at its initial value.
CommandLineResult CommandLine::parse(int argc, const char* const argv[]) {
  RawOptions raw;
  CommandLineApp line(raw);
  CLI::App& app = line.app;
  const auto& subcommands = line.subcommands;
  // Left-over words are reported by our own check, in command-line order.
  CommandLineResult result;
  try {
    if (argc < 2) {
      result.exitCode = kExitUsage;
      result.text = shortUsage();
      return result;
    }
    // The first word is vetted before CLI11 sees it, so a mistyped command is answered with the
    // list of commands. Words with a dash go through, since --version and the help options need no
    // command.
    const std::string first = argv[1];
    bool known = false;
    for (const auto& entry : subcommands) known = known || entry.first->get_name() == first;
    if (first.empty() || (first[0] != '-' && !known))
      fail("command", first, "not one of " + std::string(kCommands));

    app.parse(argc, argv);
    // Comes before the check for a missing command, which would otherwise refuse a bare --version.
    if (raw.version) {
      result.text = std::string(CommandLineApp::kName) + " " + CommandLineApp::version();
      return result;
    }
    if (line.app.get_subcommands().empty()) {
      // An unknown option is named in preference to the missing command, as it is the more exact
      // complaint.
      rejectLeftOvers(app, "");
      throw UsageError{"a command is needed: " + std::string(kCommands)};
    }
    for (const auto& [sub, command] : subcommands) {
      if (!sub->parsed()) continue;
      // Words left over at the top level are reported before those of the subcommand, and both
      // before any value is converted.
      rejectLeftOvers(app, "");
      rejectLeftOvers(*sub, sub->get_name() + ": ");
      result.options = convert(raw, *sub, command);
    }
  } catch (const CLI::CallForHelp&) {
    // CLI11 signals a help request with an exception derived from ParseError, so the two help
    // handlers must stay ahead of the ParseError one, or help would end as a usage error.
    result.text = app.help();
  } catch (const CLI::CallForAllHelp&) {
    result.text = app.help("", CLI::AppFormatMode::All);
  } catch (const CLI::ParseError& e) {
    result.exitCode = kExitUsage;
    result.text = "dronehost: " + oneLine(e.what());
  } catch (const UsageError& e) {
    result.exitCode = kExitUsage;
    result.text = "dronehost: " + e.message;
  }
  return result;
}

}  // namespace dronehost
