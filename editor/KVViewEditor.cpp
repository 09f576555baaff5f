// SPDX-License-Identifier: ISC
#include "editor/KVViewEditor.h"

#include "platform/gui/gui/CControl.h"
#include "platform/gui/gui/MouseButtons.h"

// Finds the group behind a control by the control's tag and passes the change on to it. The groups
// register through addButtonRoute and addSliderRoute as they are built; valueChanged then searches
// the button routes first and the slider routes second. controlModifierClicked leaves a click's
// flags in lastModifiers_, and the next valueChanged uses them up.
KVViewEditor::KVViewEditor(const CRect& size) : CViewContainer(size) {
  setMode(kOnlyDirtyUpdate);
  setTransparency(true);
}

void KVViewEditor::addButtonRoute(int32_t baseTag, int32_t index,
                                  UIPressedReleasedListener* group) {
  buttonRoutes_.pushFront({baseTag, index, group});
}

void KVViewEditor::addSliderRoute(int32_t baseTag, int32_t index, UISliderListener* group) {
  sliderRoutes_.pushFront({baseTag, index, group});
}

bool KVViewEditor::routes(int32_t tag) const {
  return findRoute(buttonRoutes_, tag) != nullptr || findRoute(sliderRoutes_, tag) != nullptr;
}

void KVViewEditor::valueChanged(CDrawContext*, CControl* control) {
  const float value = control->getValue();
  const int32_t tag = control->getTag();
  const long modifiers = lastModifiers_;
  // Cleared on every change, routed or not, so that one click's flags do not carry over to a later
  // change.
  lastModifiers_ = 0;

  if (const auto* route = findRoute(buttonRoutes_, tag)) {
    const auto index = static_cast<int16_t>(route->index);
    if (value > 0.5f) route->group->pressed(index);
    else route->group->released(index);
    return;
  }
  if (const auto* route = findRoute(sliderRoutes_, tag)) {
    route->group->sliderChanged(static_cast<int16_t>(route->index), value,
                                (modifiers & kControl) != 0);
  }
  // Anything else (the About area) has no route and is dropped.
}

long KVViewEditor::controlModifierClicked(CDrawContext*, CControl*, long button) {
  lastModifiers_ = button;
  // Shift is not in the mask, so Shift alone gives 1 and the click is refused; Shift with Control
  // gives 0 and it goes through.
  return (button & (kControl | kAlt | kApple)) == 0 ? 1 : 0;
}
