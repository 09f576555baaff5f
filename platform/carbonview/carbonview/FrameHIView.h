// SPDX-License-Identifier: ISC
#pragma once

#include "platform/carbonview/carbonview/HIView.h"

class CFrame;

// The window-system view of an editor's frame, through which a host view places and shows it:
// moving or embedding it moves the frame in its window (CFrame::setOrigin), showing and hiding
// it shows and hides the frame, and asking for display marks the frame for the next idle pass.
// It must go before the frame does (an editor's close deletes the frame). Main thread.
class FrameHIView : public HIView {
public:
  explicit FrameHIView(CFrame& frame);

  CFrame& frame() const { return frame_; }

  void setVisible(bool visible) override;
  void setNeedsDisplay(bool needsDisplay) override;

protected:
  void placed() override;

private:
  CFrame& frame_;
};
