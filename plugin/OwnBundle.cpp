// SPDX-License-Identifier: ISC
#include "plugin/OwnBundle.h"

#include "platform/corefoundation/cf/Bundle.h"
#include "platform/corefoundation/cf/String.h"

// Resolves the plug-in's bundle from a build-time identifier and keeps the pointer.
const char* ownBundleIdentifier() { return DRONES_BUNDLE_ID; }

const cf::Bundle& ownBundle() {
  static const cf::Bundle* const own = [] {
    // An identifier that is not ASCII gives no string and also ends at the main bundle.
    const auto id = cf::String::fromASCII(ownBundleIdentifier());
    const cf::Bundle* found = id ? cf::Bundle::withIdentifier(*id) : nullptr;
    return found ? found : &cf::Bundle::main();
  }();
  return *own;
}
