// SPDX-License-Identifier: ISC
#include "host/InterruptSignal.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>

#include <atomic>
#include <vector>

#include "host/SignalCleanup.h"

namespace dronehost {
namespace {

// Turns terminating signals into a flag that the host polls. The constructor clears the flag,
// installs onSignal for the signals mayTake allows and records their earlier actions in taken; the
// destructor puts those back before it resets the flag and the stream. A signal handler receives
// no object, so this state is shared by the whole process and only one InterruptSignal may live at
// a time.
std::atomic<int> interrupted{0};
std::atomic<int> stream{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

struct Taken {
  int number;
  struct sigaction previous;
};
// The signals the living InterruptSignal took over, with what they had before.
std::vector<Taken> taken;

void onSignal(int number) {
  interrupted.store(number, std::memory_order_relaxed);
  const int fd = stream.load(std::memory_order_relaxed);
  if (fd >= 0) {
    // fcntl may be called from a signal handler; the flags are read first so that O_NONBLOCK is
    // added to them.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
}

bool mayTake(int number, const struct sigaction& current) {
  if (number == SIGINT || number == SIGTERM) return true;
  if (isFaultSignal(number)) return false;
  // sa_handler is meaningful only without SA_SIGINFO, hence that test first. A signal set to
  // SIG_IGN fails both conditions and stays ignored.
  return isCleanupHandler(current) ||
         (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL);
}

}  // namespace

InterruptSignal::InterruptSignal() {
  interrupted.store(0, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const int number : catchableTerminatingSignals()) {
    struct sigaction current {};
    // A null new action only queries, so the current one is known before anything is replaced.
    if (sigaction(number, nullptr, &current) != 0 || !mayTake(number, current)) continue;
    sigaction(number, &action, nullptr);
    taken.push_back({number, current});
  }
}

InterruptSignal::~InterruptSignal() {
  for (const Taken& t : taken) sigaction(t.number, &t.previous, nullptr);
  taken.clear();
  stream.store(-1, std::memory_order_relaxed);
  interrupted.store(0, std::memory_order_relaxed);
}

bool InterruptSignal::requested() const { return signal() != 0; }

int InterruptSignal::signal() const { return interrupted.load(std::memory_order_relaxed); }

bool InterruptSignal::pending() { return interrupted.load(std::memory_order_relaxed) != 0; }

void InterruptSignal::streamInto(int descriptor) {
  stream.store(descriptor, std::memory_order_relaxed);
}

std::string signalName(int number) {
  // Real-time signals are named by their offset: with SIGRTMIN at 34, signal 36 gives
  // "SIGRTMIN+2".
  if (number >= SIGRTMIN && number <= SIGRTMAX)
    return "SIGRTMIN+" + std::to_string(number - SIGRTMIN);
  const char* abbreviation = sigabbrev_np(number);
  return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(number);
}

}  // namespace dronehost
