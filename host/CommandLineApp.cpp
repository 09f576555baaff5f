// SPDX-License-Identifier: ISC
#include "host/CommandLineApp.h"

#include "PluginVersion.h"

namespace dronehost {

// Builds a CLI11 parser with dronehost's subcommands and binds their options to fields of the
// caller's RawOptions. Small local helpers each add one group of options, so commands that share a
// group get the same names and help. Parsing the app later writes into those fields as text, and a
// field whose option is left out keeps its initial value. The options hold references into the
// RawOptions, so it must outlive the app. The documentation generators read the same app through
// the subcommand list without parsing anything.
std::string CommandLineApp::version() {
  // The version is packed one part to a byte, so 0x010203 gives "1.2.3"; bits above the low 24 are
  // ignored.
  return std::to_string((kPluginVersion >> 16) & 0xFF) + "." +
         std::to_string((kPluginVersion >> 8) & 0xFF) + "." + std::to_string(kPluginVersion & 0xFF);
}

const std::vector<std::string>& CommandLineApp::componentNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names{
      "kelvaro", "kelvaro-effect", "miravel", "miravel-effect",
      "tampura", "tampura-effect", "shruti",  "shruti-effect"};
  return names;
}

CommandLineApp::CommandLineApp(RawOptions& raw) : app(kSummary, kName) {
  // Zero is allowed so that `dronehost --version` parses without a command. At most one means the
  // subcommands can share the same raw fields without mixing their values.
  app.require_subcommand(0, 1);
  app.add_flag("--version", raw.version, "print the version and stop");

  // Options shared by the subcommands that drive a component. A repeatable option takes one
  // value per occurrence, so a stray word is reported instead of read as another value.
  auto addComponent = [&raw](CLI::App* sub) {
    // Without -c the field keeps its initial "tampura", the other name of the kelvaro that the
    // help gives as the default.
    sub->add_option("-c,--component", raw.component,
                    "kelvaro (or tampura), kelvaro-effect, miravel (or shruti), miravel-effect "
                    "(default kelvaro)")
        ->type_name("NAME");
    sub->add_option("--bundle", raw.bundle, "the plug-in bundle (default: the one built beside)")
        ->type_name("FOLDER");
  };
  auto addIntonation = [&raw](CLI::App* sub) {
    sub->add_option("--intonation", raw.intonation,
                    "the ratios of the swaras: equal, just (5-limit), pythagorean or shruti (the "
                    "22 shrutis, by swara or by name) (default equal)")
        ->type_name("NAME");
  };
  // The help of --state is a parameter because the file plays a different part by command: list
  // shows its strings, render starts from it, and edit also saves back to it.
  auto addStart = [&raw](CLI::App* sub, const char* stateHelp) {
    sub->add_option("-p,--preset", raw.preset, "factory preset (default 0)")
        ->type_name("NAME|NUMBER");
    sub->add_option("--state", raw.stateFile, stateHelp)->type_name("FILE.aupreset");
  };
  // This group already contains addStart and addIntonation. A command that uses it must not call
  // those two as well, since CLI11 throws when an option name is added twice to one subcommand.
  auto addSettings = [&raw, &addIntonation, &addStart](CLI::App* sub, const char* stateHelp) {
    addStart(sub, stateHelp);
    // `--set A=1 --set B=2` stores two entries in that order, while in `--set A=1 B=2` the second
    // word is left over.
    sub->add_option("--set", raw.settings,
                    "a parameter by its key (see list), set after the preset; repeatable")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    sub->add_option("--file", raw.files, "a sound file for string N (1-5 or all); repeatable")
        ->type_name("N=PATH")
        ->allow_extra_args(false);
    sub->add_option("--string", raw.swaras,
                    "string N (1-5) on a swara: Sa, komal Re, Re, komal Ga, Ga, Ma, tivra Ma, Pa, "
                    "komal Dha, Dha, komal Ni, Ni, in any case, and an octave after a comma "
                    "(mandra, madhya, taar; default madhya), written as its semitones, cents and "
                    "tenths after the settings; repeatable")
        ->type_name("N=SWARA[,OCTAVE]")
        ->allow_extra_args(false);
    addIntonation(sub);
    sub->add_option("--sa", raw.sa,
                    "Sa on this note, C2 to B3 (C#3, Db3, ...): the general tuning moves by as "
                    "much, after the preset and the settings")
        ->type_name("NOTE");
    sub->add_option("--a4", raw.a4, "the A4 that --sa is tuned to, 415 to 466 Hz (default 440)")
        ->type_name("HZ");
    sub->add_flag("-q,--quiet", raw.quiet, "no messages, no progress");
  };
  auto addAudio = [&raw](CLI::App* sub) {
    // No default is registered here, so raw.rate stays empty when -r is absent. The defaults in
    // these help texts are words only and must be changed together with the values actually used.
    sub->add_option("-r,--rate", raw.rate,
                    "sample rate (default 48000; an effect follows its input, play and edit "
                    "a running JACK server)")
        ->type_name("HZ");
    sub->add_option("-B,--block", raw.block, "frames per render call (default 512)")
        ->type_name("FRAMES");
    sub->add_option("-i,--input", raw.input, "the effect's input")->type_name("SOUNDFILE");
    sub->add_option("--seed", raw.seed,
                    "seed of the speed variation and of the plucks, for repeatable renders")
        ->type_name("N");
    sub->add_option("--variation", raw.variation,
                    "how much the tampura's plucks differ, 0 to 100 (default 100, the natural "
                    "amount; 0 plays the same pluck every time)")
        ->type_name("PERCENT");
  };
  auto addDevice = [&raw](CLI::App* sub) {
    sub->add_option("--device", raw.device,
                    "where to play: the JACK ports to connect to when a JACK server runs, else "
                    "the ALSA device (default: AUDIODEV, else the system's)")
        ->type_name("NAME");
  };
  auto addLanguage = [&raw](CLI::App* sub) {
    sub->add_option("--lang", raw.language, "the editor's language (default: the user's locale)")
        ->type_name("en|fr");
  };
  constexpr const char* kStartFrom = "the state to start from";

  // The app owns the subcommands; the pointers kept from here on are only valid while it lives.
  CLI::App* list = app.add_subcommand(
      "list", "the components, their parameters and presets, and the swara of each string");
  addComponent(list);
  // list takes the start and intonation groups by themselves, because it changes no parameters and
  // so needs none of the settings.
  addStart(list, "the state whose strings to show (default: those of the preset)");
  addIntonation(list);

  CLI::App* render = app.add_subcommand("render", "render the drone to a sound file");
  addComponent(render);
  addSettings(render, kStartFrom);
  addAudio(render);
  // The duration stays out of addAudio because its help differs between render and play, and edit,
  // which also takes that group, has none.
  render->add_option("-d,--duration", raw.duration, "default 30, an effect its input's length")
      ->type_name("SECONDS");
  render->add_option("--format", raw.format,
                     "f32, s24 or s16 (default f32; s24 for .flac; none for .ogg)")
      ->type_name("FORMAT");
  render->add_flag("--find-sa", raw.findSa,
                   "an effect's Sa from its input: the tonic of the first 15 s of the singing or "
                   "playing, printed (\"Sa = C#3 +12 cents\") and set as the general tuning "
                   "after the settings; no render when no clear Sa is heard");
  // Each command that writes a file declares its own -o, as the file type and help differ. Here it
  // may be left out, which leaves raw.output empty; for state and screenshot the parse fails
  // without it.
  render->add_option("-o,--output", raw.output,
                     "the sound file: .wav, .flac, .aiff or .ogg, - for WAVE on standard output "
                     "(default drone.wav)")
      ->type_name("FILE");

  CLI::App* play = app.add_subcommand("play", "play the drone until interrupted");
  addComponent(play);
  addSettings(play, kStartFrom);
  addAudio(play);
  addDevice(play);
  play->add_option("-d,--duration", raw.duration, "stop after this long")->type_name("SECONDS");

  CLI::App* state = app.add_subcommand("state", "save the state as an .aupreset file");
  addComponent(state);
  addSettings(state, kStartFrom);
  state->add_option("-o,--output", raw.output, "the file to write")
      ->type_name("FILE.aupreset")
      ->required();

  CLI::App* screenshot =
      app.add_subcommand("screenshot", "draw the component's editor into a PNG file");
  addComponent(screenshot);
  addSettings(screenshot, kStartFrom);
  addLanguage(screenshot);
  screenshot->add_option("-o,--output", raw.output, "the picture to write")
      ->type_name("FILE.png")
      ->required();

  CLI::App* edit =
      app.add_subcommand("edit", "the editor in a window, the drone playing, until it is closed");
  addComponent(edit);
  addSettings(edit,
              "the state to start from (a new file is created), saved back to it on Ctrl-S and "
              "when the window closes");
  addAudio(edit);
  addDevice(edit);
  addLanguage(edit);
  // For tests, so not in the help: a screenshot of the window after SECONDS, then it closes.
  edit->add_option("--screenshot-after", raw.screenshotAfter, "screenshot, then close")
      ->type_name("SECONDS PATH")
      ->expected(1, 2)  // one value alone is reported by our own check
      ->allow_extra_args(false)
      ->group("");

  // The order here is the order of the short usage, the manual page and the completion. A new
  // subcommand needs an entry, or those three omit it and the loop below does not let it keep
  // left-over words.
  subcommands = {{list, Command::List},   {render, Command::Render},
                 {play, Command::Play},   {state, Command::State},
                 {screenshot, Command::Screenshot}, {edit, Command::Edit}};
  // Left-over words are reported by our own check, in command-line order.
  app.allow_extras();
  // A CLI11 subcommand copies this setting from its parent when it is created, so the call on app
  // above comes too late for the existing ones and each is set by itself.
  for (const auto& entry : subcommands) entry.first->allow_extras();
}

}  // namespace dronehost
