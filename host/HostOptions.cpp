#include "HostOptions.h"

#include <cmath>

namespace dronehost {

std::string_view componentName(ComponentKind kind) {
  switch (kind) {
    case ComponentKind::Tampura: return "tampura";
    case ComponentKind::TampuraEffect: return "tampura-effect";
    case ComponentKind::Shruti: return "shruti";
    case ComponentKind::ShrutiEffect: return "shruti-effect";
  }
  return "";
}

bool isEffect(ComponentKind kind) {
  return kind == ComponentKind::TampuraEffect || kind == ComponentKind::ShrutiEffect;
}

int64_t HostOptions::renderFrames() const {
  return std::llround(renderSeconds() * rate);
}

}  // namespace dronehost
