// SPDX-License-Identifier: ISC
#include "params/VstProgramManager.h"

// Stores programs in a vector that owns them, so a pointer from getProgram must not be deleted by
// its caller.
void VstProgramManager::addProgram(std::unique_ptr<VstProgram> program) {
  if (program != nullptr) programs_.push_back(std::move(program));
}

const VstProgram* VstProgramManager::getProgram(int32_t number) const {
  if (number < 0 || number >= getProgramCount()) return nullptr;
  return programs_[static_cast<size_t>(number)].get();
}
