// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

class CFrame;

// The editor rectangle, as the host asks for it.
struct ERect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
};

// The base of a plug-in editor: it holds the edited effect, the host's window while open, the
// frame that its open() builds, and the idle bookkeeping. Main thread.
class AEffGUIEditor {
public:
  explicit AEffGUIEditor(void* effect) : effect_(effect) {}
  virtual ~AEffGUIEditor() = default;
  AEffGUIEditor(const AEffGUIEditor&) = delete;
  AEffGUIEditor& operator=(const AEffGUIEditor&) = delete;

  // Stores the window (a PlatformWindow*); editors build their frame in it.
  virtual bool open(void* window) {
    systemWindow_ = window;
    return true;
  }
  virtual void close() { systemWindow_ = nullptr; }

  // Redraws what is dirty in the frame.
  virtual void idle();
  // The kit's periodic work, run from the host's timer: the idle pass, at most about 30 times a
  // second (calls coming sooner are skipped).
  virtual void doIdleStuff();

  bool getRect(ERect** rect) {
    *rect = &rect_;
    return true;
  }
  CFrame* getFrame() const { return frame_; }
  void* getEffect() const { return effect_; }
  void* getSystemWindow() const { return systemWindow_; }

protected:
  ERect rect_;
  CFrame* frame_ = nullptr;
  void* effect_;
  void* systemWindow_ = nullptr;
  double lastIdle_ = -1.0;  // EventLoop::main() clock of the last idle pass
};
