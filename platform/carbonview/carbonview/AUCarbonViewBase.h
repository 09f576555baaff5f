// SPDX-License-Identifier: ISC
#pragma once

#include <memory>
#include <optional>

#include "platform/audiounit/au/ComponentBase.h"
#include "platform/carbonview/carbonview/AudioUnitCarbonView.h"
#include "platform/carbonview/carbonview/HIView.h"
#include "platform/gui/gui/EventLoop.h"

using EventLoopTimerRef = EventLoop::TimerId;

// The base of a view component: the view of one audio unit in a host's window. The host's
// create call (kAudioUnitCarbonViewCreateSelect) gives it the edited unit, the window and the
// host's pane; the view then makes its own pane there and calls CreateUI, which builds the
// editor inside it. A view may run one timer on the host's main loop, which calls
// RespondToEventTimer. Main thread throughout.
class AUCarbonViewBase : public ComponentBase {
public:
  // `notificationInterval`: seconds between the view's notifications of parameter changes.
  explicit AUCarbonViewBase(ComponentInstance instance, float notificationInterval = 0.1f);
  // Stops the timer and takes the view's pane out of the host's.
  ~AUCarbonViewBase() override;

  // Builds the user interface in the pane, offset by (x, y); the base builds nothing.
  virtual OSStatus CreateUI(float x, float y);
  // Each tick of the timer that CreateEventLoopTimer started.
  virtual void RespondToEventTimer(EventLoopTimerRef timer);

  // The create call: stores its arguments, makes the pane at `location` of the window, embedded
  // in `parentPane` (when given), and calls CreateUI(location). A view is created once: a
  // second call is refused with paramErr.
  OSStatus CreateCarbonView(const AudioUnitCarbonViewCreateArguments& arguments);

  // Starts the view's timer on its loop, first firing after `delay` seconds and then every
  // `interval` seconds; a timer started before is stopped.
  OSStatus CreateEventLoopTimer(double delay, double interval);

  AudioUnit GetEditAudioUnit() const { return editAudioUnit_; }
  WindowRef GetCarbonWindow() const { return carbonWindow_; }
  HIViewRef GetCarbonPane() const { return carbonPane_.get(); }
  float GetNotificationInterval() const { return notificationInterval_; }
  // The running timer, or nothing.
  std::optional<EventLoopTimerRef> GetEventLoopTimer() const { return timer_; }
  // The loop the timer runs on: the host's, once the view is created; EventLoop::main() before.
  EventLoop& GetEventLoop() const { return *eventLoop_; }

  // The view selectors (create, with its arguments record in inData), then those of every
  // component (close, version). Anything thrown becomes the call's status.
  static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUCarbonViewBase* This);

private:
  float notificationInterval_;
  AudioUnit editAudioUnit_ = nullptr;
  WindowRef carbonWindow_ = nullptr;
  std::unique_ptr<HIView> carbonPane_;
  EventLoop* eventLoop_;
  std::optional<EventLoopTimerRef> timer_;
};
