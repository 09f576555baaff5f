// SPDX-License-Identifier: ISC
#include "platform/carbonview/carbonview/AudioUnitCarbonView.h"

#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/ComponentBase.h"
#include "platform/audiounit/au/ComponentParameters.h"
#include "platform/gui/gui/EventLoop.h"

// Packs a host's create request into an argument record and sends it through the view's entry
// point with the view's storage. Record and parameters live in this call's stack frame, so the
// receiver must copy what it keeps, as AUCarbonViewBase does.
OSStatus AudioUnitCarbonViewCreate(ComponentInstance inView, AudioUnit inAudioUnit,
                                   WindowRef inWindow, HIViewRef inParentControl,
                                   const Float32Point* inLocation, const Float32Point* inSize,
                                   HIViewRef* outControl) {
  if (inView == nullptr || inView->entry == nullptr) return badComponentInstance;
  if (inLocation == nullptr || inSize == nullptr || outControl == nullptr) return paramErr;
  *outControl = nullptr;
  AudioUnitCarbonViewCreateArguments arguments;
  arguments.editedUnit = inAudioUnit;
  arguments.window = inWindow;
  arguments.parentPane = inParentControl;
  arguments.location = *inLocation;
  arguments.size = *inSize;
  arguments.eventLoop = &EventLoop::main();
  arguments.outControl = outControl;
  ComponentParameters params;
  params.what = kAudioUnitCarbonViewCreateSelect;
  params.inData = &arguments;
  // AUCarbonViewBase compares this with its own sizeof and answers a mismatch with paramErr, so
  // both sides must be built with the same record layout.
  params.inDataSize = sizeof arguments;
  try {
    return inView->entry(&params, inView->storage);
  } catch (...) {  // an entry point that lets an exception escape
    return ComponentBase::StatusOfCurrentException();
  }
}
