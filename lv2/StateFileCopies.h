// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/state/state.h>

#include <map>
#include <set>
#include <string>

#include "lv2/LV2Logger.h"

// A user's sound file travels with a saved state: it is put into the folder the host gives the
// state (state:makePath), as a hard link where the file system allows one and as a copy
// otherwise, and the state names that file. A project folder moved or copied to another machine
// then holds the sound itself. One save's files: a file used by several strings is put there
// once. Runs on the host's saving thread; reads and writes files.
class StateFileCopies {
public:
  // Either may be null: without makePath every name is saved as it is.
  StateFileCopies(const LV2_State_Make_Path* make, const LV2_State_Free_Path* free,
                  const LV2Logger& logger)
      : makePath(make), freePath(free), log(logger) {}

  // The path to save for the slot's name: the file in the state's folder, or the name itself for
  // a built-in sample, no file, a host without makePath, or a file that cannot be put there
  // (logged: the state then names the file where it is, as before).
  std::string keep(const std::string& name);

private:
  std::string place(const std::string& source);

  const LV2_State_Make_Path* makePath;
  const LV2_State_Free_Path* freePath;
  const LV2Logger& log;
  std::map<std::string, std::string> kept;  // source path to its file in the state
  std::set<std::string> taken;              // names used in the state's folder
};
