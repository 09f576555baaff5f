// SPDX-License-Identifier: ISC
#pragma once

#include <string>

// Composes each written background with the control pictures at the editor's places
// (kelvaro-preview.png, miravel-preview.png in the preview directory). False on a read or
// write failure.
bool writePanelPreviews(const std::string& resourcesDir, const std::string& previewDir);
