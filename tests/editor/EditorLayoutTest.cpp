// SPDX-License-Identifier: ISC
// What the panels show: the layout of both variants, the texts in each language, and the label.
#include <gtest/gtest.h>

#include "editor/CNumberBoxIncDec.h"
#include "tests/editor/EditorFixture.h"
#include "editor/EditorLanguage.h"
#include "editor/EditorTexts.h"
#include "editor/KVFaderGUI.h"
#include "editor/KVNotePitchGUI.h"
#include "editor/KVOnOffGUI.h"
#include "editor/KVResetValueGUI.h"
#include "editor/KVSelectFileGUI.h"
#include "editor/KVTampuraSpeedGUI.h"
#include "editor/KVViewEditor.h"
#include "platform/gui/gui/CKickButton.h"
#include "platform/gui/gui/COnOffButton.h"
#include "platform/gui/gui/CSlider.h"

namespace {

// Builds whole editors offscreen and checks where controls and labels stand, which of them each
// variant and language has, and what a label draws. The editor tests find labels by their exact
// text with labelsReading, and take expected sizes from the pictures instead of fixed numbers. The
// label tests need no engine: they put one label on a plain frame and compare pixels before and
// after its text changes.
TEST(EditorLayout, ControlsTakeTheirSizesFromTheirPictures) {
  EditorRig<Kelvaro> rig;
  TampuraVstEditor& editor = *rig.editor;
  CBitmap* button = getBitmap(kSoundFileButtonPicture);
  const CRect all = editor.selectFileGroup()->button(KVSelectFileGUI::kAllStrings)->getViewSize();
  // The picture stacks two images, so the button takes half its height.
  EXPECT_EQ(all, CRect(314, 19, 314 + button->getWidth(), 19 + button->getHeight() / 2));

  CBitmap* track = getBitmap(kFaderTrackPicture);
  const CRect general = editor.faderGroup()->slider(5)->getViewSize();
  // The track is a single image and counts with its full height.
  EXPECT_EQ(general, CRect(308, 34, 308 + track->getWidth(), 34 + track->getHeight()));

  // The increment button directly above the decrement button.
  CNumberBoxIncDec* box = editor.notePitchGroup()->box(5, 2);
  const CRect up = box->incrementButton()->getViewSize();
  const CRect down = box->decrementButton()->getViewSize();
  // Columns are 39 apart and start at 99, so column 5 stands at 294.
  EXPECT_EQ(up.left, 99 + 39 * 5);
  EXPECT_EQ(up.top, 232);
  EXPECT_EQ(up.height(), getBitmap(kIncrementPicture)->getHeight() / 2);
  // The distance comes from the decrement picture, so the two buttons meet exactly as long as both
  // pictures are equally high.
  EXPECT_EQ(down.top, 232 + getBitmap(kDecrementPicture)->getHeight() / 2);
  EXPECT_EQ(down.left, up.left);

  const CRect reset = editor.resetGroup()->button(2)->getViewSize();
  EXPECT_EQ(reset.left, 86);
  EXPECT_EQ(reset.top, 232);
  EXPECT_EQ(reset.height(), getBitmap(kResetButtonPicture)->getHeight() / 2);

  // Routes for every routed tag of the tampura.
  for (int32_t tag : {100, 105, 200, 204, 300, 305, 351, 500, 502}) {
    EXPECT_TRUE(editor.getContainer()->routes(tag)) << tag;
  }
  // Several of these are neighbours of routed tags, such as 99 and 106 beside 100 and 105, to
  // catch a range that is one too wide.
  for (int32_t tag : {0, 1, 99, 106, 205, 306, 350, 400, 450, 503, 550}) {
    EXPECT_FALSE(editor.getContainer()->routes(tag)) << tag;
  }
}

TEST(EditorLayout, TheShrutiPanelHasNoGapSpeedOrFuzzControlsAndNoStringNames) {
  EditorRig<Miravel> rig;
  TampuraVstEditor& editor = *rig.editor;
  EXPECT_TRUE(editor.isMiravel());
  // Code that handles both variants must expect null here even while the editor is open.
  EXPECT_EQ(editor.noteLengthGroup(), nullptr);
  EXPECT_EQ(editor.speedGroup(), nullptr);
  EXPECT_FALSE(editor.getContainer()->routes(351));
  EXPECT_TRUE(editor.getContainer()->routes(305));
  EXPECT_EQ(editor.getBackground(), getBitmap(kMiravelBackgroundPicture));

  const KVViewEditor& container = *editor.getContainer();
  for (const char* shown : {"About", "Semi tone", "Cent", "Tenth", "dB", "Main",
                            "\xA9 2026 Ovnr", rig.engine.getVersion()}) {
    // Exactly one label is asked for, so a heading drawn twice fails as well as a missing one.
    EXPECT_EQ(labelsReading(container, shown).size(), 1u) << shown;
  }
  // These headings belong to the tampura, and a text left behind would show even with its controls
  // gone.
  for (const char* absent : {"Duration", "Pa/Ma", "Jora", "Karaj"}) {
    EXPECT_TRUE(labelsReading(container, absent).empty()) << absent;
  }
  // Notifications the shruti engine never sends are ignored.
  editor.noteLengthChanged(0);
  editor.speedChanged();
  editor.fuzzChanged();

  // Its controls work as the tampura's.
  rig.click(editor.onOffGroup()->button(4));
  EXPECT_TRUE(rig.engine.isOn(4));
  // One step down from 0 gives -1, through the same lists as on the tampura.
  rig.click(editor.notePitchGroup()->box(1, 0)->decrementButton());
  EXPECT_EQ(rig.engine.getSemitones(1), -1);
}

TEST(EditorLayout, TheTampuraPanelShowsEveryHeading) {
  EditorRig<Kelvaro> rig;
  const KVViewEditor& container = *rig.editor->getContainer();
  // Three strings carry this name, while each heading in the list below appears once.
  EXPECT_EQ(labelsReading(container, "Jora").size(), 3u);
  for (const char* shown : {"Duration", "Pa/Ma", "Karaj", "Main", "About"}) {
    EXPECT_EQ(labelsReading(container, shown).size(), 1u) << shown;
  }
  // at(0) throws if the label is missing, which fails the test instead of reading past an empty
  // vector.
  CLabel* version = labelsReading(container, rig.engine.getVersion()).at(0);
  EXPECT_EQ(version->getViewSize(), CRect(65, 253, 245, 265));
  EXPECT_EQ(version->getAlignment(), kLeftText);
  // The parentheses keep the commas of the colour from splitting the macro's arguments.
  EXPECT_EQ(version->getFontColor(), (CColor{51, 23, 25, 255}));
  EXPECT_EQ(version->getBackColor(), kTransparentCColor);
}

// The ink of a label: how its rectangle differs from the same editor with the label emptied.
std::vector<uint32_t> drawnArea(EditorRig<Kelvaro>& rig, CLabel* label) {
  // The whole frame is drawn anew, so the pixels are current without an idle pass.
  rig.frame()->redraw();
  return panel::pixels(rig.image(), label->getFrameRect());
}

TEST(EditorLanguageShown, FrenchHeadingsAreDrawnWithTheirAccents) {
  EditorRig<Kelvaro> english(kEnglish);
  EditorRig<Kelvaro> french(kFrench);
  EditorRig<Kelvaro> german(kGerman);
  // German is checked by one heading, which reads the same as in English.
  EXPECT_EQ(labelsReading(*german.editor->getContainer(), "Duration").size(), 1u);

  // Each literal is split after the escape because a hex escape takes in every hex digit that
  // follows, and the next letter e is one. The bytes are the accented letters in Mac Roman.
  for (const char* heading : {"Dur\x8E" "e", "Centi\x8F" "me"}) {
    SCOPED_TRACE(heading);
    ASSERT_EQ(labelsReading(*french.editor->getContainer(), heading).size(), 1u);
    // The pointer is kept, since the label can no longer be found by this text once it is changed
    // below.
    CLabel* label = labelsReading(*french.editor->getContainer(), heading).at(0);
    const auto accented = drawnArea(french, label);

    // Without its accent the word draws differently, and without text nothing is drawn.
    std::string plain = heading;
    // Both accented letters become a plain e, so the two drawings differ by the accent alone.
    for (char& c : plain) c = (c == '\x8E' || c == '\x8F') ? 'e' : c;
    label->setText(plain.c_str());
    const auto unaccented = drawnArea(french, label);
    label->setText("");
    const auto empty = drawnArea(french, label);
    EXPECT_GT(panel::differing(accented, unaccented), 0);
    EXPECT_GT(panel::differing(accented, empty), 10);
  }

  CLabel* duration = labelsReading(*english.editor->getContainer(), "Duration").at(0);
  EXPECT_EQ(duration->getViewSize(), CRect(3, 190, 58, 202));
  EXPECT_EQ(duration->getAlignment(), kRightText);
  EXPECT_EQ(labelsReading(*french.editor->getContainer(), "A Propos").size(), 1u);
}

TEST(EditorLanguageShown, TheFrenchDialogTitleNamesAllTheStrings) {
  EditorRig<Kelvaro> rig(kFrench);
  std::string title;
  CFileSelector::setDialog([&](const CFileSelectRequest& request) -> std::optional<std::string> {
    title = request.title;
    // Cancels the dialog, as only the title matters and no file should be loaded.
    return std::nullopt;
  });
  rig.click(rig.editor->selectFileGroup()->button(KVSelectFileGUI::kAllStrings));
  // In dialogPrompt, index 5 follows the five strings and stands for all of them.
  EXPECT_EQ(title, dialogPrompt(5, kFrench));
}

class LabelOnAPanel : public ::testing::Test {
protected:
  LabelOnAPanel() : frame(CRect(0, 0, 60, 30), nullptr, nullptr) {
    auto* background = new CBitmap(60, 30);
    frame.setBackground(background);
    background->forget();  // the frame holds it
  }

