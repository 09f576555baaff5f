// SPDX-License-Identifier: ISC
// The short usage, the manual page and the bash completion, written from the option tables so
// that they always list what the parser takes.
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/CommandLineApp.h"

namespace dronehost {
namespace {

// The options of `app` that the help shows (not those kept for tests).
std::vector<const CLI::Option*> shownOptions(const CLI::App& app) {
  // An empty group is how CLI11 marks an option as hidden, as done for --screenshot-after. The
  // help flag that each subcommand inherits has a group and so is listed.
  return app.get_options([](const CLI::Option* o) { return !o->get_group().empty(); });
}

// "-c, --component NAME"
std::string optionForm(const CLI::Option& option) {
  std::string form;
  // CLI11 stores names without their dashes. For the component option, "c" gives "-c", then
  // "component" finds the form non-empty and appends ", --component"; a long-only option starts
  // directly with "--".
  for (const std::string& s : option.get_snames()) form += (form.empty() ? "-" : ", -") + s;
  for (const std::string& l : option.get_lnames()) form += (form.empty() ? "--" : ", --") + l;
  if (option.get_type_size() != 0) form += " " + option.get_type_name();
  return form;
}

// Gives each name as a word of its own, without commas or type name, because compgen splits its
// word list at blanks: the component option yields "-c" and "--component".
std::vector<std::string> optionWords(const CLI::Option& option) {
  std::vector<std::string> words;
  for (const std::string& s : option.get_snames()) words.push_back("-" + s);
  for (const std::string& l : option.get_lnames()) words.push_back("--" + l);
  return words;
}

// Text as roff takes it: a leading dot or quote would be a request, a backslash an escape, a
// minus a hyphen.
std::string roff(const std::string& text) {
  std::string out;
  // One pass over the input, so the backslashes added for a minus are not escaped again: "-c"
  // becomes "\-c".
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // \& prints nothing but keeps the dot or quote from being first on the line. Only the start of
  // the text is checked, so callers must pass a single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string CommandLine::shortUsage() {
  // Only gives the options something to refer to, as nothing is parsed. It is declared before the
  // app so that it is destroyed after it.
  RawOptions raw;
  const CommandLineApp line(raw);
  std::string text = "Usage: dronehost COMMAND [OPTIONS]\n\nCommands:\n";
  for (const auto& [sub, command] : line.subcommands) {
    std::string name = sub->get_name();
    // Pads to a column: "list" gets eight blanks and "screenshot", the longest name, two. A name
    // longer than 12 characters would be cut.
    name.resize(12, ' ');
    text += "  " + name + sub->get_description() + "\n";
  }
  // Ends without a line end, unlike the manual page and the completion script.
  text += "\n'dronehost COMMAND --help' lists a command's options; 'man dronehost' tells all.";
  return text;
}

std::string CommandLine::manualPage() {
  RawOptions raw;
  const CommandLineApp line(raw);
  std::string page;
  page += ".TH DRONEHOST 1 \"\" \"dronehost " + CommandLineApp::version() + "\" \"User Commands\"\n";
  // Text from the tables goes through roff(), while the literals here are already written in roff
  // and would be escaped twice by it.
  page += ".SH NAME\ndronehost \\- " + roff(CommandLineApp::kSummary) + "\n";
  page += ".SH SYNOPSIS\n.B dronehost\n.I COMMAND\n[\\fIOPTIONS\\fR]\n.br\n"
          ".B dronehost\n\\-\\-version | \\-\\-help\n";
  page += ".SH DESCRIPTION\n"
          "dronehost loads the plug-in bundle as a host does and drives its drone components: "
          "the tampura Kelvaro and the shruti box Miravel, each as an instrument and as an "
          "effect. Sound goes to files or to the sound card, messages and progress to the "
          "standard error, progress only when that is a terminal.\n";
  page += ".SH COMMANDS\n";
  for (const auto& [sub, command] : line.subcommands) {
    // The full stop is added here, so a subcommand's description must not end with one.
    page += ".SS " + sub->get_name() + "\n" + roff(sub->get_description()) + ".\n";
    for (const CLI::Option* option : shownOptions(*sub)) {
      // .TP takes the next line as the tag and the one after as its indented text. The description
      // therefore starts a line, where a leading dot or quote would matter.
      page += ".TP\n.B " + roff(optionForm(*option)) + "\n" + roff(option->get_description()) +
              "\n";
    }
  }
  // The sections from here on are written by hand, not taken from the tables, so they must be kept
  // in step with the code's behaviour.
  page += ".SH ENVIRONMENT\n.TP\n.B AUDIODEV\nThe ALSA device play and edit use when no "
          "\\-\\-device is given.\n.TP\n.B JACK_DEFAULT_SERVER\nThe JACK server tried first.\n"
          ".TP\n.B LC_ALL, LC_MESSAGES, LANG\nThe editor's language when no \\-\\-lang is "
          "given.\n";
  page += ".SH EXIT STATUS\n0 on success, 1 for a wrong command line, 2 when the work fails, "
          "128 and the signal's number when a signal (SIGINT, SIGTERM, SIGHUP, ...) stops a "
          "render or a save before it is done; play and edit, which play until they are stopped, "
          "end with 0 then.\n";
  // .nf stops roff from joining lines, so each example command stays on its own line until .fi.
  page += ".SH EXAMPLES\n.nf\n"
          "dronehost render \\-c kelvaro \\-p 2 \\-d 60 \\-o drone.flac\n"
          "dronehost render \\-c miravel \\-o \\- | sox \\- \\-n stat\n"
          "dronehost play \\-c kelvaro \\-\\-set PR_G_SPEED=80\n"
          "dronehost edit \\-c miravel \\-\\-state mine.aupreset\n.fi\n";
  return page;
}

std::string CommandLine::bashCompletion() {
  RawOptions raw;
  const CommandLineApp line(raw);
  std::string commands;
  for (const auto& [sub, command] : line.subcommands)
    commands += (commands.empty() ? "" : " ") + sub->get_name();
  std::string components;
  for (const std::string& name : CommandLineApp::componentNames())
    components += (components.empty() ? "" : " ") + name;

  // The script decides in three steps: the first word completes to a command, a word after an
  // option with known values completes to those, and anything else to the command's options. The
  // names are pasted between single quotes, so they must contain neither quotes nor blanks. The
  // values of --format and --lang are fixed here and do not follow the tables.
  std::string script = "# bash completion of dronehost, made from its option tables\n"
                       "_dronehost() {\n"
                       "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "  local command=${COMP_WORDS[1]} options\n"
                       "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                       "    COMPREPLY=($(compgen -W '" + commands + " --help --version' -- \"$cur\"))\n"
                       "    return\n"
                       "  fi\n"
                       "  case $prev in\n"
                       "    -c|--component) COMPREPLY=($(compgen -W '" + components +
                       "' -- \"$cur\")); return ;;\n"
                       "    --format) COMPREPLY=($(compgen -W 'f32 s24 s16' -- \"$cur\")); return ;;\n"
                       "    --lang) COMPREPLY=($(compgen -W 'en fr' -- \"$cur\")); return ;;\n"
                       "    --bundle) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
                       "    -o|--output|-i|--input|--state|--file) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
                       "  esac\n"
                       "  case $command in\n";
  for (const auto& [sub, command] : line.subcommands) {
    std::string words;
    for (const CLI::Option* option : shownOptions(*sub))
      for (const std::string& word : optionWords(*option)) words += (words.empty() ? "" : " ") + word;
    // Adds one case branch per command, of the form `play) options='...' ;;`, which the final
    // compgen reads.
    script += "    " + sub->get_name() + ") options='" + words + "' ;;\n";
  }
  // An unknown command returns without candidates, and `-o default` then makes bash fall back to
  // completing file names.
  script += "    *) return ;;\n"
            "  esac\n"
            "  COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
            "}\n"
            "complete -o default -F _dronehost dronehost\n";
  return script;
}

}  // namespace dronehost
