#include "gui/X11Window.h"

struct X11Window::State {};

X11Window::X11Window(CCoord, CCoord, const std::string&, unsigned long, const char*, EventLoop*)
    : state_(new State) {}
X11Window::~X11Window() { delete state_; }
bool X11Window::isOpen() const { return false; }
unsigned long X11Window::windowId() const { return 0; }
bool X11Window::closeRequested() const { return false; }
void X11Window::processEvents() {}
bool X11Window::writeScreenshot(const char*) { return false; }
void X11Window::attachFrame(CFrame*) {}
void X11Window::detachFrame(CFrame*) {}
void X11Window::present(CFrame*, const CRect&) {}
CRect X11Window::bounds() const { return CRect(); }
void X11Window::resize(CCoord, CCoord) {}
