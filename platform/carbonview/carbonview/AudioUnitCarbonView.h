// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/AudioUnitTypes.h"
#include "platform/audiounit/au/ComponentInstance.h"
#include "platform/carbonview/carbonview/HIView.h"

class EventLoop;
class PlatformWindow;

// The host's side of a view component (type 'auvw'): the selector that asks it for its view and
// the call a host makes with it.

using AudioUnit = ComponentInstance;
using WindowRef = PlatformWindow*;

// Creates the view in a window: the view's open call has made the view object, this one builds
// its pane and the editor inside it.
inline constexpr int16_t kAudioUnitCarbonViewCreateSelect = 1;

// What the create selector carries, in ComponentParameters::inData (inDataSize its size). The
// host names its own main loop: a bundle's library holds a copy of the loop code of its own,
// whose EventLoop::main() the host never runs.
struct AudioUnitCarbonViewCreateArguments {
  AudioUnit editedUnit = nullptr;      // the unit whose editor the view shows
  WindowRef window = nullptr;          // the window the editor draws into
  HIViewRef parentPane = nullptr;      // the host's view that the view's pane is embedded in
  Float32Point location;               // of the view's pane, in window coordinates
  Float32Point size;                   // of the view's pane, as the host offers it
  EventLoop* eventLoop = nullptr;      // the host's main loop, which runs the view's timer
  HIViewRef* outControl = nullptr;     // receives the view's pane
};

// Main thread: asks the view component `inView` (opened with OpenAComponent) for its view of
// `inAudioUnit` in `inWindow`, inside `inParentControl`, at `inLocation` of the window.
// *outControl is the view's pane, which the view sizes to its editor. The view's timer runs on
// the caller's EventLoop::main(), the host's own loop even when the view's code is a library
// of its own. A null view is badComponentInstance; null arguments are paramErr.
OSStatus AudioUnitCarbonViewCreate(ComponentInstance inView, AudioUnit inAudioUnit,
                                   WindowRef inWindow, HIViewRef inParentControl,
                                   const Float32Point* inLocation, const Float32Point* inSize,
                                   HIViewRef* outControl);
