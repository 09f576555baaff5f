#include "InterruptSignal.h"

#include <signal.h>

#include <atomic>

namespace dronehost {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler stores it");

struct sigaction previousInt;
struct sigaction previousTerm;

void onSignal(int) { interrupted.store(true, std::memory_order_relaxed); }

}  // namespace

InterruptSignal::InterruptSignal() {
  interrupted.store(false, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

InterruptSignal::~InterruptSignal() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptSignal::requested() const { return interrupted.load(std::memory_order_relaxed); }

}  // namespace dronehost
