#pragma once

#include <iosfwd>

#include "AlsaPlayer.h"
#include "AudioFileWriter.h"
#include "HostOptions.h"

// The work of each subcommand: opening the bundle, driving the chosen component through its
// entry point and the dispatcher, and handing its output to the writer or the player. Each
// throws HostFailure when the work fails.
namespace dronehost {

void listComponents(const HostOptions& options, std::ostream& out);
// Renders options.renderFrames() frames into `writer`; the caller commits it.
void renderDrone(const HostOptions& options, AudioFileWriter& writer);
// Plays until interrupted, or for options.duration when given.
void playDrone(const HostOptions& options, AlsaPlayer& player);
// Writes the state after the options to options.output.
void saveState(const HostOptions& options);

}  // namespace dronehost
