// SPDX-License-Identifier: ISC
#include "fuzz/Lv2FuzzHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/Lv2StateInput.h"

namespace {

// Formats the message as a host would, and drops it: the log of a long run stays readable.
int logPrintf(LV2_Log_Handle, LV2_URID, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[512];
  // The result is the full length even when the text is cut: a 600-character message returns 600
  // though 511 are kept.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return n;
}

int logVprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list args) {
  char text[512];
  return std::vsnprintf(text, sizeof text, format, args);
}

}  // namespace

Lv2FuzzHost::Lv2FuzzHost(uint8_t s, std::string dir) : setup(s), workDir(std::move(dir)) {
  // The feature structures hold `this` and the addresses of members, so the host must stay in
  // place while a plug-in uses them.
  mapData = {this, [](LV2_URID_Map_Handle h, const char* uri) {
               return static_cast<Lv2FuzzHost*>(h)->map(uri);
             }};
  logData = {this, logPrintf, logVprintf};
  scheduleData = {this, schedule};
  mapPathData = {this, abstractPath, absolutePath};
  freePathData = {this, freePath};
  mapFeature = {LV2_URID__map, &mapData};
  logFeature = {LV2_LOG__log, &logData};
  scheduleFeature = {LV2_WORKER__schedule, &scheduleData};
  mapPathFeature = {LV2_STATE__mapPath, &mapPathData};
  freePathFeature = {LV2_STATE__freePath, &freePathData};

  features_.push_back(&mapFeature);
  if (setup & Lv2StateInput::kHostLog) features_.push_back(&logFeature);
  if (setup & Lv2StateInput::kWorker) features_.push_back(&scheduleFeature);
  if (setup & Lv2StateInput::kMapPath) features_.push_back(&mapPathFeature);
  if (setup & Lv2StateInput::kFreePath) features_.push_back(&freePathFeature);
  features_.push_back(nullptr);
}

Lv2FuzzHost::~Lv2FuzzHost() {
  // Without the freePath feature a plug-in cannot return paths here, so the count means nothing
  // then.
  if ((setup & Lv2StateInput::kFreePath) && pathsOut != 0) {
    std::fprintf(stderr, "%d path(s) from mapPath were not given back to freePath\n", pathsOut);
    std::abort();
  }
}

LV2_URID Lv2FuzzHost::map(const char* uri) {
  // Ids count from 1, because 0 is no valid URID. A known URI keeps its id, so ids compare only
  // within one host.
  return ids.try_emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
}

void Lv2FuzzHost::deliverResponses(const WorkResponse& respond) {
  while (!responses.empty()) {
    // The answer is taken off the queue before the call, so one that `respond` causes to be added
    // is delivered in this same loop.
    const std::vector<uint8_t> answer = std::move(responses.front());
    responses.pop_front();
    respond(static_cast<uint32_t>(answer.size()), answer.data());
  }
}

LV2_Worker_Status Lv2FuzzHost::schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                        const void* data) {
  auto* self = static_cast<Lv2FuzzHost*>(handle);
  // The second test also covers a job scheduled before setWorker, since calling an empty function
  // would throw.
  if ((self->setup & Lv2StateInput::kWorkerFull) || !self->work_) return LV2_WORKER_ERR_NO_SPACE;
  // The job is copied, as a worker thread's ring buffer would.
  const auto* bytes = static_cast<const uint8_t*>(data);
  const std::vector<uint8_t> job(bytes, bytes + size);
  const auto respond = [](LV2_Worker_Respond_Handle h, uint32_t n, const void* answer) {
    const auto* b = static_cast<const uint8_t*>(answer);
    static_cast<Lv2FuzzHost*>(h)->responses.emplace_back(b, b + n);
    return LV2_WORKER_SUCCESS;
  };
  // The job runs inside this call, on the caller's thread, but its answers wait in `responses`
  // until deliverResponses.
  self->work_(respond, self, size, job.data());
  return LV2_WORKER_SUCCESS;
}

char* Lv2FuzzHost::handOut(const std::string& path) {
  // A refused mapping is not counted, as there is nothing to give back.
  if (setup & Lv2StateInput::kMapPathFails) return nullptr;
  ++pathsOut;
  // Allocated with malloc, which is why freePath uses std::free.
  return strdup(path.c_str());
}

// A name relative to the working directory, as the state's folder: the two mappings are each
// other's inverse, so a restored state saves as it came.
char* Lv2FuzzHost::absolutePath(LV2_State_Map_Path_Handle handle, const char* abstract) {
  auto* self = static_cast<Lv2FuzzHost*>(handle);
  return self->handOut(abstract[0] == '/' ? std::string(abstract)
                                          : self->workDir + "/" + abstract);
}

char* Lv2FuzzHost::abstractPath(LV2_State_Map_Path_Handle handle, const char* absolute) {
  auto* self = static_cast<Lv2FuzzHost*>(handle);
  const std::string path(absolute);
  const std::string root = self->workDir + "/";
  // With "/w" as the directory, "/w/a.wav" becomes "a.wav". "/w//a.wav" stays whole, because its
  // remainder "/a.wav" would read back as absolute, and "/w/" stays whole rather than become
  // empty.
  const bool inside = path.starts_with(root) && path.size() > root.size() &&
                      path[root.size()] != '/';
  return self->handOut(inside ? path.substr(root.size()) : path);
}

void Lv2FuzzHost::freePath(LV2_State_Free_Path_Handle handle, char* path) {
  --static_cast<Lv2FuzzHost*>(handle)->pathsOut;
  std::free(path);
}
