// SPDX-License-Identifier: ISC
#include "host/HostOptions.h"

#include <cmath>

namespace dronehost {

// Translates component kinds to command-line names and back, and turns a render's length in
// seconds into frames. The lookup by name goes through componentName as well as its own product
// table, so both spellings lead to the same kind.
std::string_view componentName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Tampura: return "tampura";
    case ComponentKind::TampuraEffect: return "tampura-effect";
    case ComponentKind::Shruti: return "shruti";
    case ComponentKind::ShrutiEffect: return "shruti-effect";
  }
  return "";
}

std::optional<ComponentKind> componentByName(std::string_view name) {
  struct Name {
    std::string_view product;
    ComponentKind kind;
  };
  constexpr Name products[] = {{"kelvaro", ComponentKind::Tampura},
                               {"kelvaro-effect", ComponentKind::TampuraEffect},
                               {"miravel", ComponentKind::Shruti},
                               {"miravel-effect", ComponentKind::ShrutiEffect}};
  // Exact, case-sensitive match on either name: "miravel-effect" matches the last row's product,
  // "shruti-effect" the same row through componentName.
  for (const Name& p : products)
    if (p.product == name || componentName(p.kind) == name) return p.kind;
  return std::nullopt;
}

bool isEffect(ComponentKind kind) {
  return kind == ComponentKind::TampuraEffect || kind == ComponentKind::ShrutiEffect;
}

bool isTampura(ComponentKind kind) {
  return kind == ComponentKind::Tampura || kind == ComponentKind::TampuraEffect;
}

// Rounded to the nearest frame, not truncated: 2.5 s at 44100 gives 110250, and 0.00001 s at 48000
// (0.48) gives 0.
int64_t HostOptions::renderFrames() const {
  return std::llround(renderSeconds() * rate);
}

}  // namespace dronehost
