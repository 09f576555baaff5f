// SPDX-License-Identifier: ISC
#pragma once

#include <stdexcept>
#include <string>

namespace dronehost {

// Exit codes of dronehost.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 1;   // a wrong command line
inline constexpr int kExitFailed = 2;  // the work itself failed
// Stopped by a signal: 128 and its number, as a shell reports a process the signal ended.
inline constexpr int exitCodeOfSignal(int signal) { return 128 + signal; }

// A failure reported to the user as one line on stderr; the message names the input at fault.
class HostFailure : public std::runtime_error {
public:
  explicit HostFailure(const std::string& message, int exitCode = kExitFailed)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

private:
  int exitCode_;
};

}  // namespace dronehost