  CLabel* add(const char* text, const CColor& back) {
    // The label is handed to the frame and not deleted here; the returned pointer is for use while
    // the frame lives.
    auto* label = new CLabel(CRect(5, 5, 55, 25), text, kCenterText);
    label->setFont(kNormalFont);
    label->setFontColor(kBlackCColor);
    label->setBackColor(back);
    frame.addView(label);
    // Draws at once, so a test starts from a clean label and can see it become dirty.
    frame.redraw();
    return label;
  }

  CFrame frame;
};

// A null text is read back as an empty string and leaves no ink, so every pixel of the label has
// the background colour.
TEST_F(LabelOnAPanel, AnEmptyLabelDrawsOnlyItsBackgroundAndTextPutsInkOnIt) {
  CLabel* label = add(nullptr, CColor{200, 255, 200, 255});
  EXPECT_STREQ(label->getText(), "");
  const uint32_t green = panel::argb(200, 255, 200);
  EXPECT_EQ(panel::inkAgainst(frame.image(), label->getViewSize(), green), 0);
  EXPECT_FALSE(label->isDirty());

  label->setText("12");
  EXPECT_TRUE(label->isDirty());
  // Redraws the label that setText marked dirty.
  frame.idle();
  EXPECT_GT(panel::inkAgainst(frame.image(), label->getViewSize(), green), 10);
}

TEST_F(LabelOnAPanel, ATextLongerThan256BytesIsCut) {
  const std::string longText(300, 'x');
  CLabel* label = add(longText.c_str(), kTransparentCColor);
  // Of the 300 characters, the first 256 are kept. The second text has 301 and is cut the same
  // way, so the limit holds for the constructor and for setText.
  EXPECT_EQ(std::string(label->getText()), longText.substr(0, CLabel::kMaxTextBytes));
  label->setText((longText + "y").c_str());
  EXPECT_EQ(std::string(label->getText()).size(), 256u);
}

TEST_F(LabelOnAPanel, ATransparentLabelShowsItsTextOverThePanel) {
  CLabel* label = add("Main", kTransparentCColor);
  const auto withText = panel::pixels(frame.image(), label->getViewSize());
  label->setText("");
  frame.idle();
  const auto without = panel::pixels(frame.image(), label->getViewSize());
  EXPECT_GT(panel::differing(withText, without), 10);
  // Without text the panel below shows unchanged.
  for (uint32_t p : without) ASSERT_EQ(p, panel::pixel(frame.image(), 1, 1));
}

}  // namespace
