// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>

// Sound-file choice for the strings (indexes 0 to 4), implemented by the engines and called by
// the sound-file controls and the program loader on the control thread. A name is a file path or
// the name of a built-in sample set ("::" first).
class SelectFileListener {
public:
  // Attaches the named sound file to the string; true when a sample is available.
  virtual bool selectFile(int32_t stringIndex, const std::string& name) = 0;
  // Switches the string on after a successful selection and tells the editor.
  virtual void switchOn(int32_t stringIndex) = 0;
  // selectFile for strings 0 to 4 in this order, all attempted; true when any succeeded.
  virtual bool selectFileForAll(const std::string& name) = 0;
  // switchOn for strings 0 to 4.
  virtual void switchOnAll() = 0;
  virtual ~SelectFileListener() = default;
};
