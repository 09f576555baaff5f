// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "samples/SoundFileStatus.h"

// One drone of the page: a tampura or a shruti-box engine with its render path. The worklet
// (the render thread) owns it; the page's main thread (the control thread) sends it messages
// that the worklet applies between two render quanta, so control and render calls never
// overlap here. The engine renders blocks of kBlockFrames frames, as dronehost does by default,
// and hands them out a quantum at a time: the same blocks give the same bits, whatever the
// browser's quantum.
class WebDrone {
public:
  static constexpr uint32_t kBlockFrames = 512;
  static constexpr uint32_t kMaxQuantum = 1024;

  // family 0: the tampura, 1: the shruti box; nullptr for any other.
  static std::unique_ptr<WebDrone> create(int32_t family);
  virtual ~WebDrone() = default;

  // Control: the stream's rate; restarts the drone from a fresh block.
  virtual void prepare(double sampleRate) = 0;

  virtual int32_t programCount() const = 0;
  virtual const char* programName(int32_t number) const = 0;
  // The program's key=value lines, one per line ("" outside the list): the page reads the
  // built-in samples it names, to fetch them before the program is applied.
  virtual std::string programText(int32_t number) const = 0;
  virtual void applyProgram(int32_t number) = 0;

  virtual int32_t parameterCount() const = 0;
  virtual const char* parameterKey(int32_t index) const = 0;
  virtual float parameter(int32_t index) const = 0;
  virtual void setParameter(int32_t index, float value) = 0;

  virtual int32_t fileSlotCount() const = 0;
  virtual const char* fileSlotKey(int32_t slot) const = 0;
  virtual std::string fileName(int32_t slot) const = 0;
  // Slot 0 ... 4 for one voice, -1 for all of them.
  virtual SoundFileResult requestFile(int32_t slot, const std::string& name) = 0;

  // The general tuning that puts Sa at `saNote` with A4 at `a4Hz`, measured from the Sa of
  // program `program`'s samples: semitones, cents, tenths.
  virtual void saOffset(int32_t program, int32_t saNote, float a4Hz, int32_t parts[3]) const = 0;

  // Render thread: `frames` (at most kMaxQuantum) frames into left() and right(). Allocates
  // nothing.
  virtual void render(uint32_t frames) = 0;
  float* left() { return outLeft.get(); }
  float* right() { return outRight.get(); }

protected:
  WebDrone()
      : outLeft(new float[kMaxQuantum]()), outRight(new float[kMaxQuantum]()) {}

  std::unique_ptr<float[]> outLeft;
  std::unique_ptr<float[]> outRight;
};
