// SPDX-License-Identifier: ISC
// How an editor change travels: through the view's lists to the engine first, then into the
// component's host parameters, and for the instruments back to the editor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/CNumberBoxIncDec.h"
#include "editor/KVNotePitchGUI.h"
#include "editor/KVOnOffGUI.h"
#include "editor/KVSelectFileGUI.h"
#include "editor/KVTampuraSpeedGUI.h"
#include "views/KelvaroAUView.h"
#include "views/KelvaroEffectAUView.h"
#include "views/MiravelAUView.h"
#include "tests/views/ReflectRecorder.h"
#include "tests/views/ShownView.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/gui/gui/CFileSelector.h"
#include "platform/gui/gui/CKickButton.h"
#include "platform/gui/gui/COnOffButton.h"

using namespace views_test;

namespace {

using TampuraView = DroneAUView<KelvaroViewFamily>;
using ShrutiView = DroneAUView<MiravelViewFamily>;

// Reads ids 0 to count - 1 in order, so an index in the result is a parameter id. Comparing two
// such lists whole shows a missing write and a stray one alike.
std::vector<float> storedParameters(const Opened& unit, int count) {
  std::vector<float> values;
  for (int id = 0; id < count; ++id) values.push_back(unit.stored(static_cast<uint32_t>(id)));
  return values;
}

// Chooses `file` with the sound-file button of string 4, then saves the component's state and
// restores it into a new one of the same kind.
template <class View>
void chooseAFileAndReopenTheProject(const ComponentKind& kind, const std::string& file) {
  // An ASSERT that fails in here leaves only this helper, so the caller still goes on to its next
  // kind of component.
  SCOPED_TRACE(kind.name);
  constexpr int32_t kString = 3;
  // The five switches have the ids 5 to 9 in both families, so string 4, index 3, has 5 + 3 = 8.
  constexpr uint32_t kSwitch = 5 + kString;
  const Opened unit = openUnit(kind);
  const ShownView<View> shown(kind, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  auto& engine = shown.view().getPlugin()->engine;
  // The dialog is static state of the class and its lambda holds `file` by reference, so it is
  // taken out again right after the click, with no ASSERT between that could return early and
  // leave it behind.
  CFileSelector::setDialog([&](const CFileSelectRequest&) { return std::optional(file); });
  shown.click(*shown.editor().selectFileGroup()->button(kString));
  CFileSelector::setDialog({});

  ASSERT_TRUE(engine.isOn(kString));
  EXPECT_EQ(shown.editor().onOffGroup()->button(kString)->getValue(), 1.0f);
  // The view's switchOn sets the engine first and then writes the switch through setOn, so of ids
  // 5 to 9 only 8 may have become 1.
  for (uint32_t other = 5; other < 10; ++other) {
    EXPECT_EQ(unit.stored(other), other == kSwitch ? 1.0f : 0.0f) << other;
  }

  cf::Value state;
  // The size goes in as the room available and comes back as the bytes written, so it must be set
  // before the call.
  uint32_t size = sizeof state;
  ASSERT_EQ(AudioUnitGetProperty(unit.instance, kAudioUnitProperty_ClassInfo,
                                 kAudioUnitScope_Global, 0, &state, &size),
            noErr);
  const Opened reopened = openUnit(kind);
  ASSERT_EQ(AudioUnitSetProperty(reopened.instance, kAudioUnitProperty_ClassInfo,
                                 kAudioUnitScope_Global, 0, &state, sizeof state),
            noErr);
  // Checked before a view is opened on the new component: the value can only come from the
  // restored state, not from anything the editor did on opening.
  EXPECT_EQ(reopened.stored(kSwitch), 1.0f);
  const ShownView<View> shownAgain(kind, reopened.instance);
  ASSERT_EQ(shownAgain.created, noErr);
  const auto& restored = shownAgain.view().getPlugin()->engine;
  EXPECT_TRUE(restored.isOn(kString));
  EXPECT_EQ(restored.getStringFileName(kString), file);
}

}  // namespace

// The button switches the string on; the host's parameter, and so the saved project, must say
// so too, or the project reopens with the string silent.
TEST(ViewWiring, AFileChosenForAStringIsSavedSwitchedOn) {
  const fixtures::TempDir dir;
  fixtures::Pcm pcm;
  // A sawtooth that climbs from -15000 to 14700 in steps of 300 and starts again every 100
  // samples: 44 full ramps and 10 samples more, all within the signed 16-bit range.
  for (int32_t i = 0; i < 4410; ++i) pcm.samples.push_back((i % 100) * 300 - 15000);
  const std::string file = dir.file("string.wav");
  ASSERT_TRUE(fixtures::waveFile(pcm).save(file));
  chooseAFileAndReopenTheProject<TampuraView>(kTampura, file);
  chooseAFileAndReopenTheProject<TampuraView>(kTampuraEffect, file);
  chooseAFileAndReopenTheProject<ShrutiView>(kShruti, file);
  chooseAFileAndReopenTheProject<ShrutiView>(kShrutiEffect, file);
}

// One click is followed along its whole way: the view's list calls the engine, then the view,
// whose setOn writes parameter 5 + 2 = 7; setting that parameter makes the engine notify its
// listener.
TEST(ViewWiring, StringSwitchOfTampuraInstrumentReachesEngineHostAndPanel) {
  const Opened unit = openUnit(kTampura);
  const ShownView<KelvaroAUView> shown(kTampura, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  Kelvaro& engine = shown.view().getPlugin()->engine;
  ReflectRecorder recorder(shown.editor());
  // The engine holds a single listener, so the recorder takes the place of the editor that
  // CreateUI registered.
  engine.setEditorReflectChangeListener(&recorder);
  pastFirstTick();  // the panel as first drawn

  COnOffButton& button = *shown.editor().onOffGroup()->button(2);
  const std::vector<uint32_t> drawnOff = shown.pixels(button.getFrameRect());
  ASSERT_FALSE(engine.isOn(2));
  shown.click(button);

  EXPECT_TRUE(engine.isOn(2));
  EXPECT_EQ(unit.stored(7), 1.0f);
  for (uint32_t other : {5u, 6u, 8u, 9u}) EXPECT_EQ(unit.stored(other), 0.0f) << other;
  // The instrument set its engine again through the parameter, which told the editor.
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"on/off 2"});
  EXPECT_EQ(button.getValue(), 1.0f);
  // The timer redraws 24 times a second, so one interval is enough for the click to show in the
  // pixels.
  advance(1.0 / 24.0);
  EXPECT_NE(shown.pixels(button.getFrameRect()), drawnOff);

