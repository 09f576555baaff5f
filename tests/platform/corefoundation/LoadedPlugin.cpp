// SPDX-License-Identifier: ISC
// Nothing but a symbol: the test only needs the library to be loaded from inside its bundle.
extern "C" __attribute__((visibility("default"))) int loadedPluginMarker() { return 42; }
