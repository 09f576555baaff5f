// SPDX-License-Identifier: ISC
#pragma once

#include "platform/audiounit/au/AudioUnitStatus.h"
#include "platform/audiounit/au/ComponentInstance.h"

// The base of every component object: an audio unit or a view, made by its entry point's open
// call for one component instance and deleted by the close call. Runs on the host's main thread.
class ComponentBase {
public:
  explicit ComponentBase(ComponentInstance inInstance) : instance_(inInstance) {}
  virtual ~ComponentBase() = default;
  ComponentBase(const ComponentBase&) = delete;
  ComponentBase& operator=(const ComponentBase&) = delete;

  // Called by the entry point right after construction, before the object is stored.
  virtual void PostConstructor() {}

  // The component's version, answered to the version selector: 0xMMMMmmbb.
  virtual OSStatus Version() { return 0; }

  ComponentInstance GetComponentInstance() const { return instance_; }
  // The catalogue description the host opened the component by.
  ComponentDescription GetComponentDescription() const {
    return instance_ ? instance_->description : ComponentDescription();
  }

  // The selectors every component answers: close (deletes `This`) and version; any other gives
  // badComponentSelector.
  static OSStatus ComponentEntryDispatch(ComponentParameters* params, ComponentBase* This);

  // The status of the exception being handled, for a catch (...) block: a thrown OSStatus as it
  // is, a thrown 16-bit error widened, out of memory memFullErr (-108), anything else -1.
  static OSStatus StatusOfCurrentException() noexcept;

private:
  ComponentInstance instance_;
};
