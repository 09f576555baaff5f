// SPDX-License-Identifier: ISC
// The tampura panel driven as a user drives it: clicks and drags through the frame, with the
// real engine behind the fan-out lists and a recording stand-in for the host view.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/CNumberBoxIncDec.h"
#include "editor/EditorLanguage.h"
#include "tests/editor/EditorFixture.h"
#include "editor/FaderScale.h"
#include "editor/KVFaderGUI.h"
#include "editor/KVNoteLengthGUI.h"
#include "editor/KVNotePitchGUI.h"
#include "editor/KVOnOffGUI.h"
#include "editor/KVResetValueGUI.h"
#include "editor/KVSelectFileGUI.h"
#include "editor/KVTampuraSpeedGUI.h"
#include "editor/KVViewEditor.h"
#include "editor/NumberTexts.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/gui/gui/CKickButton.h"
#include "platform/gui/gui/COnOffButton.h"
#include "platform/gui/gui/CSlider.h"
#include "platform/gui/gui/CSplashScreen.h"

namespace {

// Drives an open tampura editor through its offscreen frame and checks the engine, the control
// values, the texts, the drawn pixels and the calls recorded by the view. A click reaches the
// recording view and the engine through the fan-out lists. A parameter change goes the other way,
// from the engine to the editor, and must leave the record empty. Drawing waits for the idle pass,
// so a pixel check after a change needs rig.idle() first. Strings have indices 0 to 4, and the
// general fader and the general pitch column have index 5.
class TampuraEditor : public ::testing::Test {
protected:
  EditorRig<Kelvaro> rig;
  // Bound to the object rig owns, so rig must stay declared before it.
  TampuraVstEditor& editor = *rig.editor;

  // Dereferences the group without a check, so it may be used only while the editor is open;
  // faderGroup() is null after close().
  KVFaderGUI& faders() { return *editor.faderGroup(); }
  CSlider* fader(int32_t i) { return faders().slider(i); }
  std::string faderText(int32_t i) { return faders().text(i)->getText(); }
  COnOffButton* stringSwitch(int32_t i) { return editor.onOffGroup()->button(i); }

  // A point on fader i's track where the handle's centre would be at `fraction` of its travel
  // from the bottom.
  CPoint onFader(int32_t i, float fraction) {
    // The handle's top edge travels from 2 below the track's top to one handle height above its
    // bottom, and half a handle turns those ends into centres. With a track from 0 to 100 and a
    // handle of 20, the centre runs from 90 up to 12, and fraction 0.5 gives 90 - 39 = 51.
    const CRect track = fader(i)->getFrameRect();
    const CCoord handle = fader(i)->getHandle()->getHeight();
    const CCoord top = track.top + 2 + handle / 2;
    const CCoord bottom = track.bottom - handle + handle / 2;
    return CPoint(centreOf(track).h,
                  bottom - static_cast<CCoord>(fraction * static_cast<float>(bottom - top)));
  }
};

TEST_F(TampuraEditor, OpensWithTheEngineValuesInEveryControlAndText) {
  EXPECT_TRUE(editor.isOpen());
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(stringSwitch(i)->getValue(), 0.0f);
    // Half the full level is about -6.02 dB, and the text shows three characters of it.
    EXPECT_EQ(faderText(i), "-6.") << i;  // level 0.5
    EXPECT_FLOAT_EQ(fader(i)->getValue(), levelPosition(0.5f));
    EXPECT_EQ(editor.noteLengthGroup()->box(i)->getValue(), 1000);
    EXPECT_STREQ(editor.noteLengthGroup()->text(i)->getText(), "1.0");
  }
  EXPECT_EQ(faderText(5), "0.0");  // general level 1.0
  EXPECT_EQ(editor.speedGroup()->box()->getValue(), 100);
  EXPECT_STREQ(editor.speedGroup()->text()->getText(), "100");
  // Six columns, five strings and the general one, by three rows: semitones, cents and tenths.
  for (int32_t c = 0; c < 6; ++c) {
    for (int32_t row = 0; row < 3; ++row) {
      EXPECT_STREQ(editor.notePitchGroup()->text(c, row)->getText(), "0");
    }
  }
  // The frame is the background's size, and the panel shows the background picture.
  ERect* rect = nullptr;
  editor.getRect(&rect);
  EXPECT_EQ(rect->right, editor.getBackground()->getWidth());
  EXPECT_EQ(rect->bottom, editor.getBackground()->getHeight());
  EXPECT_EQ(panel::pixel(rig.image(), 1, 1), panel::pixel(editor.getBackground()->surface(), 1, 1));
}

