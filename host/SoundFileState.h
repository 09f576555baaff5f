#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cf/Value.h"

namespace dronehost {

// The sound files that a component's class-info state carries under "vstdata": the text of
// NUL-terminated lines "STRING_COUNT=<n>", then one "<slot key>=<file>" line per string. Read
// from a state, changed string by string, and put back into a copy of that state.
class SoundFileState {
public:
  static constexpr const char* kKey = "vstdata";

  // Throws HostFailure when the state carries no such text.
  explicit SoundFileState(cf::Value classInfo);

  int slotCount() const { return static_cast<int>(slots_.size()); }
  // Strings count from 1; the empty text for a string without a file or outside the count.
  std::string file(int string) const;
  void setFile(int string, std::string path);
  // The state given, with the text of the files as they now are.
  cf::Value state() const;

private:
  cf::Value classInfo_;
  std::string countLine_;
  std::vector<std::pair<std::string, std::string>> slots_;  // key, file
};

}  // namespace dronehost
