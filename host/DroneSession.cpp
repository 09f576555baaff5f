#include "DroneSession.h"

#include "HostFailure.h"

namespace dronehost {
namespace {

[[noreturn]] void notAvailable(const char* command) {
  throw HostFailure(std::string(command) + " is not available yet");
}

}  // namespace

void listComponents(const HostOptions&, std::ostream&) { notAvailable("list"); }

void renderDrone(const HostOptions&, AudioFileWriter&) { notAvailable("render"); }

void playDrone(const HostOptions&, AlsaPlayer&) { notAvailable("play"); }

void saveState(const HostOptions&) { notAvailable("state"); }

}  // namespace dronehost
