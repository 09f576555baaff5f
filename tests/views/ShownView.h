// SPDX-License-Identifier: ISC
#pragma once

// A test host for the views: components and views opened through the bundle's entry points in
// this process, a view created in an offscreen window inside a host pane, clicks through the
// editor's frame, and the panel's pixels.

#include <cairo.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "plugin/BundleComponents.h"
#include "plugin/KelvaroAU.h"
#include "plugin/KelvaroEffectAU.h"
#include "plugin/MiravelAU.h"
#include "plugin/MiravelEffectAU.h"
#include "editor/TampuraVstEditor.h"
#include "plugin/ViewEntries.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/carbonview/carbonview/AudioUnitCarbonView.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/EventLoop.h"
#include "platform/gui/gui/OffscreenWindow.h"

namespace views_test {

// A component or a view, opened by its entry point and closed at the end.
struct Opened {
  Opened(ComponentEntryFunction entry, OSType type, OSType subtype) {
    status = OpenAComponent(entry, {type, subtype, bundle_components::kManufacturer, 0, 0},
                            &instance);
  }
  ~Opened() { close(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;

  void close() {
    if (instance) CloseComponent(instance);
    instance = nullptr;
  }
  float stored(AudioUnitParameterID id) const {
    float value = -1000.0f;
    AudioUnitGetParameter(instance, id, kAudioUnitScope_Global, 0, &value);
    return value;
  }
  void setParameter(AudioUnitParameterID id, float value) const {
    AudioUnitSetParameter(instance, id, kAudioUnitScope_Global, 0, value, 0);
  }

  ComponentInstance instance = nullptr;
  OSStatus status = -1;
};

// What a test opens of one component: its entry, codes and view.
struct ComponentKind {
  const char* name;
  ComponentEntryFunction entry;
  OSType type;
  OSType subtype;
  ComponentEntryFunction viewEntry;
  OSType viewSubtype;
};

inline const ComponentKind kTampura{"tampura", KelvaroAUEntry, kAudioUnitType_MusicDevice,
                                    fourCharCode("kvin"), KelvaroAUViewEntry,
                                    bundle_components::kKelvaroViewSubType};
inline const ComponentKind kTampuraEffect{"tampura effect", KelvaroEffectAUEntry,
                                          kAudioUnitType_Effect, fourCharCode("kvfx"),
                                          KelvaroEffectAUViewEntry,
                                          bundle_components::kKelvaroEffectViewSubType};
inline const ComponentKind kShruti{"shruti", MiravelAUEntry, kAudioUnitType_MusicDevice,
                                   fourCharCode("mvin"), MiravelAUViewEntry,
                                   bundle_components::kMiravelViewSubType};
inline const ComponentKind kShrutiEffect{"shruti effect", MiravelEffectAUEntry,
                                         kAudioUnitType_Effect, fourCharCode("mvfx"),
                                         MiravelEffectAUViewEntry,
                                         bundle_components::kMiravelEffectViewSubType};

inline Opened openUnit(const ComponentKind& kind) {
  return Opened(kind.entry, kind.type, kind.subtype);
}

// The loop that runs the views' timers; the test environment put it on its manual clock.
inline void advance(double seconds) { EventLoop::main().advance(seconds); }
// Past the timer's first tick (one second after the view was made) and one more.
inline void pastFirstTick() { advance(1.0 + 1.0 / 24.0 + 0.001); }

// A view of `unit` created as a host creates one: its own window, and a host pane that the
// view's pane is embedded in.
template <class View>
struct ShownView {
  ShownView(const ComponentKind& kind, ComponentInstance unit, Float32Point location = {})
      : component(kind.viewEntry, kAudioUnitCarbonViewComponentType, kind.viewSubtype) {
    const Float32Point offered{400.0f, 300.0f};
    created = AudioUnitCarbonViewCreate(component.instance, unit, &window, &hostPane, &location,
                                        &offered, &pane);
  }

  View& view() const {
    auto* storage = GetComponentInstanceStorage(component.instance);
    if (storage == nullptr) throw std::runtime_error("the view is not open");
    return *static_cast<View*>(storage);
  }
  TampuraVstEditor& editor() const {
    TampuraVstEditor* editor = view().getEditor();
    if (editor == nullptr) throw std::runtime_error("the view has no editor");
    return *editor;
  }
  CFrame& frame() const { return *editor().getFrame(); }

  void click(const CView& control, int32_t buttons = kLButton) const {
    const CRect r = control.getFrameRect();
    frame().click(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), buttons);
  }

  // The panel as last drawn inside `area` (frame coordinates), one ARGB word per pixel.
  std::vector<uint32_t> pixels(const CRect& area) const {
    cairo_surface_t* image = frame().image();
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::vector<uint32_t> out;
    for (int y = area.top; y < area.bottom; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      out.insert(out.end(), row + area.left, row + area.right);
    }
    return out;
  }

  OffscreenWindow window{800, 600};
  HIView hostPane{{0.0f, 0.0f}, {800.0f, 600.0f}};
  Opened component;
  HIViewRef pane = nullptr;
  OSStatus created = -1;
};

}  // namespace views_test
