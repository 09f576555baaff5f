// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "params/VstProgram.h"

// The programs of an engine, numbered from 0 in the order in which they were added. A base of
// each engine, filled by its constructor; the host adapter offers the programs as factory
// presets and applies one when the host selects it.
class VstProgramManager {
public:
  VstProgramManager() = default;
  VstProgramManager(const VstProgramManager&) = delete;
  VstProgramManager& operator=(const VstProgramManager&) = delete;
  virtual ~VstProgramManager() = default;

  // The program gets the next number; a null program is not added.
  void addProgram(std::unique_ptr<VstProgram> program);
  int32_t getProgramCount() const { return static_cast<int32_t>(programs_.size()); }
  // nullptr for a number outside 0 .. count - 1.
  const VstProgram* getProgram(int32_t number) const;

private:
  std::vector<std::unique_ptr<VstProgram>> programs_;
};