TEST_F(TampuraEditor, ClickOnAStringSwitchSwitchesTheStringAndDrawsTheOnImage) {
  CBitmap* picture = getBitmap(kStringSwitchPicture);
  const CRect rect = stringSwitch(2)->getFrameRect();
  // The picture holds two images stacked, the off image above and the on image in the lower half,
  // so the offset is half its height.
  const CPoint onImage(0, picture->getHeight() / 2);
  ASSERT_TRUE(picture->isLoaded());
  // A low match before the click shows that the later high match is caused by the click and not by
  // two similar images.
  EXPECT_LT(panel::pictureMatch(rig.image(), rect, *picture, onImage), 0.5);

  rig.click(stringSwitch(2));
  rig.idle();
  EXPECT_TRUE(rig.engine.isOn(2));
  EXPECT_EQ(rig.view.calls, std::vector<std::string>{"setOn(2,1)"});
  EXPECT_GT(panel::pictureMatch(rig.image(), rect, *picture, onImage), 0.95);

  rig.click(stringSwitch(2));
  rig.idle();
  EXPECT_FALSE(rig.engine.isOn(2));
  EXPECT_EQ(rig.view.calls.back(), "setOn(2,0)");
  // Without an offset the match is taken against the top of the picture, the off image.
  EXPECT_GT(panel::pictureMatch(rig.image(), rect, *picture), 0.95);
}

// The refused clicks come first, so that an empty record and an untouched engine can be checked
// for all of them at once, before the one accepted click.
TEST_F(TampuraEditor, ShiftClicksAreRefusedExceptOnNumberBoxButtons) {
  const int32_t shift = kLButton | kShift;
  rig.click(stringSwitch(0), shift);
  rig.click(fader(1), shift);
  rig.click(editor.speedGroup()->fuzzSlider(), shift);
  rig.click(editor.resetGroup()->button(0), shift);
  rig.click(editor.getAboutArea(), shift);
  // A dialog opened by the click below would run this function and fail the test. The rig's
  // destructor replaces it with an empty one.
  CFileSelector::setDialog([](const CFileSelectRequest&) -> std::optional<std::string> {
    ADD_FAILURE() << "no dialog for a Shift-click";
    return std::nullopt;
  });
  rig.click(editor.selectFileGroup()->button(0), shift);
  EXPECT_TRUE(rig.view.calls.empty());
  EXPECT_FALSE(rig.engine.isOn(0));
  EXPECT_FALSE(editor.getAboutArea()->isShown());

  // The number box button steps as on a plain click, from 0 to 1, and sends a single call.
  rig.click(editor.notePitchGroup()->box(0, 0)->incrementButton(), shift);
  EXPECT_EQ(rig.engine.getSemitones(0), 1);
  EXPECT_EQ(rig.view.calls, std::vector<std::string>{"setSemitones(0,1)"});
}

TEST_F(TampuraEditor, FaderClickSetsTheLevelAndItsTextAndMovesTheHandle) {
  CBitmap* handle = fader(0)->getHandle();
  // Taken before the click, because handleRect() follows the value and the old place could not be
  // found afterwards.
  const CRect before = fader(0)->handleRect();
  rig.clickAt(onFader(0, 1.0f));
  rig.idle();
  // At full travel the handle stops 2 below the top of the track, the same margin onFader uses.
  EXPECT_EQ(fader(0)->handleRect().top, fader(0)->getFrameRect().top + 2);
  EXPECT_LT(panel::pictureMatch(rig.image(), before, *handle), 0.5);  // the old place is clear
  EXPECT_FLOAT_EQ(fader(0)->getValue(), 1.0f);
  // The top position is level 2.0, about +6.02 dB, which the text shows as 6.0.
  EXPECT_FLOAT_EQ(rig.engine.getFader(0), 2.0f);
  EXPECT_EQ(faderText(0), "6.0");
  EXPECT_GT(panel::pictureMatch(rig.image(), fader(0)->handleRect(), *handle), 0.95);

  rig.clickAt(onFader(0, 0.0f));
  rig.idle();
  EXPECT_FLOAT_EQ(rig.engine.getFader(0), 0.0f);
  // Level 0 has no finite value in dB, so the text is a fixed one for minus infinity.
  EXPECT_EQ(faderText(0), "-oo");
  EXPECT_GT(panel::pictureMatch(rig.image(), fader(0)->handleRect(), *handle), 0.95);
  EXPECT_EQ(rig.view.calls.back(), "setFader(0,0)");
}

