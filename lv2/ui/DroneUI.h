// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/atom/forge.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <memory>
#include <string>

#include "lv2/DronePluginKinds.h"
#include "lv2/ui/PortProxies.h"
#include "lv2/ui/StripModel.h"
#include "lv2/ui/UiScale.h"
#include "platform/gui/gui/Geometry.h"

class CFrame;
class PaneStack;
class StripView;
class TampuraVstEditor;

// The X11 user interface of one plug-in instance in a child window of the host's ui:parent: the
// drones' editor, talking to the plug-in through PortProxies, and below it the musician's strip
// (StripView). Drawn at the host's ui:scaleFactor, else at the X display's dots per inch; a
// user who resizes the window gets the largest of 1x, 1.5x and 2x that fits. Host's UI thread
// throughout; the host drives it through port_event, the idle interface and ui:resize.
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
  // The host resized the window (screen pixels): laid out at the step that fits.
  void resized(int width, int height);

  TampuraVstEditor& editorView() const { return *editor; }
  const PortProxies& ports() const { return *proxies; }
  const StripModel& stripModel() const { return *strip; }
  StripView& stripView() const { return *stripView_; }
  CFrame& stripFrame() const { return *stripFrame_; }
  PaneStack& panes() const { return *stack; }

private:
  DroneUI(const DronePluginKind& kind, LV2UI_Write_Function write, LV2UI_Controller controller,
          LV2_URID_Map* map);
  void layOut(UiScale scale);
  void writeControl(uint32_t port, float value);
  void sendSoundFile(int32_t slot, const std::string& name);
  void sendGet();
  // patch:Set of MIDI's Sa to -1: the user's Sa rules again.
  void sendMidiSaRelease();
  void takeNotification(const LV2_Atom& atom);

  DronePortLayout layout;
  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  LV2_URID_Map* map_;
  LV2_Atom_Forge forge;
  std::array<LV2_URID, kSoundFileSlots> soundFileKeys{};
  LV2_URID eventTransfer, atomObject, atomPath, atomInt, atomUrid, patchSet, patchGet,
      patchProperty, patchValue, midiSaNote, midiProgram;
  std::unique_ptr<PortProxies> proxies;
  std::unique_ptr<StripModel> strip;
  int32_t language = 0;
  std::unique_ptr<PaneStack> stack;
  std::unique_ptr<TampuraVstEditor> editor;
  std::unique_ptr<CFrame> stripFrame_;
  StripView* stripView_ = nullptr;  // owned by its frame
  UiScale hostScale;  // the host's or the display's; the user's steps may go up to it
  const LV2UI_Resize* resize = nullptr;
  bool sizeToTell = false;  // the host is yet to be told the window's size
  CPoint windowSize;        // as last seen
};
