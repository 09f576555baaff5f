// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "host/AudioOutput.h"
#include "host/AudioFileReader.h"
#include "host/BundleLoader.h"
#include "host/HostOptions.h"
#include "host/HostedComponent.h"

// The work of each subcommand: opening the bundle, driving the chosen component through its
// entry point and the dispatcher, and handing its output to the writer or the player. Each
// throws HostFailure when the work fails.
namespace dronehost {

// The bundle with the options' component opened, configured and initialized.
struct Session {
  Session(const HostOptions& options, uint32_t inputChannels);
  BundleLoader bundle;
  const ComponentCatalogue::Entry& entry;
  HostedComponent component;
};

// Everything the options ask of the component before its audio starts: seed, state, preset,
// settings and sound files.
void applyOptions(Session& session, const HostOptions& options);
// An effect's input: the reader's frames (it must outlive the rendering), or silence when null.
void connectInput(Session& session, AudioFileReader* reader);

void listComponents(const HostOptions& options, std::ostream& out);
// Renders options.renderFrames() frames (an effect without a duration: the frames its input
// decodes) into options.output. SIGINT or SIGTERM stop it with the output left as it was:
// HostFailure with the signal's exit code.
void renderToFile(const HostOptions& options);
// The same render, each block handed to `sink` as it comes.
using BlockSink = std::function<void(const float* left, const float* right, size_t frames)>;
void renderDrone(const HostOptions& options, const BlockSink& sink);
// Plays until interrupted, or for options.duration when given, through openAudioOutput; says
// on one line what plays where.
void playDrone(const HostOptions& options);
// An effect's input, opened before the component so that the render follows its rate: the
// options get that rate unless -r named one; an input that decodes no frame is refused. Nothing
// for an instrument.
void openInput(HostOptions& options, std::optional<AudioFileReader>& input);
// The output for live playback, the options given its rate; an effect's input must have it.
std::unique_ptr<AudioOutput> openPlayback(HostOptions& options,
                                          const std::optional<AudioFileReader>& input);
// "dronehost: playing Kelvaro on <where> at 48000 Hz; <stop>", unless quiet.
void sayWherePlaying(const Session& session, const HostOptions& options,
                     const AudioOutput& output, const char* stop);
// Writes the state after the options to options.output.
void saveState(const HostOptions& options);
// A component's state as an .aupreset file, through OutputFile.
void writeStateFile(const std::string& path, const cf::Value& state);

}  // namespace dronehost