TEST_F(TampuraEditor, OptionClickReturnsOneFaderToUnity) {
  rig.click(fader(3), kLButton | kAlt);
  // The control holds a position and the engine a level, so unity is kUnityPosition on the one
  // side and 1.0 on the other. The level is compared with a tolerance because it comes from
  // converting the position.
  EXPECT_FLOAT_EQ(fader(3)->getValue(), kUnityPosition);
  EXPECT_NEAR(rig.engine.getFader(3), 1.0f, 1e-6f);
  EXPECT_EQ(faderText(3), "0.0");
  // The neighbouring fader keeps its starting level of 0.5, so the reset is not spread over the
  // strings.
  EXPECT_FLOAT_EQ(rig.engine.getFader(2), 0.5f);
  EXPECT_EQ(faderText(2), "-6.");

  rig.click(fader(5), kLButton | kAlt);
  EXPECT_NEAR(rig.engine.getGeneralLevel(), 1.0f, 1e-6f);
  // One call for fader 3 and one for the general fader, counted before the fuzz slider is touched.
  EXPECT_EQ(rig.view.calls.size(), 2u);

  rig.click(editor.speedGroup()->fuzzSlider(), kLButton | kAlt);
  // The fuzz slider has its own reset value, 0.5, rather than the faders' unity position.
  EXPECT_FLOAT_EQ(rig.engine.getFuzz(), 0.5f);
}

TEST_F(TampuraEditor, CommandClickOnAStringFaderSetsAllFiveAndTheDragMovesOnlyThatOne) {
  CFrame* frame = rig.frame();
  // The press and the drag are sent separately, because the spread to all five faders belongs to
  // the press alone.
  frame->mouseDown(onFader(1, 0.25f), kLButton | kControl);
  // The expected values are derived from the position the slider really took, since pixel rounding
  // in onFader may move it slightly off 0.25.
  const float clicked = fader(1)->getValue();
  const std::string text = levelText(levelOfPosition(clicked));
  for (int32_t j = 0; j < 5; ++j) {
    EXPECT_FLOAT_EQ(fader(j)->getValue(), clicked) << j;
    EXPECT_FLOAT_EQ(rig.engine.getFader(j), levelOfPosition(clicked)) << j;
    EXPECT_EQ(faderText(j), text) << j;
  }
  // Each string gets its own call, and the general fader is left out of the spread.
  EXPECT_EQ(rig.view.callsOf("setFader").size(), 5u);
  EXPECT_FLOAT_EQ(rig.engine.getGeneralLevel(), 1.0f);
  EXPECT_EQ(faderText(5), "0.0");

  // The modifier is still held during the move, so what limits the drag to one fader is not a
  // released key.
  frame->mouseMoved(onFader(1, 0.9f), kLButton | kControl);
  frame->mouseUp(onFader(1, 0.9f), 0);
  EXPECT_GT(fader(1)->getValue(), clicked);
  EXPECT_FLOAT_EQ(rig.engine.getFader(1), levelOfPosition(fader(1)->getValue()));
  // The other four strings stay where the press put them.
  for (int32_t j : {0, 2, 3, 4}) EXPECT_FLOAT_EQ(fader(j)->getValue(), clicked) << j;
}

