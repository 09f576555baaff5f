// SPDX-License-Identifier: ISC
#include "platform/carbonview/carbonview/AUCarbonViewBase.h"

#include "platform/audiounit/au/AudioUnitStatus.h"

// Runs the life of a plug-in view: the entry point picks out the create selector and passes its
// record to CreateCarbonView, which stores the host's objects, makes the pane and ends in
// CreateUI. Other selectors go on to ComponentBase. A timer is removed through whatever eventLoop_
// names at that moment, so the loop must be settled before a timer is started.
AUCarbonViewBase::AUCarbonViewBase(ComponentInstance instance, float notificationInterval)
    : ComponentBase(instance),
      notificationInterval_(notificationInterval),
      eventLoop_(&EventLoop::main()) {}

AUCarbonViewBase::~AUCarbonViewBase() {
  // The timer's callback holds this, so it must be off the loop before the object goes.
  if (timer_) eventLoop_->removeTimer(*timer_);
}

OSStatus AUCarbonViewBase::CreateUI(float, float) { return noErr; }

void AUCarbonViewBase::RespondToEventTimer(EventLoopTimerRef) {}

OSStatus AUCarbonViewBase::CreateCarbonView(const AudioUnitCarbonViewCreateArguments& arguments) {
  // The pane stays once made, so a create whose CreateUI failed cannot be repeated on this object
  // either.
  if (carbonPane_) return paramErr;
  editAudioUnit_ = arguments.editedUnit;
  carbonWindow_ = arguments.window;
  if (arguments.eventLoop != nullptr) eventLoop_ = arguments.eventLoop;
  carbonPane_ = std::make_unique<HIView>(arguments.location, arguments.size);
  if (arguments.parentPane != nullptr) {
    carbonPane_->embedIn(*arguments.parentPane);  // a new view cannot hold the host's
  }
  if (arguments.outControl != nullptr) *arguments.outControl = carbonPane_.get();
  return CreateUI(arguments.location.x, arguments.location.y);
}

OSStatus AUCarbonViewBase::CreateEventLoopTimer(double delay, double interval) {
  if (timer_) eventLoop_->removeTimer(*timer_);
  // The callback reads timer_ when it fires, not when it is made, so it passes the id assigned
  // here.
  timer_ = eventLoop_->addTimer(delay, interval, [this] { RespondToEventTimer(*timer_); });
  return noErr;
}

OSStatus AUCarbonViewBase::ComponentEntryDispatch(ComponentParameters* params,
                                                  AUCarbonViewBase* This) {
  if (params == nullptr) return paramErr;
  if (params->what != kAudioUnitCarbonViewCreateSelect) {
    return ComponentBase::ComponentEntryDispatch(params, This);
  }
  if (This == nullptr) return badComponentInstance;
  if (params->inData == nullptr ||
      params->inDataSize != sizeof(AudioUnitCarbonViewCreateArguments)) {
    return paramErr;
  }
  try {
    return This->CreateCarbonView(
        *static_cast<const AudioUnitCarbonViewCreateArguments*>(params->inData));
  } catch (...) {
    return StatusOfCurrentException();
  }
}
