// SPDX-License-Identifier: ISC
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/BitmapCache.h"
#include "editor/CLabel.h"
#include "editor/EditorPictures.h"
#include "listeners/FaderListenerList.h"
#include "engine/Kelvaro.h"
#include "engine/Miravel.h"
#include "listeners/NoteLengthListenerList.h"
#include "listeners/NotePitchListenerList.h"
#include "listeners/OnOffListenerList.h"
#include "listeners/OptionChangeListenerList.h"
#include "tests/editor/PanelPixels.h"
#include "PluginVersion.h"
#include "tests/editor/RecordingView.h"
#include "editor/TampuraVstEditor.h"
#include "platform/corefoundation/cf/Bundle.h"
#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CControl.h"
#include "platform/gui/gui/CFileSelector.h"
#include "platform/gui/gui/CFrame.h"
#include "platform/gui/gui/MouseButtons.h"
#include "platform/gui/gui/OffscreenWindow.h"

// The pictures come from the bundle the build lays out.
inline void useBuildBundle() {
  static const bool once = [] {
    CBitmap::setResourceBundle(cf::Bundle::open(DRONES_BUNDLE_DIR));
    return true;
  }();
  (void)once;
}

inline CPoint centreOf(const CRect& rect) {
  return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// An engine with its editor, wired the way the host views wire them: a fan-out list per group
// with the engine as source and receiver, a recording stand-in for the view added before it,
// and the engine's reflect listener set to the editor. The editor is open offscreen.
template <class Engine>
class EditorRig {
public:
  explicit EditorRig(int32_t language = 0) : window(337, 267) {
    useBuildBundle();
    wire(onOff);
    wire(fader);
    wire(pitch);
    wire(option);
    constexpr bool tampura = std::is_same_v<Engine, Kelvaro>;
    if constexpr (tampura) wire(noteLength);
    editor = std::make_unique<TampuraVstEditor>(
        nullptr, &engine, &onOff, &fader, tampura ? &noteLength : nullptr, &pitch, &option,
        language, tampura ? kKelvaroBackgroundPicture : kMiravelBackgroundPicture, !tampura);
    engine.setEditorReflectChangeListener(editor.get());
    editor->open(&window);
    idle();
  }
  ~EditorRig() {
    engine.setEditorReflectChangeListener(nullptr);
    editor->close();
    CFileSelector::setDialog({});
  }

  CFrame* frame() const { return editor->getFrame(); }
  cairo_surface_t* image() const { return frame()->image(); }
  void idle() { editor->idle(); }

  // A click in the middle of a control, with the given buttons and modifiers.
  void click(const CControl* control, int32_t buttons = kLButton) {
    frame()->click(centreOf(control->getFrameRect()), buttons);
  }
  void clickAt(const CPoint& where, int32_t buttons = kLButton) {
    frame()->click(where, buttons);
  }

  int32_t parameter(const char* key) const {
    const int32_t index = engine.getParameterIndex(key);
    EXPECT_GE(index, 0) << key;
    return index;
  }

  Engine engine{kPluginVersion};
  RecordingView view;
  OnOffListenerList onOff;
  FaderListenerList fader;
  NoteLengthListenerList noteLength;
  NotePitchListenerList pitch;
  OptionChangeListenerList option;
  OffscreenWindow window;
  std::unique_ptr<TampuraVstEditor> editor;

private:
  template <class List>
  void wire(List& list) {
    list.add(view);
    list.add(engine);
    list.setSource(&engine);
  }
};

// The labels of a container whose text is exactly `text`.
inline std::vector<CLabel*> labelsReading(const CViewContainer& container,
                                          const std::string& text) {
  std::vector<CLabel*> found;
  for (CView* view : container.children()) {
    if (auto* label = dynamic_cast<CLabel*>(view); label != nullptr && text == label->getText())
      found.push_back(label);
  }
  return found;
}