TEST_F(TampuraEditor, CommandClickOnTheGeneralFaderMovesOnlyIt) {
  // On fader 5 the same modifier spreads nothing: the strings keep 0.5 and the view gets one call.
  rig.clickAt(onFader(5, 1.0f), kLButton | kControl);
  EXPECT_FLOAT_EQ(rig.engine.getGeneralLevel(), 2.0f);
  EXPECT_EQ(faderText(5), "6.0");
  for (int32_t j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(rig.engine.getFader(j), 0.5f) << j;
  EXPECT_EQ(rig.view.calls, std::vector<std::string>{"setGeneralLevel(2)"});
}

// One step of one number box. An expected value equal to start means that the step is refused, and
// then the view must get no call either.
struct StepCase {
  const char* name;
  int32_t column;  // pitch column, or -1 for a gap box, -2 for the speed box
  int32_t row;     // pitch row; gap box index
  int32_t start;
  bool increment;
  int32_t expected;
};

CNumberBoxIncDec* boxOf(TampuraVstEditor& editor, const StepCase& c) {
  // For a gap box the row field carries the string index, and the column only marks the kind. The
  // speed box is a single one, so its row is not read.
  if (c.column == -1) return editor.noteLengthGroup()->box(c.row);
  if (c.column == -2) return editor.speedGroup()->box();
  return editor.notePitchGroup()->box(c.column, c.row);
}

// All cases share one rig, so the checks after the loop see the sum of the accepted steps.
// Semitones of string 0 end at 23 because the first case is refused and the second steps 24 down
// to 23. A new case on the same box can change those final values.
TEST_F(TampuraEditor, NumberBoxesStepWithinTheirLimitsAndRefuseAStepPastThem) {
  const StepCase cases[] = {
      {"semitones at the top", 0, 0, 24, true, 24},
      {"semitones below the top", 0, 0, 24, false, 23},
      {"general semitones at the bottom", 5, 0, -24, false, -24},
      {"cents at the bottom", 2, 1, -50, false, -50},
      {"cents at the top", 4, 1, 50, true, 50},
      {"tenths at the top", 1, 2, 10, true, 10},
      {"tenths to the top", 1, 2, 9, true, 10},
      {"general tenths at the bottom", 5, 2, -10, false, -10},
      {"gap at its shortest", -1, 0, 400, false, 400},
      {"gap a part-step below its longest", -1, 3, 19950, true, 19950},
      {"gap a step below its longest", -1, 4, 19900, true, 20000},
      {"gap up a step", -1, 2, 1000, true, 1100},
      {"speed at its fastest", -2, 0, 300, true, 300},
      {"speed at its slowest", -2, 0, 10, false, 10},
      {"speed up", -2, 0, 100, true, 101},
      // Values the engine reports from elsewhere may lie far outside; a step never wraps.
      {"gap at the engine's longest", -1, 1, INT32_MAX, true, INT32_MAX},
      {"cents at the lowest integer", 3, 1, INT32_MIN, false, INT32_MIN},
      {"tenths above the box's range", 2, 2, 30, false, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before setValue, so the count below also proves that setting a box from code sends
    // nothing to the view.
    rig.view.calls.clear();
    CNumberBoxIncDec* box = boxOf(editor, c);
    // Sets only the box, not the engine; the step then starts from the box's value.
    box->setValue(c.start);
    rig.click(c.increment ? box->incrementButton() : box->decrementButton());
    // A step that would cross the limit is refused whole, not shortened: 19950 plus 100 would be
    // 20050, over 20000, so the gap stays at 19950. A value already out of range may still step
    // back towards it, as 30 to 29 does.
    EXPECT_EQ(box->getValue(), c.expected);
    EXPECT_EQ(rig.view.calls.size(), c.expected == c.start ? 0u : 1u);
  }
  EXPECT_EQ(rig.engine.getSemitones(0), 23);
  EXPECT_EQ(rig.engine.getTenths(1), 10);
  // Of the three kinds of gap cases, only the one that starts at 1000 touches string 2, and it
  // adds one step of 100.
  EXPECT_EQ(rig.engine.getNoteLength(2), 1100);
  EXPECT_EQ(rig.engine.getSpeed(), 101);
  EXPECT_STREQ(editor.notePitchGroup()->text(1, 2)->getText(), "10");
  EXPECT_STREQ(editor.noteLengthGroup()->text(4)->getText(), "20.0");
  EXPECT_STREQ(editor.speedGroup()->text()->getText(), "101");
}

// The press steps once, a move inside the button adds nothing, and leaving and coming back with
// the button held steps again. The release adds no step, so the total is 2.
TEST_F(TampuraEditor, HoldingANumberBoxButtonStepsOnceEachTimeThePointerEntersIt) {
  CNumberBoxIncDec* box = editor.notePitchGroup()->box(3, 1);
  const CRect button = box->incrementButton()->getFrameRect();
  CFrame* frame = rig.frame();
  frame->mouseDown(centreOf(button), kLButton);
  frame->mouseMoved(centreOf(button), kLButton);
  EXPECT_EQ(rig.engine.getCents(3), 1);
  // A point 30 up and left of the button's corner lies outside it, which ends the first stay.
  frame->mouseMoved(CPoint(button.left - 30, button.top - 30), kLButton);
  frame->mouseMoved(centreOf(button), kLButton);
  frame->mouseUp(centreOf(button), 0);
  EXPECT_EQ(rig.engine.getCents(3), 2);
  EXPECT_EQ(box->getValue(), 2);
  // The outer parentheses keep the comma in the list from splitting the macro's arguments.
  EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"setCents(3,1)", "setCents(3,2)"}));
}

