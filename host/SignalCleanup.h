// SPDX-License-Identifier: ISC
#pragma once

#include <signal.h>

#include <vector>

namespace dronehost {

// The temporary files that outputs are being written into, removed when a signal ends the
// process before their owners could (a handler runs no destructors). A few slots, read by the
// handler without locks; any thread may guard or release one.

// Guards `name` in the folder open as `folder` (a directory descriptor) until released; returns
// the slot, or -1 when every slot is taken (the owner still removes the file on its own paths).
int guardTemporaryFile(int folder, const char* name);
void releaseTemporaryFile(int slot);
// Removes every guarded file. Async-signal-safe.
void removeGuardedFiles();

// For each catchable signal whose default ends the process and that is still at its default, a
// handler that removes the guarded files and then lets the signal end the process as it would
// have. Main thread, at start.
void removeTemporaryFilesOnFatalSignals();
// Whether `action` is that handler, so that a stop request may take the signal over.
bool isCleanupHandler(const struct sigaction& action);

// The signals a process can catch whose default action ends it.
std::vector<int> catchableTerminatingSignals();
// Those that report a fault of the process itself or a broken pipe, rather than ask it to stop.
bool isFaultSignal(int number);

}  // namespace dronehost
