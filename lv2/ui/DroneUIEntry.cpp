// SPDX-License-Identifier: ISC
// The bundle's user-interface library: one X11 UI for the four plug-ins. lv2ui_descriptor is
// its only exported symbol.
#include <lv2/ui/ui.h>

#include <cstring>
#include <exception>

#include "lv2/DronePluginKinds.h"
#include "lv2/ui/DroneUI.h"
#include "lv2/DronesUris.h"
#include "lv2/LV2Logger.h"

namespace {

// Bridges the C callbacks of LV2's UI interface to a DroneUI object, whose address serves as the
// handle. instantiate makes the object and hands it to the host, the other callbacks cast the
// handle back, and cleanup deletes it. The host reaches the idle and resize functions through
// extensionData.
DroneUI* ui(LV2UI_Handle handle) { return static_cast<DroneUI*>(handle); }

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  const DronePluginKind* kind = pluginUri ? findDronePluginKind(pluginUri) : nullptr;
  if (kind == nullptr) {
    LV2Logger().error("the user interface serves no plug-in %s", pluginUri ? pluginUri : "");
    return nullptr;
  }
  // An exception must not cross the C interface into the host, so it ends here as a message and a
  // null handle.
  try {
    // The host owns the object from here until cleanup; a null result stays null.
    return DroneUI::create(*kind, write, controller, widget, features, bundlePath).release();
  } catch (const std::exception& e) {
    LV2Logger().error("%s: the user interface could not open: %s", kind->name, e.what());
    return nullptr;
  }
}

void cleanup(LV2UI_Handle handle) { delete ui(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
  ui(handle)->portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle) { return ui(handle)->idle(); }

// The host resized the window: its handle is the UI's.
int resized(LV2UI_Feature_Handle handle, int width, int height) {
  ui(handle)->resized(width, height);
  return 0;
}

const void* extensionData(const char* uri) {
  static const LV2UI_Idle_Interface idleInterface{idle};
  // The handle is null because one static table serves all instances; the host passes the UI's
  // handle instead.
  static const LV2UI_Resize resizeInterface{nullptr, resized};
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &idleInterface;
  if (std::strcmp(uri, LV2_UI__resize) == 0) return &resizeInterface;
  return nullptr;
}

const LV2UI_Descriptor kDescriptor{drones_uris::kUserInterface, instantiate, cleanup, portEvent,
                                   extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  // Hosts count the index up until they get null.
  return index == 0 ? &kDescriptor : nullptr;
}