TEST_F(TampuraEditor, ResetButtonZeroesOneRowOfEveryColumn) {
  // The cents differ by column, 7 to 11, and the other rows hold other values, so a column or row
  // mixed up by the reset would show.
  for (int32_t i = 0; i < 5; ++i) {
    rig.engine.setSemitones(i, 3);
    rig.engine.setCents(i, 7 + i);
    rig.engine.setTenths(i, -4);
  }
  rig.engine.setGeneralSemitones(2);
  rig.engine.setGeneralCents(-9);
  rig.engine.setGeneralTenths(5);
  // The values were set on the engine directly, so the controls are brought up to date before they
  // are read.
  editor.refreshAll();
  // Column 2 has 7 + 2 = 9 cents.
  EXPECT_STREQ(editor.notePitchGroup()->text(2, 1)->getText(), "9");

  // Button 1 stands for row 1, the cents; rows 0 and 2 must keep their values.
  rig.click(editor.resetGroup()->button(1));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rig.engine.getCents(i), 0) << i;
    EXPECT_EQ(rig.engine.getSemitones(i), 3) << i;
    EXPECT_EQ(rig.engine.getTenths(i), -4) << i;
    EXPECT_STREQ(editor.notePitchGroup()->text(i, 1)->getText(), "0") << i;
    EXPECT_EQ(editor.notePitchGroup()->box(i, 1)->getValue(), 0) << i;
    EXPECT_STREQ(editor.notePitchGroup()->text(i, 0)->getText(), "3") << i;
  }
  EXPECT_EQ(rig.engine.getGeneralCents(), 0);
  EXPECT_EQ(rig.engine.getGeneralSemitones(), 2);
  EXPECT_EQ(rig.engine.getGeneralTenths(), 5);
  // The general column has its own call, so the six resets arrive as five setCents and one
  // setGeneralCents.
  EXPECT_EQ(rig.view.callsOf("setCents").size(), 5u);
  EXPECT_EQ(rig.view.callsOf("setGeneralCents"), std::vector<std::string>{"setGeneralCents(0)"});
  EXPECT_TRUE(rig.view.callsOf("setSemitones").empty());
}

class TampuraEditorFiles : public TampuraEditor {
protected:
  // The body runs after the members are built, so the path in wave is ready when the file is
  // saved.
  TampuraEditorFiles() {
    fixtures::Pcm pcm;
    // A repeating ramp of 100 samples from -15000 to 14700, which fits in 16 bits.
    for (int32_t i = 0; i < 4410; ++i) pcm.samples.push_back((i % 100) * 300 - 15000);
    EXPECT_TRUE(fixtures::waveFile(pcm).save(wave));
  }
  // The dialog answers `answer` and remembers its title.
  void answerWith(std::optional<std::string> answer) {
    // The answer is captured by value because the function runs later, on the click, when the
    // parameter is gone. It also captures this, so the dialog must not outlive the fixture.
    CFileSelector::setDialog([this, answer](const CFileSelectRequest& request) {
      titles.push_back(request.title);
      fileTypes = request.fileTypeCount;
      return answer;
    });
  }

