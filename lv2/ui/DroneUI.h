#pragma once

#include <lv2/atom/forge.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <memory>
#include <string>

#include "lv2/DronePluginKinds.h"
#include "lv2/ui/PortProxies.h"

class TampuraVstEditor;
class X11Window;

// The X11 user interface of one plug-in instance: the drones' editor in a child window of the
// host's ui:parent, talking to the plug-in through PortProxies. Host's UI thread throughout; the
// host drives it through port_event and the idle interface.
class DroneUI {
public:
  // Null, after a message, when a required feature is missing or no window can be opened.
  static std::unique_ptr<DroneUI> create(const DronePluginKind& kind,
                                         LV2UI_Write_Function write, LV2UI_Controller controller,
                                         LV2UI_Widget* widget,
                                         const LV2_Feature* const* features,
                                         const char* bundlePath = nullptr);
  ~DroneUI();
  DroneUI(const DroneUI&) = delete;
  DroneUI& operator=(const DroneUI&) = delete;

  void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
  // Handles the window's events and the editor's redraw; non-zero once the window was closed.
  int idle();

  TampuraVstEditor& editorView() const { return *editor; }
  const PortProxies& ports() const { return *proxies; }

private:
  DroneUI(const DronePluginKind& kind, LV2UI_Write_Function write, LV2UI_Controller controller,
          LV2_URID_Map* map);
  void sendSoundFile(int32_t slot, const std::string& name);
  void sendGet();
  void takeNotification(const LV2_Atom& atom);

  DronePortLayout layout;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  LV2_URID_Map* map_;
  LV2_Atom_Forge forge;
  std::array<LV2_URID, kSoundFileSlots> soundFileKeys{};
  LV2_URID eventTransfer, atomObject, atomPath, patchSet, patchGet, patchProperty, patchValue;
  std::unique_ptr<PortProxies> proxies;
  std::unique_ptr<X11Window> window;
  std::unique_ptr<TampuraVstEditor> editor;
  const LV2UI_Resize* resize = nullptr;  // until the size was told
  int width = 0, height = 0;
};