  // The view's destructor clears the engine's listener only when it is the view's own editor. Left
  // as it is, the engine would keep a pointer to the recorder, which goes out of scope before the
  // view does.
  engine.setEditorReflectChangeListener(&shown.editor());
}

// On both kinds the click reaches the engine through the list and then writes the parameter. Only
// the instrument's parameter sets the engine again, and that second setting is what notifies the
// listener; the effect therefore records no call.
TEST(ViewWiring, SpeedBoxSetsTheEngineOnceOnTheEffectAndTwiceOnTheInstrument) {
  struct Case {
    const ComponentKind& kind;
    std::vector<std::string> notifications;  // what setting the parameter told the editor
  };
  const Case cases[] = {{kTampuraEffect, {}}, {kTampura, {"speed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.name);
    const Opened unit = openUnit(c.kind);
    const ShownView<TampuraView> shown(c.kind, unit.instance);
    ASSERT_EQ(shown.created, noErr);
    Kelvaro& engine = shown.view().getPlugin()->engine;
    ReflectRecorder recorder(shown.editor());
    engine.setEditorReflectChangeListener(&recorder);
    // Both readings must come before the click, as they are what the results are measured against.
    const int32_t before = engine.getSpeed();
    const std::vector<float> parameters = storedParameters(unit, 40);

    CNumberBoxIncDec& box = *shown.editor().speedGroup()->box();
    shown.click(*box.incrementButton());

    const int32_t after = engine.getSpeed();
    EXPECT_GT(after, before);
    EXPECT_EQ(box.getValue(), after);
    // Everything but id 35, the speed, must be as it was, so a write to a neighbouring parameter
    // fails here too.
    std::vector<float> expected = parameters;
    expected[35] = static_cast<float>(after);
    EXPECT_EQ(storedParameters(unit, 40), expected);
    EXPECT_EQ(recorder.calls, c.notifications);
    // Given back in each round, because the recorder and the view both end with it.
    engine.setEditorReflectChangeListener(&shown.editor());
  }
}

// Each string has three parameters in a row, semitones, cents and tenths, starting at id 15 for
// the shruti. String index 4 thus has its semitones at 15 + 3 * 4 = 27.
TEST(ViewWiring, ShrutiPitchesGoToTheirOwnParameters) {
  for (const ComponentKind* kind : {&kShruti, &kShrutiEffect}) {
    const Opened unit = openUnit(*kind);
    const ShownView<ShrutiView> shown(*kind, unit.instance);
    ASSERT_EQ(shown.created, noErr);
    Miravel& engine = shown.view().getPlugin()->engine;
    for (int32_t string = 0; string < 5; ++string) {
      SCOPED_TRACE(std::string(kind->name) + ", string " + std::to_string(string));
      // Taken anew for each string, since the steps made on the strings before it stay in the
      // component.
      const std::vector<float> parameters = storedParameters(unit, 33);
      const int32_t semitones = engine.getSemitones(string);
      shown.click(*shown.editor().notePitchGroup()->box(string, 0)->incrementButton());

      EXPECT_EQ(engine.getSemitones(string), semitones + 1);
      std::vector<float> expected = parameters;
      expected[static_cast<size_t>(15 + 3 * string)] = static_cast<float>(semitones + 1);
      EXPECT_EQ(storedParameters(unit, 33), expected);
    }
  }
}

// One editor change as a view hears it, and the host parameter it lands in for each family; -1
// for none (a string outside 0 to 4; the shruti has no pluck timing).
struct EditorChange {
  const char* what;
  // Plain function pointers, so only lambdas without captures fit. Null marks a change that the
  // family does not have.
  void (*tampura)(TampuraView&);
  void (*shruti)(ShrutiView&);
  int tampuraId;
  int shrutiId;
  // What the parameter must hold afterwards; not looked at when the id is -1.
  float value;
};

// For changes that both families have: the one generic lambda converts to both pointer types, its
// body being compiled once for each view. It must therefore use only setters that both views
// offer.
template <class Change>
EditorChange both(const char* what, Change change, int tampuraId, int shrutiId, float value) {
  return {what, change, change, tampuraId, shrutiId, value};
}

// Applies the changes one after another to a single open view and compares all parameters after
// each. `count` must be larger than the highest id in the rows used, because the id indexes the
// list unchecked.
template <class View>
void expectEachChangeInItsParameter(const ComponentKind& kind, int count,
                                    const std::vector<EditorChange>& changes) {
  constexpr bool kTampuraView = View::kHasNoteLengths;
  const Opened unit = openUnit(kind);
  const ShownView<View> shown(kind, unit.instance);
  ASSERT_EQ(shown.created, noErr);
  for (const EditorChange& change : changes) {
    SCOPED_TRACE(std::string(kind.name) + ", " + change.what);
    void (*apply)(View&) = nullptr;
    // This has to be decided at compile time: the pointer of the other family takes another view
    // type and would not convert to `apply`.
    if constexpr (kTampuraView) apply = change.tampura;
    else apply = change.shruti;
    if (apply == nullptr) continue;
    // The list starts from the current values, so earlier rows carry over. With an id of -1 it
    // stays unaltered, and the comparison then demands that nothing was written.
    std::vector<float> want = storedParameters(unit, count);
    const int id = kTampuraView ? change.tampuraId : change.shrutiId;
    if (id >= 0) want[static_cast<size_t>(id)] = change.value;
    // Calls the view's own setter directly, past the fan-out lists, so this checks the routing to
    // parameters and not the path from the panel.
    apply(shown.view());
    EXPECT_EQ(storedParameters(unit, count), want);
  }
}

// Each editor change the view hears lands in the one host parameter that the family's table
// names for it.
TEST(ViewWiring, EachEditorChangeWritesTheParameterItsIdNames) {
  // Names count strings from 1 and setters from 0: "level 3" is setFader(2), id 10 + 2 = 12. The
  // tampura's five gaps take ids 15 to 19, which pushes its pitches five further than the
  // shruti's: "semitones 5" is 20 + 3 * 4 = 32 against 15 + 3 * 4 = 27. A value must differ from
  // the one already stored, or a lost write would go unnoticed.
  const std::vector<EditorChange> changes = {
      both("quality", [](auto& v) { v.setQuality(1); }, 0, 0, 1.0f),
      both("general level", [](auto& v) { v.setGeneralLevel(0.25f); }, 1, 1, 0.25f),
      both("general semitones", [](auto& v) { v.setGeneralSemitones(3); }, 2, 2, 3.0f),
      both("general cents", [](auto& v) { v.setGeneralCents(4); }, 3, 3, 4.0f),
      both("general tenths", [](auto& v) { v.setGeneralTenths(5); }, 4, 4, 5.0f),
      both("switch 4", [](auto& v) { v.setOn(3, true); }, 8, 8, 1.0f),
      both("level 3", [](auto& v) { v.setFader(2, 0.75f); }, 12, 12, 0.75f),
      both("semitones 5", [](auto& v) { v.setSemitones(4, 6); }, 32, 27, 6.0f),
      both("cents 1", [](auto& v) { v.setCents(0, 7); }, 21, 16, 7.0f),
      both("tenths 2", [](auto& v) { v.setTenths(1, 8); }, 25, 20, 8.0f),
      both("level 6", [](auto& v) { v.setFader(5, 0.3f); }, -1, -1, 0.0f),
      both("switch 6", [](auto& v) { v.setOn(5, true); }, -1, -1, 0.0f),
      both("semitones -1", [](auto& v) { v.setSemitones(-1, 2); }, -1, -1, 0.0f),
      {"gap 3", [](TampuraView& v) { v.setNoteLength(2, 1500); }, nullptr, 17, -1, 1500.0f},
      {"gap -1", [](TampuraView& v) { v.setNoteLength(-1, 900); }, nullptr, -1, -1, 0.0f},
      {"speed", [](TampuraView& v) { v.setSpeed(150); }, nullptr, 35, -1, 150.0f},
      {"speed variation", [](TampuraView& v) { v.setFuzz(0.5f); }, nullptr, 36, -1, 0.5f},
  };
  for (const ComponentKind* kind : {&kTampura, &kTampuraEffect})
    expectEachChangeInItsParameter<TampuraView>(*kind, 40, changes);
  for (const ComponentKind* kind : {&kShruti, &kShrutiEffect})
    expectEachChangeInItsParameter<ShrutiView>(*kind, 33, changes);
}

// Each view connects its own lists to the same engine, so both can set it. The engine has room for
// one listener, though, and the second CreateUI replaces the first editor.
TEST(ViewWiring, TwoViewsOfOneComponentBothSetItButOnlyTheLastIsTold) {
  const Opened unit = openUnit(kTampura);
  const ShownView<KelvaroAUView> first(kTampura, unit.instance);
  const ShownView<KelvaroAUView> second(kTampura, unit.instance);
  ASSERT_EQ(first.created, noErr);
  ASSERT_EQ(second.created, noErr);
  Kelvaro& engine = first.view().getPlugin()->engine;
  EXPECT_EQ(engine.editorListener(), second.view().getEditor());

  first.click(*first.editor().onOffGroup()->button(0));
  second.click(*second.editor().onOffGroup()->button(1));
  EXPECT_TRUE(engine.isOn(0));
  EXPECT_TRUE(engine.isOn(1));
  EXPECT_EQ(unit.stored(5), 1.0f);
  EXPECT_EQ(unit.stored(6), 1.0f);

  unit.setParameter(9, 1.0f);  // the host switches string 5 on
  EXPECT_EQ(second.editor().onOffGroup()->button(4)->getValue(), 1.0f);
  // The first panel keeps its old position, as nothing told it of the host's change.
  EXPECT_EQ(first.editor().onOffGroup()->button(4)->getValue(), 0.0f);
}

TEST(ViewWiring, AViewOpenedAfterAnotherClosedIsTheOneTold) {
  const Opened unit = openUnit(kTampura);
  // Held by pointer so that the view can be closed midway while the component stays open. The
  // engine belongs to the component, which keeps the reference below valid after the reset.
  auto first = std::make_unique<ShownView<KelvaroAUView>>(kTampura, unit.instance);
  ASSERT_EQ(first->created, noErr);
  Kelvaro& engine = first->view().getPlugin()->engine;
  first.reset();
  // On closing, the view found its component still registered and its own editor as the listener,
  // so it set the listener to null before freeing the editor.
  EXPECT_EQ(engine.editorListener(), nullptr);
  unit.setParameter(5, 1.0f);  // nobody to tell

  const ShownView<KelvaroAUView> second(kTampura, unit.instance);
  ASSERT_EQ(second.created, noErr);
  EXPECT_EQ(engine.editorListener(), second.view().getEditor());
  EXPECT_EQ(second.editor().onOffGroup()->button(0)->getValue(), 1.0f);  // loaded on open
  unit.setParameter(6, 1.0f);
  EXPECT_EQ(second.editor().onOffGroup()->button(1)->getValue(), 1.0f);
  // The host had switched string 2 on, so this click turns it off. It shows that the second view's
  // lists reach both the engine and parameter 5 + 1 = 6.
  second.click(*second.editor().onOffGroup()->button(1));
  EXPECT_FALSE(engine.isOn(1));
  EXPECT_EQ(unit.stored(6), 0.0f);
}