  // Must come before wave, whose initializer asks it for a path.
  fixtures::TempDir dir;
  std::string wave = dir.file("string.wav");
  std::vector<std::string> titles;
  size_t fileTypes = 0;
};

TEST_F(TampuraEditorFiles, AFileChosenForOneStringSwitchesItOn) {
  answerWith(wave);
  rig.click(editor.selectFileGroup()->button(3));
  // Button 3 is the fourth string: indices start at 0 and the titles count from 1.
  EXPECT_EQ(titles, std::vector<std::string>{"Select the sound file for the fourth string"});
  EXPECT_EQ(fileTypes, 3u);
  EXPECT_TRUE(rig.engine.isOn(3));
  EXPECT_EQ(rig.engine.getStringFileName(3), wave);
  EXPECT_EQ(stringSwitch(3)->getValue(), 1.0f);  // told back by the engine
  // Only the string that got the file is switched on.
  EXPECT_FALSE(rig.engine.isOn(2));
}

// The shared button gives the file to all five strings but leaves their switches as they were,
// unlike the button of a single string.
TEST_F(TampuraEditorFiles, AFileChosenForAllStringsSwitchesNoneOn) {
  answerWith(wave);
  rig.click(editor.selectFileGroup()->button(KVSelectFileGUI::kAllStrings));
  EXPECT_EQ(titles, std::vector<std::string>{"Select the sound file for all the strings"});
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rig.engine.getStringFileName(i), wave) << i;
    EXPECT_FALSE(rig.engine.isOn(i)) << i;
    EXPECT_EQ(stringSwitch(i)->getValue(), 0.0f) << i;
  }
}

TEST_F(TampuraEditorFiles, ACancelledDialogOrARefusedFileChangesNothing) {
  answerWith(std::nullopt);
  rig.click(editor.selectFileGroup()->button(0));
  EXPECT_FALSE(rig.engine.isOn(0));

  // The path is inside the temporary directory but no file was written there, so the dialog
  // succeeds and the loading fails.
  answerWith(dir.file("missing.wav"));
  rig.click(editor.selectFileGroup()->button(0));
  EXPECT_FALSE(rig.engine.isOn(0));
  EXPECT_EQ(stringSwitch(0)->getValue(), 0.0f);
  // Neither attempt may leave a trace in the host's view.
  EXPECT_TRUE(rig.view.calls.empty());
}

