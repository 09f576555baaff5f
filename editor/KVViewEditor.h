// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/TagRouteList.h"
#include "editor/UIPressedReleasedListener.h"
#include "editor/UISliderListener.h"
#include "platform/gui/gui/CControlListener.h"
#include "platform/gui/gui/CViewContainer.h"

// The transparent container that holds the panel's controls and listens to all of them but the
// number boxes' buttons: it routes each value change by the control's tag to the widget group
// that made the control, and refuses clicks whose only modifier is Shift. The flags of other
// modified clicks are kept for the change they cause (Command on a string fader moves all five).
// Control thread.
class KVViewEditor : public CViewContainer, public CControlListener {
public:
  explicit KVViewEditor(const CRect& size);
  ~KVViewEditor() override = default;

  // Called by the groups as they make their controls.
  void addButtonRoute(int32_t baseTag, int32_t index, UIPressedReleasedListener* group);
  void addSliderRoute(int32_t baseTag, int32_t index, UISliderListener* group);
  // Whether a change of the control with this tag reaches a group.
  bool routes(int32_t tag) const;

  void valueChanged(CDrawContext* context, CControl* control) override;
  long controlModifierClicked(CDrawContext* context, CControl* control, long button) override;

private:
  TagRouteList<UISliderListener> sliderRoutes_;
  TagRouteList<UIPressedReleasedListener> buttonRoutes_;
  long lastModifiers_ = 0;
};
