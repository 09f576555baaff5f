// SPDX-License-Identifier: ISC
// The functions the worklet calls, by their C names. Every one but drones_render is a control
// call: the worklet makes it between two render quanta, when a message from the page arrives.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "editor/EditorTexts.h"
#include "engine/ProcessRandom.h"
#include "params/ProgramTextNumbers.h"
#include "web/WebDrone.h"

namespace {

// The last text handed out, kept until the next call asks for one.
std::string gText;

const char* keep(std::string text) {
  gText = std::move(text);
  return gText.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE WebDrone* drones_create(int32_t family) {
  return WebDrone::create(family).release();
}
EMSCRIPTEN_KEEPALIVE void drones_destroy(WebDrone* d) { delete d; }
EMSCRIPTEN_KEEPALIVE void drones_seed(uint32_t seed) { ProcessRandom::seed(seed); }
EMSCRIPTEN_KEEPALIVE void drones_prepare(WebDrone* d, double rate) { d->prepare(rate); }

EMSCRIPTEN_KEEPALIVE int32_t drones_program_count(WebDrone* d) { return d->programCount(); }
EMSCRIPTEN_KEEPALIVE const char* drones_program_name(WebDrone* d, int32_t n) {
  return d->programName(n);
}
EMSCRIPTEN_KEEPALIVE const char* drones_program_text(WebDrone* d, int32_t n) {
  return keep(d->programText(n));
}
EMSCRIPTEN_KEEPALIVE void drones_apply_program(WebDrone* d, int32_t n) { d->applyProgram(n); }

EMSCRIPTEN_KEEPALIVE int32_t drones_parameter_count(WebDrone* d) { return d->parameterCount(); }
EMSCRIPTEN_KEEPALIVE const char* drones_parameter_key(WebDrone* d, int32_t i) {
  return d->parameterKey(i);
}
EMSCRIPTEN_KEEPALIVE float drones_parameter(WebDrone* d, int32_t i) { return d->parameter(i); }
EMSCRIPTEN_KEEPALIVE void drones_set_parameter(WebDrone* d, int32_t i, float v) {
  d->setParameter(i, v);
}

EMSCRIPTEN_KEEPALIVE int32_t drones_file_slot_count(WebDrone* d) { return d->fileSlotCount(); }
EMSCRIPTEN_KEEPALIVE const char* drones_file_slot_key(WebDrone* d, int32_t s) {
  return d->fileSlotKey(s);
}
EMSCRIPTEN_KEEPALIVE const char* drones_file_name(WebDrone* d, int32_t s) {
  return keep(d->fileName(s));
}
// The status (0: loaded); the reason of a refusal by drones_file_reason.
EMSCRIPTEN_KEEPALIVE uint32_t drones_request_file(WebDrone* d, int32_t slot, const char* name) {
  const SoundFileResult r = d->requestFile(slot, name);
  keep(r.reason);
  return static_cast<uint32_t>(r.status);
}
EMSCRIPTEN_KEEPALIVE const char* drones_file_reason() { return gText.c_str(); }

EMSCRIPTEN_KEEPALIVE void drones_sa_offset(WebDrone* d, int32_t program, int32_t note, float a4,
                                           int32_t* parts) {
  d->saOffset(program, note, a4, parts);
}

// Render thread.
EMSCRIPTEN_KEEPALIVE void drones_render(WebDrone* d, uint32_t frames) { d->render(frames); }
EMSCRIPTEN_KEEPALIVE float* drones_left(WebDrone* d) { return d->left(); }
EMSCRIPTEN_KEEPALIVE float* drones_right(WebDrone* d) { return d->right(); }

// A number as program texts read it: the tests compare this build's parsing with the desktop's.
EMSCRIPTEN_KEEPALIVE float drones_program_text_float(const char* text) {
  return programTextFloat(text);
}

// The editor's texts, for the page's labels (Mac Roman bytes for the panel, UTF-8 prompts).
EMSCRIPTEN_KEEPALIVE const char* drones_panel_text(int32_t entry, int32_t language) {
  return panelText(entry, language);
}
EMSCRIPTEN_KEEPALIVE const char* drones_dialog_prompt(int32_t button, int32_t language) {
  return dialogPrompt(button, language);
}
}
