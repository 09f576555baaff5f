#pragma once

#include <functional>
#include <string>

namespace dronehost {

// Writes a file whole or not at all: `write` fills a temporary file in the folder of `path`
// (answering whether it could), which is then renamed to `path`. A failure removes the
// temporary file and throws HostFailure naming `path`.
void writeInPlace(const std::string& path, const std::function<bool(const char* temporary)>& write);

}  // namespace dronehost
