// SPDX-License-Identifier: ISC
#pragma once

#include <cstddef>
#include <string>

namespace dronehost {

// Opens a file the user named as input (a state, an effect's input) for reading as the sound
// files are opened, refusing at once what is not a regular file: a FIFO or a device is opened
// without waiting for a writer, checked, and closed again, so no read ever blocks on it. Returns the descriptor, which the
// caller owns; throws HostFailure naming the path and the reason.
int openRegularFile(const std::string& path);

// The whole of a regular file of at most maxBytes bytes.
std::string readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace dronehost
