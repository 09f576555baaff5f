// SPDX-License-Identifier: ISC
// Live playback as a user starts it: through a JACK server when one runs (a private server on
// JACK's dummy driver, started and stopped by the test), else through ALSA, to the device that
// --device or AUDIODEV names. No sound card is needed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "tests/host/PrivateJackServer.h"
#include "host/HostFailure.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;

TEST(DronehostPlay, PlaysThroughAJackServerWhenOneRunsAtItsRate) {
  if (!onPath("jackd")) GTEST_SKIP() << "jackd is not installed";
  const PrivateJackServer server(44100);
  ASSERT_TRUE(server.running()) << "the JACK server did not start";
  const ScopedVariable useServer("JACK_DEFAULT_SERVER", server.name().c_str());
  fixtures::TempDir folder;
  const ProgramRun played = runIn(folder.path, {"play", "-c", "miravel", "-d", "0.5"});
  EXPECT_EQ(played.exitCode, kExitSuccess) << played.err;
  EXPECT_EQ(played.err, "dronehost: playing Miravel on JACK server '" + server.name() +
                            "', ports system:playback_1 and system:playback_2 at 44100 Hz for "
                            "0.5 s; Ctrl-C to stop\n");
  // Named ports instead of the server's playback ports; a rate the server does not run refused.
  const ProgramRun toOne =
      runIn(folder.path, {"play", "-q", "-d", "0.2", "--device", "system:playback_2"});
  EXPECT_EQ(toOne.exitCode, kExitSuccess) << toOne.err;
  const ProgramRun wrongRate = runIn(folder.path, {"play", "-d", "0.2", "-r", "48000"});
  EXPECT_EQ(wrongRate.exitCode, kExitUsage);
  EXPECT_EQ(wrongRate.err,
            "dronehost: -r 48000: the JACK server runs at 44100 Hz (leave out -r to follow it)\n");
}

// A server that shuts down or dies mid-play ends the play at once, with one line saying so.
TEST(DronehostPlay, AJackServerThatGoesAwayStopsThePlay) {
  if (!onPath("jackd")) GTEST_SKIP() << "jackd is not installed";
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    PrivateJackServer server(48000);
    ASSERT_TRUE(server.running()) << "the JACK server did not start";
    fixtures::TempDir folder;
    const ProgramRun r = runUntilServerStops(server, signal, folder, {"play", "-d", "120"},
                                             "; Ctrl-C to stop\n");
    EXPECT_EQ(r.exitCode, kExitFailed) << r.err;
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1),
              "dronehost: playback stopped: the JACK server '" + server.name() +
                  "' shut down or dropped dronehost\n")
        << r.err;
  }
}

TEST(DronehostPlay, WithoutJackItPlaysOnTheAlsaDeviceNamed) {
  const ScopedVariable noServer("JACK_DEFAULT_SERVER",
                                ("dronehost-absent-" + std::to_string(getpid())).c_str());
  fixtures::TempDir folder;
  struct Case {
    const char* audiodev;  // null: unset
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {nullptr, {"--device", "null"}, kExitSuccess,
       "dronehost: playing Kelvaro on ALSA device 'null' at 48000 Hz for 0.2 s; Ctrl-C to stop\n"},
      {"null", {}, kExitSuccess,
       "dronehost: playing Kelvaro on ALSA device 'null' at 48000 Hz for 0.2 s; Ctrl-C to stop\n"},
      {"dronehost_no_such_pcm", {}, kExitFailed,
       "dronehost: cannot open the audio device 'dronehost_no_such_pcm'"},
      {"dronehost_no_such_pcm", {"--device", "null"}, kExitSuccess, "ALSA device 'null'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const ScopedVariable audiodev("AUDIODEV", c.audiodev);
    std::vector<std::string> args = {"play", "-d", "0.2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun r = runIn(folder.path, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}
