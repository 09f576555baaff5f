// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostFailure.h"

using namespace dronehost;

namespace {

// Checks how argument lists become either a HostOptions or a message with an exit code, by handing
// them straight to CommandLine::parse without running the program. parseLine returns the raw
// result, which the tests of help, version, bare usage and wrong lines inspect themselves.
// parseGood builds on it for lines that must be accepted and passes on just the options. The tests
// share no state, so they can run in any order, and many walk a table of cases with the line or
// value under test as the trace.
CommandLineResult parseLine(const std::vector<std::string>& args) {
  // The program name fills argv[0], so the tests write their arguments from the subcommand on. The
  // pointers borrow from the strings in args, which outlive the call. No null pointer closes the
  // list, so the count passed to parse is what bounds it.
  std::vector<const char*> argv{"dronehost"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. When a line is
// wrongly refused, the failure is recorded with the parser's message, and value_or hands back
// default options so that the caller can go on without reading an empty optional.
HostOptions parseGood(const std::vector<std::string>& args) {
  const CommandLineResult r = parseLine(args);
  EXPECT_EQ(r.exitCode, kExitSuccess) << r.text;
  EXPECT_TRUE(r.options.has_value()) << r.text;
  return r.options.value_or(HostOptions{});
}

// Makes the trace label of a case. Arguments are not quoted, so a preset name with spaces looks
// like several arguments, and an empty last argument shows only as a trailing space.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

}  // namespace

TEST(CommandLine, RenderWithNoOptionsIsThirtySecondsOfTampuraProgramZero) {
  const HostOptions o = parseGood({"render"});
  EXPECT_EQ(o.command, Command::Render);
  EXPECT_EQ(o.component, ComponentKind::Tampura);
  EXPECT_EQ(o.rate, 48000);
  EXPECT_EQ(o.block, 512);
  // The default length is not stored in duration: the field stays empty and renderFrames()
  // supplies the thirty seconds, 30 * 48000 = 1440000 frames. An empty duration has to stay
  // distinguishable, because for play it means no time limit.
  EXPECT_FALSE(o.duration.has_value());
  EXPECT_EQ(o.renderFrames(), 30 * 48000);
  EXPECT_EQ(o.format, SampleFormat::Float32);
  // Left empty rather than set to number 0, so no -p at all can be told from "-p 0".
  EXPECT_FALSE(o.preset.has_value());
  EXPECT_TRUE(o.settings.empty());
  EXPECT_TRUE(o.files.empty());
  EXPECT_TRUE(o.stateFile.empty());
  EXPECT_TRUE(o.input.empty());
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_EQ(o.output, "drone.wav");
  EXPECT_FALSE(o.quiet);
}

TEST(CommandLine, ShortAndLongFormsReadTheSame) {
  // The same options twice: short names with the value as the next argument where a short name is
  // used, then long names joined to the value by '='. In "--file=2=/tmp/b.wav" the first '=' ends
  // the option's name and the second parts the string number from the path.
  const std::vector<std::vector<std::string>> lines = {
      {"render", "-c", "shruti-effect", "-r", "44100", "-B", "64", "-d", "2.5", "--format", "s24",
       "-p", "Pancham Accordeon E", "--set", "PR_S_1_LEVEL=0.25", "--file", "2=/tmp/b.wav",
       "--state", "in.aupreset", "-i", "voice.flac", "--seed", "4294967295", "-o", "out.wav",
       "-q"},
      {"render", "--component=shruti-effect", "--rate=44100", "--block=64", "--duration=2.5",
       "--format=s24", "--preset=Pancham Accordeon E", "--set=PR_S_1_LEVEL=0.25",
       "--file=2=/tmp/b.wav", "--state=in.aupreset", "--input=voice.flac",
       "--seed=4294967295", "--output=out.wav", "--quiet"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(joined(line));
    const HostOptions o = parseGood(line);
    EXPECT_EQ(o.component, ComponentKind::ShrutiEffect);
    EXPECT_EQ(o.rate, 44100);
    EXPECT_EQ(o.block, 64);
    // 2.5 s * 44100 frames per second = 110250 frames, so a fractional duration is scaled by the
    // given rate and not cut to whole seconds first.
    EXPECT_EQ(o.renderFrames(), 110250);
    EXPECT_EQ(o.format, SampleFormat::Pcm24);
    // Must be an ASSERT, since the next lines read through the optional; the size checks below
    // guard the indexing in the same way.
    ASSERT_TRUE(o.preset.has_value());
    EXPECT_FALSE(o.preset->number.has_value());
    EXPECT_EQ(o.preset->name, "Pancham Accordeon E");
    ASSERT_EQ(o.settings.size(), 1u);
    EXPECT_EQ(o.settings[0].key, "PR_S_1_LEVEL");
    EXPECT_FLOAT_EQ(o.settings[0].value, 0.25f);
    ASSERT_EQ(o.files.size(), 1u);
    // The string number is kept as typed, counting from 1, not turned into an index from 0.
    EXPECT_EQ(o.files[0].string, 2);
    EXPECT_EQ(o.files[0].path, "/tmp/b.wav");
    EXPECT_EQ(o.stateFile, "in.aupreset");
    EXPECT_EQ(o.input, "voice.flac");
    // The largest 32-bit unsigned value is still accepted; one more, 4294967296, is among the
    // refused lines below. Comparing the optional with a plain value also fails if the seed is
    // unset.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.output, "out.wav");
    EXPECT_TRUE(o.quiet);
  }
}

// Repeats are neither merged nor replaced by the parser: both PR_GAIN entries stay, in the order
// typed, so code that applies settings sees 2 and then -0.15. The values also cover an exponent, a
// minus and a leading plus.
TEST(CommandLine, RepeatedSetAndFileKeepTheirOrder) {
  const HostOptions o = parseGood({"render", "--set", "PR_GAIN=2", "--file", "all=::Pa",
                                   "--set", "PR_GAIN=-1.5e-1", "--file", "5=x=y.wav",
                                   "--set", "PR_S_3_ON=+1"});
  ASSERT_EQ(o.settings.size(), 3u);
  EXPECT_FLOAT_EQ(o.settings[0].value, 2.0f);
  EXPECT_FLOAT_EQ(o.settings[1].value, -0.15f);
  EXPECT_EQ(o.settings[2].key, "PR_S_3_ON");
  EXPECT_FLOAT_EQ(o.settings[2].value, 1.0f);
  ASSERT_EQ(o.files.size(), 2u);
  // "all" is stored as an empty string number, so code using files must treat empty as every
  // string and not as a missing value. The path "::Pa" passes through unchanged.
  EXPECT_FALSE(o.files[0].string.has_value());
  EXPECT_EQ(o.files[0].path, "::Pa");
  EXPECT_EQ(o.files[1].string, 5);
  EXPECT_EQ(o.files[1].path, "x=y.wav");  // split at the first '=' only
}

TEST(CommandLine, PresetIsANumberOrAName) {
  struct Case {
    const char* text;
    std::optional<int> number;
  };
  // Only a text that is a whole number as a whole becomes a number: "13" does, while "1.5" stays a
  // name although it starts with a digit.
  const Case cases[] = {{"0", 0}, {"13", 13}, {"Pancham", std::nullopt},
                        {"Nichad-Pa", std::nullopt}, {"1.5", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const HostOptions o = parseGood({"render", "-p", c.text});
    ASSERT_TRUE(o.preset.has_value());
    EXPECT_EQ(o.preset->number, c.number);
    // The typed text is kept as the name even when it was read as a number.
    EXPECT_EQ(o.preset->name, c.text);
  }
}

TEST(CommandLine, EachSubcommandTakesItsOwnOptions) {
  const HostOptions list = parseGood({"list"});
  EXPECT_EQ(list.command, Command::List);
  // component has a default, so this flag is what tells a plain list from one narrowed with -c.
  EXPECT_FALSE(list.componentGiven);
  EXPECT_TRUE(parseGood({"list", "-c", "shruti"}).componentGiven);

  const HostOptions play = parseGood({"play", "-c", "tampura-effect", "-i", "in.wav", "-B", "1"});
  EXPECT_EQ(play.command, Command::Play);
  EXPECT_FALSE(play.duration.has_value());  // until interrupted
  // 1 is the smallest block accepted; 0 is refused below.
  EXPECT_EQ(play.block, 1);
  EXPECT_EQ(parseGood({"play", "-d", "0.5"}).duration, 0.5);

  const HostOptions state =
      parseGood({"state", "-c", "shruti-effect", "--state", "a.aupreset", "-o", "b.aupreset"});
  EXPECT_EQ(state.command, Command::State);
  EXPECT_EQ(state.component, ComponentKind::ShrutiEffect);  // an effect's state needs no input
  EXPECT_EQ(state.output, "b.aupreset");
}

TEST(CommandLine, HelpGoesToStdoutWithExitZero) {
  const CommandLineResult all = parseLine({"--help"});
  EXPECT_EQ(all.exitCode, kExitSuccess);
  // Success without options: a caller has to look at options, not only at the exit code, before it
  // runs a command.
  EXPECT_FALSE(all.options.has_value());
  EXPECT_NE(all.text.find("render"), std::string::npos);

  const CommandLineResult render = parseLine({"render", "--help"});
  EXPECT_EQ(render.exitCode, kExitSuccess);
  EXPECT_FALSE(render.options.has_value());
  EXPECT_NE(render.text.find("--duration"), std::string::npos);
}

// Each line must be refused as a whole, with no partly filled options. The expected text is only a
// part of the message, mostly the option and the value as typed.
TEST(CommandLine, AWrongLineIsOneLineNamingTheBadInput) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the message must contain this
  };
  // Many cases sit just outside a limit: block 0 and 65536, duration 0 and 86401, strings 0 and 6.
  // For --set, 1e999 overflows even a double and is called not a number, while -1e39 fits a double
  // but exceeds a float's range of about 3.4e38, so it is called out of range. The swara message
  // depends on --intonation: with shruti it mentions shrutis too.
  const Case cases[] = {
      {{"render", "-o", "drone.mp3"}, "-o/--output 'drone.mp3': not a sound file extension (.wav, "
                                      ".flac, .aiff, .ogg)"},
      {{"render", "-o", "d.flac", "--format", "f32"}, "FLAC holds s24 or s16, not f32"},
      {{"render", "-o", "d.ogg", "--format", "s16"}, "--format 's16': Ogg Vorbis has no sample"},
      {{"play", "--device", ""}, "--device"},
      {{"mix"}, "command 'mix': not one of list, render, play, state"},
      {{"render", "--volume", "3"}, "render: no option '--volume'"},
      {{"--bogus", "render"}, "no option '--bogus'"},
      {{"render", "now"}, "render: unexpected 'now'"},
      {{"render", "--set", "A=1", "B=2"}, "unexpected 'B=2'"},
      {{"render", "-d", "1", "-d", "2"}, "--duration"},
      {{"render", "-r"}, "--rate"},
      {{"render", "-r", "fast"}, "'fast': not a whole number"},
      {{"render", "-r", "44100.5"}, "'44100.5': not a whole number"},
      {{"render", "-r", "48000x"}, "'48000x'"},
      {{"render", "-r", "100"}, "'100': must be 8000 to 384000"},
      {{"render", "-r", "99999999999999999999"}, "99999999999999999999"},
      {{"render", "-B", "0"}, "-B/--block '0'"},
      {{"render", "-B", "65536"}, "-B/--block '65536'"},
      {{"render", "-d", "long"}, "-d/--duration 'long'"},
      {{"render", "-d", "0"}, "-d/--duration '0'"},
      {{"render", "-d", "-3"}, "-d/--duration '-3'"},
      {{"render", "-d", "inf"}, "-d/--duration 'inf'"},
      {{"render", "--sa", "H3"}, "--sa 'H3': not a note from C2 to B3"},
      {{"render", "--sa", "C4"}, "--sa 'C4'"},
      {{"render", "--a4", "500"}, "--a4 '500': must be 415 to 466 Hz"},
      {{"render", "--string", "Pa"}, "--string 'Pa': expected N=SWARA[,OCTAVE]"},
      {{"render", "--string", "6=Pa"}, "--string '6=Pa': the string must be 1 to 5"},
      {{"render", "--string", "1=Do"}, "--string '1=Do': 'Do' is not a swara (Sa, komal Re"},
      {{"render", "--string", "1=Pa,low"}, "--string '1=Pa,low'"},
      {{"state", "--string", "1=Ugra", "-o", "s.aupreset"}, "'Ugra' is not a swara ("},
      {{"play", "--intonation", "shruti", "--string", "1=Ugu"}, "is not a swara or shruti"},
      {{"edit", "--intonation", "5-limit"}, "--intonation '5-limit': not an intonation"},
      {{"list", "--string", "1=Pa"}, "list: no option '--string'"},
      {{"render", "--find-sa"}, "--find-sa: only an effect hears Sa in its input"},
      {{"render", "-c", "shruti-effect", "-i", "in.wav", "--find-sa", "--sa", "C3"},
       "--find-sa: give no --sa or --a4 with it"},
      {{"play", "-c", "shruti-effect", "-i", "in.wav", "--find-sa"}, "play: no option '--find-sa'"},
      {{"render", "--a4", "high"}, "--a4 'high': not a frequency"},
      {{"render", "-d", "nan"}, "-d/--duration 'nan'"},
      {{"render", "-d", "86401"}, "-d/--duration '86401'"},
      {{"render", "--format", "mp3"}, "--format 'mp3'"},
      {{"render", "-c", "sitar"}, "-c/--component 'sitar'"},
      {{"render", "-p", ""}, "-p/--preset"},
      {{"render", "-p", "-2"}, "-p/--preset '-2'"},
      {{"render", "--set", "PR_GAIN"}, "--set 'PR_GAIN': expected KEY=VALUE"},
      {{"render", "--set", "=1"}, "--set '=1'"},
      {{"render", "--set", "PR_GAIN="}, "--set 'PR_GAIN='"},
      {{"render", "--set", "PR_GAIN=loud"}, "'loud' is not a number"},
      {{"render", "--set", "PR_GAIN=1e999"}, "'1e999' is not a number"},
      {{"render", "--set", "PR_GAIN=-1e39"}, "'-1e39' is out of range"},
      {{"render", "--set", "PR_GAIN=nan"}, "'nan' is not a number"},
      {{"render", "--set", "PR_GAIN= 1"}, "' 1' is not a number"},
      {{"render", "--file", "a.wav"}, "--file 'a.wav': expected N=PATH"},
      {{"render", "--file", "0=a.wav"}, "--file '0=a.wav'"},
      {{"render", "--file", "6=a.wav"}, "--file '6=a.wav'"},
      {{"render", "--file", "every=a.wav"}, "--file 'every=a.wav'"},
      {{"render", "--file", "2="}, "--file '2='"},
      {{"render", "--state", ""}, "--state"},
      {{"render", "--seed", "-1"}, "--seed '-1'"},
      {{"render", "--seed", "4294967296"}, "--seed '4294967296'"},
      {{"render", "--seed", "x"}, "--seed 'x'"},
      {{"render", "-o", ""}, "-o/--output"},
      {{"render", "-i", "in.wav"}, "the tampura instrument takes no input"},
      {{"play", "-c", "shruti", "-i", "in.wav"}, "the shruti instrument takes no input"},
      {{"render", "-c", "tampura-effect"}, "an effect needs an input"},
      {{"play", "-c", "shruti-effect"}, "an effect needs an input"},
      {{"state"}, "--output"},
      {{"state", "-o", "s.aupreset", "-i", "in.wav"}, "state: no option '-i'"},
      {{"list", "-r", "48000"}, "list: no option '-r'"},
      {{"play", "--format", "s16"}, "play: no option '--format'"},
      {{"play", "-o", "x.wav"}, "play: no option '-o'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const CommandLineResult r = parseLine(c.args);
    EXPECT_EQ(r.exitCode, kExitUsage);
    EXPECT_FALSE(r.options.has_value());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(r.text.rfind("dronehost: ", 0), 0u) << r.text;
    // Not even a closing newline is allowed, so whoever prints the message has to end the line.
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
    EXPECT_NE(r.text.find(c.named), std::string::npos) << r.text;
  }
}

TEST(CommandLine, TheOutputsExtensionChoosesTheContainerAndItsDefaultFormat) {
  struct Case {
    std::vector<std::string> args;
    Container container;
    SampleFormat format;
  };
  // The extension is matched without regard to case, as D.WAV shows. Without --format, FLAC gets
  // 24-bit samples, because it refuses f32, and the others get Float32. "-" and the path ending in
  // "null" have no extension and are taken as WAVE.
  const Case cases[] = {
      {{"-o", "d.wav"}, Container::Wave, SampleFormat::Float32},
      {{"-o", "D.WAV", "--format", "s16"}, Container::Wave, SampleFormat::Pcm16},
      {{"-o", "d.flac"}, Container::Flac, SampleFormat::Pcm24},
      {{"-o", "d.flac", "--format", "s16"}, Container::Flac, SampleFormat::Pcm16},
      {{"-o", "d.aiff", "--format", "s24"}, Container::Aiff, SampleFormat::Pcm24},
      {{"-o", "d.aif"}, Container::Aiff, SampleFormat::Float32},
      {{"-o", "d.ogg"}, Container::Ogg, SampleFormat::Float32},
      {{"-o", "-"}, Container::Wave, SampleFormat::Float32},
      {{"-o", "/somewhere/null"}, Container::Wave, SampleFormat::Float32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    std::vector<std::string> args = c.args;
    // The subcommand has to come before its options; the copy is needed because the cases are
    // const.
    args.insert(args.begin(), "render");
    const HostOptions o = parseGood(args);
    EXPECT_EQ(o.container, c.container);
    EXPECT_EQ(o.format, c.format);
  }
}

TEST(CommandLine, ProductNamesNameTheComponentsToo) {
  const std::pair<const char*, ComponentKind> names[] = {
      {"kelvaro", ComponentKind::Tampura},       {"tampura", ComponentKind::Tampura},
      {"kelvaro-effect", ComponentKind::TampuraEffect},
      {"miravel", ComponentKind::Shruti},        {"shruti", ComponentKind::Shruti},
      {"miravel-effect", ComponentKind::ShrutiEffect}};
  for (const auto& [name, kind] : names) {
    SCOPED_TRACE(name);
    // state is used because it accepts an effect without an input, where render and play would
    // refuse the line. It does require -o.
    EXPECT_EQ(parseGood({"state", "-c", name, "-o", "s.aupreset"}).component, kind);
  }
  EXPECT_EQ(parseGood({"play", "--device", "hw:1"}).device, "hw:1");
  // rate always holds a value, 48000 by default, so a separate flag records whether the user chose
  // it.
  EXPECT_TRUE(parseGood({"render", "-r", "44100"}).rateGiven);
  EXPECT_FALSE(parseGood({"render"}).rateGiven);
}

TEST(CommandLine, VersionAndTheShortUsage) {
  const CommandLineResult version = parseLine({"--version"});
  EXPECT_EQ(version.exitCode, kExitSuccess);
  EXPECT_FALSE(version.options.has_value());
  // "dronehost MAJOR.MINOR.PATCH"
  const std::string number = version.text.substr(std::string("dronehost ").size());
  EXPECT_EQ(version.text.rfind("dronehost ", 0), 0u) << version.text;
  // Digits and dots only, so a trailing newline or a suffix after the number would fail here. With
  // exactly two dots below, 1.2.3 passes and 1.2 does not.
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << version.text;
  EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version.text;

  // With no arguments argc is 1. The usage text comes back with the usage exit code, unlike
  // --help, which succeeds.
  const CommandLineResult bare = parseLine({});
  EXPECT_EQ(bare.exitCode, kExitUsage);
  EXPECT_EQ(bare.text.rfind("Usage: dronehost COMMAND", 0), 0u) << bare.text;
  // The newline, the indent and the trailing space tie each match to a command's own line in the
  // list, not to the same word inside a description.
  for (const char* command : {"\n  list ", "\n  render ", "\n  play ", "\n  state ",
                              "\n  screenshot ", "\n  edit "}) {
    const size_t at = bare.text.find(command);
    EXPECT_NE(at, std::string::npos) << command;
    // Searching from one past the first match finds a duplicate entry. If the command was missing,
    // at is npos and at + 1 wraps to 0, so the search just repeats and only the check above fails.
    EXPECT_EQ(bare.text.find(command, at + 1), std::string::npos) << command << " twice";
  }
}