TEST_F(TampuraEditor, EngineParameterChangesReachControlsAndTextsAtTheNextIdlePass) {
  CLabel* levelLabel = faders().text(2);
  const auto before = panel::pixels(rig.image(), levelLabel->getFrameRect());
  // The keys number the strings from 1 and the indices from 0, so S_3 is fader 2. The fader
  // parameter is the level itself, and 1.0 reads as 0.0 dB.
  rig.engine.setParameter(rig.parameter("PR_S_3_FADER"), 1.0f);
  rig.engine.setParameter(rig.parameter("PR_S_2_ON"), 1.0f);
  rig.engine.setParameter(rig.parameter("PR_S_4_SEMI"), -7.0f);
  rig.engine.setParameter(rig.parameter("PR_G_CENTS"), 12.0f);
  rig.engine.setParameter(rig.parameter("PR_S_GAP_5"), 2500.0f);
  rig.engine.setParameter(rig.parameter("PR_G_SPEED"), 150.0f);
  rig.engine.setParameter(rig.parameter("PR_G_FUZZ_AMOUNT"), 0.75f);

  // Values and texts are up to date before any idle pass; only the drawing is deferred, as the
  // dirty flag below shows.
  EXPECT_EQ(faderText(2), "0.0");
  EXPECT_NEAR(fader(2)->getValue(), kUnityPosition, 1e-6f);
  EXPECT_EQ(stringSwitch(1)->getValue(), 1.0f);
  EXPECT_STREQ(editor.notePitchGroup()->text(3, 0)->getText(), "-7");
  EXPECT_EQ(editor.notePitchGroup()->box(3, 0)->getValue(), -7);
  EXPECT_STREQ(editor.notePitchGroup()->text(5, 1)->getText(), "12");
  // Compared with what the engine holds and not with 2500, so the check stands even if the engine
  // stores an adjusted length.
  EXPECT_EQ(editor.noteLengthGroup()->box(4)->getValue(), rig.engine.getNoteLength(4));
  EXPECT_EQ(editor.noteLengthGroup()->text(4)->getText(),
            secondsText(rig.engine.getNoteLength(4)));
  EXPECT_EQ(editor.speedGroup()->box()->getValue(), 150);
  EXPECT_STREQ(editor.speedGroup()->text()->getText(), "150");
  EXPECT_FLOAT_EQ(editor.speedGroup()->fuzzSlider()->getValue(), 0.75f);
  EXPECT_TRUE(levelLabel->isDirty());
  EXPECT_TRUE(rig.view.calls.empty());  // nothing goes back out

  // The pass draws the dirty label and clears its flag, and the pixels taken at the start must now
  // differ.
  rig.idle();
  EXPECT_FALSE(levelLabel->isDirty());
  EXPECT_GT(panel::differing(before, panel::pixels(rig.image(), levelLabel->getFrameRect())), 0);
  EXPECT_GT(panel::pictureMatch(rig.image(), fader(2)->handleRect(), *fader(2)->getHandle()), 0.95);
  CSlider* fuzz = editor.speedGroup()->fuzzSlider();
  EXPECT_GT(panel::pictureMatch(rig.image(), fuzz->handleRect(), *fuzz->getHandle()), 0.95);
}

TEST_F(TampuraEditor, TheQualityIsNotReflected) {
  // Anything already waiting to be drawn is flushed first, otherwise the count could rise for
  // another reason.
  editor.refreshAll();
  rig.idle();
  const int presents = rig.window.presents();
  rig.engine.setParameter(rig.parameter("PR_QUALITY"), 0.0f);
  rig.idle();
  EXPECT_EQ(rig.window.presents(), presents);  // nothing became dirty
}

TEST_F(TampuraEditor, AClosedEditorIgnoresNotifications) {
  editor.close();
  EXPECT_FALSE(editor.isOpen());
  EXPECT_EQ(editor.getFrame(), nullptr);
  // The groups are gone with the frame, so each notification below must return before it uses
  // them.
  EXPECT_EQ(editor.faderGroup(), nullptr);
  rig.engine.setParameter(rig.parameter("PR_S_1_FADER"), 0.2f);
  rig.engine.setParameter(rig.parameter("PR_G_SPEED"), 120.0f);
  rig.engine.switchOn(0);
  editor.faderChanged(5);
  editor.pitchChanged(0);
  editor.generalPitchChanged();
  editor.noteLengthChanged(0);
  editor.fuzzChanged();
  editor.reservedChanged();
  // The engine goes on working without a panel; only the display is skipped.
  EXPECT_TRUE(rig.engine.isOn(0));

  // Opened again, it shows what changed meanwhile.
  editor.open(&rig.window);
  EXPECT_EQ(faderText(0), levelText(0.2f));
  EXPECT_EQ(stringSwitch(0)->getValue(), 1.0f);
  EXPECT_EQ(editor.speedGroup()->box()->getValue(), 120);
}

TEST_F(TampuraEditor, AnEditorNotYetOpenIgnoresNotifications) {
  TampuraVstEditor unopened(nullptr, &rig.engine, &rig.onOff, &rig.fader, &rig.noteLength,
                            &rig.pitch, &rig.option, kEnglish, kKelvaroBackgroundPicture, false);
  EXPECT_EQ(unopened.getFrame(), nullptr);
  // Replaces the open editor as listener, so the parameter changes below arrive at one that has no
  // frame or groups.
  rig.engine.setEditorReflectChangeListener(&unopened);
  rig.engine.setParameter(rig.parameter("PR_S_2_FADER"), 0.3f);
  rig.engine.setParameter(rig.parameter("PR_G_SEMI"), 4.0f);
  rig.engine.setParameter(rig.parameter("PR_S_GAP_1"), 3000.0f);
  unopened.speedChanged();
  EXPECT_FALSE(unopened.isOpen());
  // Set back before unopened goes out of scope, so that the engine keeps no pointer to a destroyed
  // editor.
  rig.engine.setEditorReflectChangeListener(&editor);
}

