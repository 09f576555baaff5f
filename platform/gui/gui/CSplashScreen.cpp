// SPDX-License-Identifier: ISC
#include "platform/gui/gui/CSplashScreen.h"

#include "platform/gui/gui/CBitmap.h"
#include "platform/gui/gui/CFrame.h"

// The picture while it is shown: a modal view of the frame over the display rectangle.
class CSplashScreen::Picture : public CView {
public:
  Picture(CSplashScreen* owner, const CRect& size) : CView(size), owner_(owner) {}

  void draw(CDrawContext* context) override {
    if (CBitmap* picture = owner_->getBackground())
      picture->draw(context, size_, owner_->offset_);
  }
  bool onMouseDown(CPoint&, int32_t) override {
    owner_->hide();
    return false;
  }

private:
  CSplashScreen* owner_;
};

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag,
                             CBitmap* background, const CRect& toDisplay, const CPoint& offset)
    : CControl(size, listener, tag, background), toDisplay_(toDisplay), offset_(offset) {}

CSplashScreen::~CSplashScreen() {
  // Removed from its container by now, so the frame is no longer reachable through it.
  if (shownIn_ && shownIn_->getModalView() == picture_) shownIn_->setModalView(nullptr);
  delete picture_;
}

void CSplashScreen::draw(CDrawContext*) {}

bool CSplashScreen::onMouseDown(CPoint&, int32_t buttons) {
  if (modifierClickRefused(buttons)) return false;
  CFrame* frame = getFrame();
  if (!frame) return false;
  if (!picture_) picture_ = new Picture(this, toDisplay_);
  frame->setModalView(picture_);
  shownIn_ = frame;
  value_ = max_;
  notifyValueChanged();
  return false;
}

void CSplashScreen::hide() {
  if (shownIn_ && shownIn_->getModalView() == picture_) shownIn_->setModalView(nullptr);
  shownIn_ = nullptr;
  value_ = min_;
  notifyValueChanged();
}
