// SPDX-License-Identifier: ISC
#pragma once

namespace cf {
class Bundle;
}

// The identifier by which the plug-in finds its own bundle (a build setting).
const char* ownBundleIdentifier();

// The plug-in's own bundle, looked up by its identifier the first time it is asked for and
// remembered for the life of the process; the main bundle of that moment when no bundle has the
// identifier.
const cf::Bundle& ownBundle();
