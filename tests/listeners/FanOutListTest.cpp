// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "listeners/FaderListenerList.h"
#include "listeners/NoteLengthListenerList.h"
#include "listeners/NotePitchListenerList.h"
#include "listeners/OnOffListenerList.h"
#include "listeners/OptionChangeListenerList.h"
#include "tests/listeners/RecordingReceiver.h"

namespace {

using Log = std::vector<std::string>;

// The five lists of one view, and the listener sides through which the editor reaches them.
struct Lists {
  OnOffListenerList onOffList;
  FaderListenerList faderList;
  NoteLengthListenerList noteLengthList;
  NotePitchListenerList notePitchList;
  OptionChangeListenerList optionList;

  // Calls through these references go to the lists above by virtual dispatch. They are bound once:
  // a copy of Lists would still refer to the lists of the original, so pass it by reference.
  OnOffListener& onOff = onOffList;
  FaderListener& fader = faderList;
  NoteLengthListener& noteLength = noteLengthList;
  NotePitchListener& notePitch = notePitchList;
  OptionChangeListener& option = optionList;

  // One receiver implements all five listener types, so the same object can go into every list.
  void add(RecordingReceiver& receiver) {
    onOffList.add(receiver);
    faderList.add(receiver);
    noteLengthList.add(receiver);
    notePitchList.add(receiver);
    optionList.add(receiver);
  }
  void remove(RecordingReceiver& receiver) {
    onOffList.remove(receiver);
    faderList.remove(receiver);
    noteLengthList.remove(receiver);
    notePitchList.remove(receiver);
    optionList.remove(receiver);
  }
  // Sets who answers the getters. This does not add the receiver to the lists, and null takes the
  // source away.
  void setSource(RecordingReceiver* receiver) {
    onOffList.setSource(receiver);
    faderList.setSource(receiver);
    noteLengthList.setSource(receiver);
    notePitchList.setSource(receiver);
    optionList.setSource(receiver);
  }
};

class ListsFixture : public ::testing::Test {
protected:
  // Declared before the receivers, which are handed it when they are made and write to it, so it
  // also outlives them.
  Log log;
  // The number is a tag from which a receiver forms its answers: those of the engine start at 200,
  // those of third at 300.
  RecordingReceiver view{"view", 1, log};
  RecordingReceiver engine{"engine", 2, log};
  RecordingReceiver third{"third", 3, log};
  Lists lists;
};

// ---- Setters: every receiver, the last one added first ------------------------------------

struct SetterCase {
  const char* call;  // the operation as the receivers log it
  std::function<void(Lists&)> invoke;
};

// Lets GoogleTest print a failing case as its call; without it the parameter would show as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const SetterCase& c) { return out << c.call; }

// "setOn(2,true)" becomes the test name "setOn_2_true".
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // Test names may hold only letters, digits and underscores, and must differ within a suite. Each
  // run of other characters becomes one underscore, and none is left at either end:
  // "setSemitones(3,-7)" gives "setSemitones_3_7" and "getSpeed()" gives "getSpeed". Signs are
  // lost, so two cases that differ only in a sign would clash.
  std::string name;
  for (const char* c = info.param.call; *c != '\0'; ++c) {
    // The cast is needed because isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// Each text must match what the receivers log, character for character. The fractions are ones a
// float holds exactly, so they print without rounding noise.
const SetterCase kSetters[] = {
    {"setOn(2,true)", [](Lists& l) { l.onOff.setOn(2, true); }},
    {"setOn(0,false)", [](Lists& l) { l.onOff.setOn(0, false); }},
    {"setFader(1,0.25)", [](Lists& l) { l.fader.setFader(1, 0.25f); }},
    {"setGeneralLevel(1.5)", [](Lists& l) { l.fader.setGeneralLevel(1.5f); }},
    {"setNoteLength(4,1250)", [](Lists& l) { l.noteLength.setNoteLength(4, 1250); }},
    {"setSpeed(80)", [](Lists& l) { l.noteLength.setSpeed(80); }},
    {"setFuzz(0.75)", [](Lists& l) { l.noteLength.setFuzz(0.75f); }},
    {"setSemitones(3,-7)", [](Lists& l) { l.notePitch.setSemitones(3, -7); }},
    {"setCents(0,-37)", [](Lists& l) { l.notePitch.setCents(0, -37); }},
    {"setTenths(4,9)", [](Lists& l) { l.notePitch.setTenths(4, 9); }},
    {"setGeneralSemitones(-12)", [](Lists& l) { l.notePitch.setGeneralSemitones(-12); }},
    {"setGeneralCents(50)", [](Lists& l) { l.notePitch.setGeneralCents(50); }},
    {"setGeneralTenths(-5)", [](Lists& l) { l.notePitch.setGeneralTenths(-5); }},
    {"setQuality(1)", [](Lists& l) { l.option.setQuality(1); }},
    {"setReservedOptionA(7)", [](Lists& l) { l.option.setReservedOptionA(7); }},
    {"setReservedOptionB(-8)", [](Lists& l) { l.option.setReservedOptionB(-8); }},
};

// Each case gets a fresh fixture, so its log and lists start empty.
class FanOutSetter : public ListsFixture, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(FanOutSetter, ReachesEveryReceiverLastAddedFirst) {
  lists.add(view);
  lists.add(engine);
  lists.add(third);
  // Being the source as well changes nothing for a setter: the engine is still called once, in its
  // place by order of adding.
  lists.setSource(&engine);

  GetParam().invoke(lists);

  const std::string call = GetParam().call;
  EXPECT_EQ(log, (Log{"third:" + call, "engine:" + call, "view:" + call}));
}

TEST_P(FanOutSetter, DoesNothingWithoutReceivers) {
  lists.setSource(&engine);  // the source alone is not a receiver
  GetParam().invoke(lists);

  // A list that has been emptied must behave like one that was never filled.
  lists.add(view);
  lists.remove(view);
  GetParam().invoke(lists);

  EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(AllLists, FanOutSetter, ::testing::ValuesIn(kSetters),
                         caseName<SetterCase>);

TEST_F(ListsFixture, AnEditorChangeReachesTheEngineBeforeTheView) {
  // The wiring of a host view: the view adds itself when it is made, the engine is added and
  // made the source when the editor is built.
  lists.add(view);
  // Added after the view and so called before it: when the view hears of a change, the engine has
  // already been told.
  lists.add(engine);
  lists.setSource(&engine);

  lists.onOff.setOn(2, true);
  lists.fader.setFader(1, 0.5f);

  // Each setter finishes its round of receivers before the next one starts, so the log alternates.
  EXPECT_EQ(log, (Log{"engine:setOn(2,true)", "view:setOn(2,true)", "engine:setFader(1,0.5)",
                      "view:setFader(1,0.5)"}));
}

// ---- Adding and removing receivers ---------------------------------------------------------

TEST_F(ListsFixture, AReceiverAddedTwiceIsCalledTwiceUntilRemovedTwice) {
  lists.onOffList.add(view);
  // The list does not look for duplicates, so every add needs its own remove.
  lists.onOffList.add(view);

  lists.onOff.setOn(1, true);
  EXPECT_EQ(log, (Log{"view:setOn(1,true)", "view:setOn(1,true)"}));

  log.clear();
  lists.onOffList.remove(view);
  lists.onOff.setOn(1, true);
  EXPECT_EQ(log, (Log{"view:setOn(1,true)"}));

  log.clear();
  lists.onOffList.remove(view);
  lists.onOff.setOn(1, true);
  EXPECT_TRUE(log.empty());
}

TEST_F(ListsFixture, RemoveUnlinksTheEarliestNodeOfThatReceiverOnly) {
  lists.faderList.add(view);
  lists.faderList.add(engine);
  lists.faderList.add(view);
  lists.faderList.remove(view);  // now engine, view

  // Calls run against the order of adding, so view comes first. Had the newer view been removed
  // instead, engine would be called first.
  lists.fader.setGeneralLevel(0.5f);
  EXPECT_EQ(log, (Log{"view:setGeneralLevel(0.5)", "engine:setGeneralLevel(0.5)"}));

  log.clear();
  // Removing a receiver that is not there changes nothing.
  lists.faderList.remove(third);  // not in the list
  lists.fader.setGeneralLevel(0.5f);
  EXPECT_EQ(log, (Log{"view:setGeneralLevel(0.5)", "engine:setGeneralLevel(0.5)"}));
}

TEST_F(ListsFixture, RemovingTheOnlyOrTheLastReceiverKeepsTheOthersInOrder) {
  lists.notePitchList.add(view);
  lists.notePitchList.add(engine);
  lists.notePitchList.add(third);

  // third is called first and view last, so the two removals take one receiver from each end of
  // the order and engine must survive both.
  lists.notePitchList.remove(third);
  lists.notePitch.setCents(0, 5);
  lists.notePitchList.remove(view);
  lists.notePitch.setCents(0, 6);

  EXPECT_EQ(log, (Log{"engine:setCents(0,5)", "view:setCents(0,5)", "engine:setCents(0,6)"}));
}

// A receiver that takes itself out of the list, and puts another one in, while it is called.
class SelfRemovingReceiver : public RecordingReceiver {
public:
  // Keeps references only, so the list and the newcomer must outlive this receiver.
  SelfRemovingReceiver(Log& calls, OnOffListenerList& onOffList, OnOffListener& newcomer)
      : RecordingReceiver("leaving", 9, calls), list(onOffList), joining(newcomer) {}
  // Changes the list in the middle of its own round of calls. The list therefore must not rely on
  // this receiver's node once the call has returned.
  void setOn(int32_t i, bool on) override {
    RecordingReceiver::setOn(i, on);
    list.remove(*this);
    list.add(joining);
  }

private:
  OnOffListenerList& list;
  OnOffListener& joining;
};

TEST_F(ListsFixture, AReceiverMayLeaveTheListWhileItIsCalled) {
  // This local is destroyed before the fixture's lists, which is fine here because its first call
  // takes it out of the list.
  SelfRemovingReceiver leaving(log, lists.onOffList, third);
  lists.onOffList.add(view);
  lists.onOffList.add(leaving);
  lists.onOffList.add(engine);

  // engine is called, then leaving, which removes itself and adds third. New receivers go to the
  // front, which this round has already passed, so it continues with view and third hears nothing
  // yet.
  lists.onOff.setOn(3, false);
  EXPECT_EQ(log, (Log{"engine:setOn(3,false)", "leaving:setOn(3,false)", "view:setOn(3,false)"}));

  log.clear();
  lists.onOff.setOn(3, true);
  // third was added last and now comes first, while leaving is gone.
  EXPECT_EQ(log, (Log{"third:setOn(3,true)", "engine:setOn(3,true)", "view:setOn(3,true)"}));
}

// ---- Getters: answered by the source alone -------------------------------------------------

struct GetterCase {
  const char* call;  // the operation as the source logs it
  // bool, integer and float answers all convert to double without loss, so one exact comparison
  // serves every getter.
  std::function<double(const Lists&)> invoke;
  double engineAnswer;  // what the engine (tag 2) answers, see RecordingReceiver
};

std::ostream& operator<<(std::ostream& out, const GetterCase& c) { return out << c.call; }

// An answer is 100 times the tag plus the index, with 0.5 more for getFader and 0.25 more for the
// general level and the fuzz: getFader(3) gives 200 + 3 + 0.5 = 203.5. The fractions would expose
// an answer cut to an integer.
const GetterCase kGetters[] = {
    {"isOn(2)", [](const Lists& l) -> double { return l.onOff.isOn(2); }, 1.0},
    {"getFader(3)", [](const Lists& l) -> double { return l.fader.getFader(3); }, 203.5},
    {"getGeneralLevel()", [](const Lists& l) -> double { return l.fader.getGeneralLevel(); },
     200.25},
    {"getNoteLength(4)", [](const Lists& l) -> double { return l.noteLength.getNoteLength(4); },
     204},
    {"getSpeed()", [](const Lists& l) -> double { return l.noteLength.getSpeed(); }, 200},
    {"getFuzz()", [](const Lists& l) -> double { return l.noteLength.getFuzz(); }, 200.25},
    {"getSemitones(1)", [](const Lists& l) -> double { return l.notePitch.getSemitones(1); }, 201},
    {"getCents(0)", [](const Lists& l) -> double { return l.notePitch.getCents(0); }, 200},
    {"getTenths(3)", [](const Lists& l) -> double { return l.notePitch.getTenths(3); }, 203},
    {"getGeneralSemitones()",
     [](const Lists& l) -> double { return l.notePitch.getGeneralSemitones(); }, 200},
    {"getGeneralCents()", [](const Lists& l) -> double { return l.notePitch.getGeneralCents(); },
     200},
    {"getGeneralTenths()", [](const Lists& l) -> double { return l.notePitch.getGeneralTenths(); },
     200},
    {"getQuality()", [](const Lists& l) -> double { return l.option.getQuality(); }, 200},
};

class SourceGetter : public ListsFixture, public ::testing::WithParamInterface<GetterCase> {};

TEST_P(SourceGetter, IsAnsweredByTheSourceAndNoReceiver) {
  lists.add(view);
  lists.add(engine);
  lists.add(third);
  lists.setSource(&engine);

  EXPECT_EQ(GetParam().invoke(lists), GetParam().engineAnswer);
  // Several getters answer 200, so the log is what proves that the right one was asked, and asked
  // once.
  EXPECT_EQ(log, (Log{"engine:" + std::string(GetParam().call)}));
}

// Receivers are present but must not step in for the missing source; isOn gives false, which
// compares as 0.
TEST_P(SourceGetter, AnswersZeroWithoutASource) {
  lists.add(view);
  lists.add(engine);

  EXPECT_EQ(GetParam().invoke(lists), 0.0);
  EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(AllLists, SourceGetter, ::testing::ValuesIn(kGetters),
                         caseName<GetterCase>);

TEST_F(ListsFixture, TheSourceNeedNotBeAReceiverAndCanBeReplaced) {
  lists.faderList.add(view);
  EXPECT_EQ(lists.faderList.getSource(), nullptr);

  // third is in no list here, yet it answers: 3 * 100 + 0 + 0.5.
  lists.faderList.setSource(&third);
  EXPECT_EQ(lists.fader.getFader(0), 300.5f);
  lists.faderList.setSource(&engine);
  EXPECT_EQ(lists.fader.getFader(0), 200.5f);
  lists.faderList.setSource(nullptr);
  EXPECT_EQ(lists.fader.getFader(0), 0.0f);

  // view, the only receiver, was never asked, and the call without a source left no entry.
  EXPECT_EQ(log, (Log{"third:getFader(0)", "engine:getFader(0)"}));
}

TEST_F(ListsFixture, BuildTextsComeFromTheSourceOrTheDefaults) {
  lists.optionList.add(view);
  EXPECT_STREQ(lists.option.getVersion(), "Version ?");
  // The qualified name bypasses virtual dispatch and runs the listener's own default, so the test
  // need not know the date text.
  EXPECT_STREQ(lists.option.getBuildDate(), lists.optionList.OptionChangeListener::getBuildDate());
  EXPECT_TRUE(log.empty());

  lists.optionList.setSource(&engine);
  EXPECT_STREQ(lists.option.getVersion(), "test version");
  EXPECT_STREQ(lists.option.getBuildDate(), "test date");
  EXPECT_EQ(log, (Log{"engine:getVersion()", "engine:getBuildDate()"}));
}

}  // namespace
