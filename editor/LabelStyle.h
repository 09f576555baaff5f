// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

#include "editor/CLabel.h"
#include "platform/gui/gui/CColor.h"
#include "platform/gui/gui/CFont.h"

class CViewContainer;

// The colour of every text of the panel.
inline constexpr CColor kLabelTextColor{51, 23, 25, 255};

// Makes a label in the panel's text colour with the given font and background, and adds it to
// the container, which owns it from then on.
CLabel* addLabel(CViewContainer& container, const CRect& rect, const char* text,
                 int32_t alignment, CFont font, const CColor& background);
