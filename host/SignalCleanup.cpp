// SPDX-License-Identifier: ISC
#include "host/SignalCleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace dronehost {
namespace {

constexpr int kFree = -1;
constexpr int kFilling = -2;

// `folder` is a directory descriptor once the slot is in use; the handler reads `name` only then.
struct Slot {
  std::atomic<int> folder{kFree};
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

std::array<Slot, 8> slots;

// A fault the processor raised (not one another process sent) happens again once its handler
// returns, since the instruction runs again.
bool recurs(int number, const siginfo_t* info) {
  if (!info || info->si_code <= 0) return false;
  switch (number) {
    case SIGILL:
    case SIGTRAP:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS: return true;
    default: return false;
  }
}

void onFatalSignal(int number, siginfo_t* info, void*) {
  removeGuardedFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Now with the default action: a recurring fault ends the process when the handler returns,
  // any other signal is sent again to the same end.
  if (!recurs(number, info)) raise(number);
}

}  // namespace

int guardTemporaryFile(int folder, const char* name) {
  if (folder < 0 || std::strlen(name) > NAME_MAX) return -1;
  for (size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    if (!slots[i].folder.compare_exchange_strong(expected, kFilling)) continue;
    std::strcpy(slots[i].name, name);
    slots[i].folder.store(folder, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

void releaseTemporaryFile(int slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < slots.size()) slots[slot].folder.store(kFree);
}

void removeGuardedFiles() {
  for (Slot& slot : slots) {
    const int folder = slot.folder.load(std::memory_order_acquire);
    if (folder >= 0) unlinkat(folder, slot.name, 0);
  }
}

std::vector<int> catchableTerminatingSignals() {
  std::vector<int> numbers = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                              SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                              SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF,
                              SIGPOLL, SIGSYS};
#ifdef SIGSTKFLT
  numbers.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  numbers.push_back(SIGPWR);
#endif
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) numbers.push_back(n);
  return numbers;
}

bool isFaultSignal(int number) {
  switch (number) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
    case SIGPIPE: return true;
    default: return false;
  }
}

void removeTemporaryFilesOnFatalSignals() {
  struct sigaction action {};
  action.sa_sigaction = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  for (const int number : catchableTerminatingSignals()) {
    // A signal ignored or handled already (by nohup, a sanitizer) stays as it was.
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    sigaction(number, &action, nullptr);
  }
}

bool isCleanupHandler(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == onFatalSignal;
}

}  // namespace dronehost