TEST_F(TampuraEditor, NotificationsOutsideTheirRangeAreIgnored) {
  // Index 5 is outside these three because they cover the strings alone; the general pitch has
  // generalPitchChanged().
  for (int32_t index : {-1, 5, 6, 1000}) {
    editor.onOffChanged(index);
    editor.noteLengthChanged(index);
    editor.pitchChanged(index);
  }
  // The faders are tested apart, since 5 is a valid index there.
  for (int32_t index : {-1, 6}) editor.faderChanged(index);
  EXPECT_STREQ(editor.notePitchGroup()->text(5, 0)->getText(), "0");
}

TEST_F(TampuraEditor, AboutAreaShowsThePictureCentredAndHidesItOnTheNextClick) {
  CSplashScreen* about = editor.getAboutArea();
  CBitmap* picture = getBitmap(kAboutPicture);
  const CRect shown = about->displayRect();
  EXPECT_EQ(shown.left, (editor.getBackground()->getWidth() - picture->getWidth()) / 2);
  EXPECT_EQ(shown.top, (editor.getBackground()->getHeight() - picture->getHeight()) / 2);
  EXPECT_EQ(shown.width(), picture->getWidth());
  EXPECT_EQ(shown.height(), picture->getHeight());
  // Kept as the reference for the last comparison: hiding the picture must restore the panel pixel
  // for pixel.
  const auto panelOnly = panel::pixels(rig.image(), shown);

  rig.click(about);
  rig.idle();
  EXPECT_TRUE(about->isShown());
  EXPECT_GT(panel::pictureMatch(rig.image(), shown, *picture), 0.95);

  // Clicks the middle of the picture and not the about area, so the shown picture itself has to
  // take the click.
  rig.clickAt(centreOf(shown));
  rig.idle();
  EXPECT_FALSE(about->isShown());
  EXPECT_EQ(panel::differing(panelOnly, panel::pixels(rig.image(), shown)), 0);
  EXPECT_TRUE(rig.view.calls.empty());
  EXPECT_FALSE(editor.getContainer()->routes(550));
}

TEST_F(TampuraEditor, ClosingWhileTheAboutPictureIsShownTakesItDown) {
  rig.click(editor.getAboutArea());
  // Stops here if the picture did not open, because closing would then prove nothing about it.
  ASSERT_NE(rig.frame()->getModalView(), nullptr);
  editor.close();
  EXPECT_EQ(editor.getFrame(), nullptr);
  // The window must let go of the frame too. The rig's destructor calls close() once more
  // afterwards.
  EXPECT_EQ(rig.window.frame(), nullptr);
}

TEST(EditorPictures, TwoOpenEditorsShareOnePicturePerId) {
  EditorRig<Kelvaro> first;
  EditorRig<Kelvaro> second;
  // Pointers are compared, not pixels: an equal copy of the picture would fail.
  EXPECT_EQ(first.editor->getBackground(), second.editor->getBackground());
  // Different strings are taken on purpose, so the sharing is shown across controls as well as
  // across editors.
  EXPECT_EQ(first.editor->onOffGroup()->button(0)->getBackground(),
            second.editor->onOffGroup()->button(4)->getBackground());
  EXPECT_EQ(first.editor->faderGroup()->slider(0)->getHandle(),
            second.editor->faderGroup()->slider(5)->getHandle());
  EXPECT_EQ(getBitmap(kFaderTrackPicture), first.editor->faderGroup()->slider(2)->getBackground());
  // Guards against a cache that hands out the same picture for every id.
  EXPECT_NE(getBitmap(kFaderTrackPicture), getBitmap(kFaderHandlePicture));
}

}  // namespace
