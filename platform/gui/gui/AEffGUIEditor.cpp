// SPDX-License-Identifier: ISC
#include "platform/gui/gui/AEffGUIEditor.h"

#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/EventLoop.h"

namespace {

// The idle pass runs at most this often; the host's timer may call more often.
constexpr double kIdleInterval = 1.0 / 30.0;
// Timer ticks drift a little; a tick this much early still counts.
constexpr double kIdleSlack = 0.002;

}  // namespace

void AEffGUIEditor::idle() {
  if (frame_) frame_->idle();
}

void AEffGUIEditor::doIdleStuff() {
  const double now = EventLoop::main().now();
  if (lastIdle_ >= 0.0 && now >= lastIdle_ && now - lastIdle_ < kIdleInterval - kIdleSlack)
    return;
  lastIdle_ = now;
  idle();
}
