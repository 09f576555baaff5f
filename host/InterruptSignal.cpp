#include "host/InterruptSignal.h"

#include <signal.h>

#include <atomic>

namespace dronehost {
namespace {

std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");

struct sigaction previousInt;
struct sigaction previousTerm;

void onSignal(int number) { interrupted.store(number, std::memory_order_relaxed); }

}  // namespace

InterruptSignal::InterruptSignal() {
  interrupted.store(0, std::memory_order_relaxed);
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

bool InterruptSignal::requested() const { return signal() != 0; }

int InterruptSignal::signal() const { return interrupted.load(std::memory_order_relaxed); }

}  // namespace dronehost
