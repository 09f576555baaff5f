// SPDX-License-Identifier: ISC
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The host side of lv2_state_fuzzer: a URID map, and the features a host may or may not offer
// (a log that swallows its messages, a worker that runs each job at once, state:mapPath rooted
// at the working directory, state:freePath), chosen by the set-up byte of Lv2StateInput.
class Lv2FuzzHost {
public:
  using Work = std::function<LV2_Worker_Status(LV2_Worker_Respond_Function,
                                               LV2_Worker_Respond_Handle, uint32_t, const void*)>;
  using WorkResponse = std::function<LV2_Worker_Status(uint32_t, const void*)>;

  Lv2FuzzHost(uint8_t setup, std::string workDir);
  Lv2FuzzHost(const Lv2FuzzHost&) = delete;
  Lv2FuzzHost& operator=(const Lv2FuzzHost&) = delete;
  // Aborts when a path the host handed out was not given back to freePath.
  ~Lv2FuzzHost();

  LV2_URID map(const char* uri);
  // Null-terminated; the same list for instantiation, restore and save.
  const LV2_Feature* const* features() const { return features_.data(); }

  // The instance whose work method the worker calls from now on.
  void setWorker(Work work) { work_ = std::move(work); }
  // Hands the answers of the jobs run so far to `respond`, as a host does after a run.
  void deliverResponses(const WorkResponse& respond);

private:
  static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                    const void* data);
  static char* absolutePath(LV2_State_Map_Path_Handle handle, const char* abstractPath);
  static char* abstractPath(LV2_State_Map_Path_Handle handle, const char* absolutePath);
  static void freePath(LV2_State_Free_Path_Handle handle, char* path);
  char* handOut(const std::string& path);

  const uint8_t setup;
  const std::string workDir;
  std::map<std::string, LV2_URID> ids;
  Work work_;
  std::deque<std::vector<uint8_t>> responses;
  int pathsOut = 0;  // handed out through mapPath, not yet freed through freePath

  LV2_URID_Map mapData;
  LV2_Log_Log logData;
  LV2_Worker_Schedule scheduleData;
  LV2_State_Map_Path mapPathData;
  LV2_State_Free_Path freePathData;
  LV2_Feature mapFeature, logFeature, scheduleFeature, mapPathFeature, freePathFeature;
  std::vector<const LV2_Feature*> features_;
};
