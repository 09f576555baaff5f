// SPDX-License-Identifier: ISC
#include "editor/StaticTexts.h"

#include "editor/EditorTexts.h"
#include "editor/LabelStyle.h"

namespace {

// Keeps the place, alignment and font of each fixed text in a table and turns the table into
// labels. addStaticTexts walks it in order and asks panelText for the words by the same entry
// number, except for entry 0, which shows the version handed in. onShrutiPanel decides whether an
// entry stays when miravel is set.
struct StaticText {
  CCoord left;
  CCoord top;
  CCoord width;
  int32_t alignment;
  CFont font;
  bool onShrutiPanel;
};

constexpr CCoord kTextHeight = 12;

// An entry's position is also its number for panelText, so entries cannot be reordered or inserted
// here alone.
constexpr StaticText kTexts[kPanelTextCount] = {
    {65, 253, 180, kLeftText, kNormalFontSmall, true},    // 0 version
    {150, 253, 150, kRightText, kNormalFontSmall, true},  // 1 maker's line
    {4, 253, 54, kCenterText, kNormalFontSmall, true},    // 2 About
    {3, 190, 55, kRightText, kNormalFont, false},         // 3 gap row
    {3, 205, 80, kRightText, kNormalFont, true},          // 4 semitone row
    {3, 219, 80, kRightText, kNormalFont, true},          // 5 cent row
    {3, 233, 80, kRightText, kNormalFont, true},          // 6 tenth row
    {88, 174, 16, kLeftText, kNormalFont, true},          // 7 level texts
    {106, 5, 36, kCenterText, kNormalFont, false},        // 8 string 1
    {146, 5, 31, kCenterText, kNormalFont, false},        // 9 string 2
    {186, 5, 31, kCenterText, kNormalFont, false},        // 10 string 3
    {225, 5, 31, kCenterText, kNormalFont, false},        // 11 string 4
    {264, 5, 31, kCenterText, kNormalFont, false},        // 12 string 5
    {303, 5, 31, kCenterText, kNormalFont, true},         // 13 general column
};

}  // namespace

void addStaticTexts(CViewContainer& container, int32_t language, const char* version,
                    bool miravel) {
  for (int32_t entry = 0; entry < kPanelTextCount; ++entry) {
    const StaticText& text = kTexts[entry];
    // Passes over entries 3 and 8 to 12. The loop still counts them, so the later entries keep
    // their numbers.
    if (miravel && !text.onShrutiPanel) continue;
    // The table holds widths while CRect takes edges: entry 4 becomes left 3, top 205, right 83,
    // bottom 217.
    addLabel(container,
             CRect(text.left, text.top, text.left + text.width, text.top + kTextHeight),
             entry == 0 ? version : panelText(entry, language), text.alignment, text.font,
             kTransparentCColor);
  }
}
