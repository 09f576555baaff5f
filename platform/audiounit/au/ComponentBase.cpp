// SPDX-License-Identifier: ISC
#include "platform/audiounit/au/ComponentBase.h"

#include <exception>
#include <new>

// Answers the close and version selectors for a component object and maps a caught exception to a
// status; after a close the object is gone and its pointer must not be used.
OSStatus ComponentBase::ComponentEntryDispatch(ComponentParameters* params, ComponentBase* This) {
  if (!params) return paramErr;
  if (!This) return badComponentInstance;
  switch (params->what) {
    case kComponentCloseSelect:
      delete This;
      return noErr;
    case kComponentVersionSelect:
      return This->Version();
    default:
      return badComponentSelector;
  }
}

OSStatus ComponentBase::StatusOfCurrentException() noexcept {
  try {
    // Rethrows the exception the caller is handling; with none active this ends the program.
    throw;
  } catch (OSStatus status) {
    return status;
  } catch (int16_t error) {
    return error;
  } catch (const std::bad_alloc&) {
    return memFullErr;
  } catch (...) {
    return -1;
  }
}
