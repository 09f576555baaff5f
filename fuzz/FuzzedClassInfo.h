// SPDX-License-Identifier: ISC
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/audiounit/au/ComponentDescription.h"
#include "platform/corefoundation/cf/Value.h"

// A class-info dictionary built from fuzz bytes, aimed at the component `target`: mostly the
// keys a saved state holds, each mostly with a value of the right kind (the identity codes
// mostly right, so the restore gets past them), a parameter block of well-formed, cut or padded
// groups with ids around the published ones and values that include NaN, infinities and
// denormals, and a sound-file text of lines naming the fuzz sample files or arbitrary bytes;
// besides them keys and values of any kind, nested arrays and dictionaries included.
cf::Value fuzzedClassInfo(FuzzedDataProvider& bytes, const ComponentDescription& target);
