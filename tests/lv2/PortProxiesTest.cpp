// SPDX-License-Identifier: ISC
// The LV2 user interface's stand-in for the engine: the editor's calls as port writes and sound
// files, the getters from the reported port values, and port reports as reflect operations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Kelvaro.h"
#include "params/LevelDecibels.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "lv2/ui/PortProxies.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"
#include "tests/support/TempDir.h"

namespace {

// Drives a PortProxies with no host and no running engine: what it sends out is caught by two
// callbacks, and what would come back is called in by hand. ProxyRig starts it with the port
// values of a freshly built engine and logs port writes, sound file requests and the calls its
// editor receives, the last as short texts. Setter tests go from the editor outward and expect no
// echo to it; report tests go from a port inward and expect no write. A sound file needs both
// directions, a request and then an answer, before its string is switched on.
class RecordingEditor : public TampuraEditorReflectChangeListener {
public:
  void faderChanged(int32_t i) override { calls.push_back("fader " + std::to_string(i)); }
  void generalLevelChanged() override { calls.push_back("general level"); }
  void onOffChanged(int32_t i) override { calls.push_back("on/off " + std::to_string(i)); }
  void reservedChanged() override { calls.push_back("reserved"); }
  void noteLengthChanged(int32_t i) override { calls.push_back("gap " + std::to_string(i)); }
  void pitchChanged(int32_t i) override { calls.push_back("pitch " + std::to_string(i)); }
  void generalPitchChanged() override { calls.push_back("general pitch"); }
  void speedChanged() override { calls.push_back("speed"); }
  void fuzzChanged() override { calls.push_back("fuzz"); }
  std::vector<std::string> calls;
};

// The engine type and the table must belong to the same instrument, because the table's row
// indices are used to ask this engine for its values.
template <class Engine>
class ProxyRig {
public:
  explicit ProxyRig(const ParameterTable& table) {
    const Engine engine(kPluginVersion);
    std::vector<float> initial;
    // The ports' values: levels in decibels.
    for (const ParameterTableRow& row : table.rows()) {
      // The engine answers levels as factors while the ports carry decibels, hence the conversion.
      // There must be one value per row, in row order: the array is handed on without a length.
      initial.push_back(decibelValueOfParameter(row, engine.getParameter(row.index)));
    }
    proxies = std::make_unique<PortProxies>(
        table, initial.data(), engine.getVersion(),
        [this](uint32_t port, float value) { writes.emplace_back(port, value); },
        [this](int32_t slot, const std::string& name) { files.emplace_back(slot, name); });
    // The proxies get the editor's address and the callbacks hold the rig's, so a rig has to stay
    // where it was built.
    proxies->setEditor(&editor);
  }
  std::unique_ptr<PortProxies> proxies;
  RecordingEditor editor;
  std::vector<std::pair<uint32_t, float>> writes;
  std::vector<std::pair<int32_t, std::string>> files;
};

struct SetterCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table capture nothing and each fixes its own
  // string index and value.
  void (*call)(PortProxies&);
  uint32_t port;
  float value;
  float (*get)(const PortProxies&);  // the getter answering the written value
  // NAN marks "same as value", since any ordinary number, 0 dB included, could be a real port
  // value. It never compares equal to itself, so it has to be tested with isnan.
  float portValue = NAN;              // what the port is written, when not the value itself
};

// String i has its switch at port 5 + i, its level at 10 + i, its gap at 15 + i, and its
// semitones, cents and tenths from 20 + 3i on: the tenths of string 4 are at 20 + 12 + 2 = 34. A
// parameter inserted into the table shifts these numbers and those in the tests below.
const SetterCase kTampuraSetters[] = {
    {"string level", [](PortProxies& p) { p.setFader(2, 0.25f); }, 12, 0.25f,
     [](const PortProxies& p) { return p.getFader(2); }, decibelsFromLevel(0.25f)},
    {"general level", [](PortProxies& p) { p.setGeneralLevel(0.75f); }, 1, 0.75f,
     [](const PortProxies& p) { return p.getGeneralLevel(); }, decibelsFromLevel(0.75f)},
    {"switch", [](PortProxies& p) { p.setOn(4, true); }, 9, 1.0f,
     [](const PortProxies& p) { return p.isOn(4) ? 1.0f : 0.0f; }},
    {"gap", [](PortProxies& p) { p.setNoteLength(1, 1500); }, 16, 1500.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getNoteLength(1)); }},
    {"speed", [](PortProxies& p) { p.setSpeed(150); }, 35, 150.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getSpeed()); }},
    {"speed variation", [](PortProxies& p) { p.setFuzz(0.5f); }, 36, 0.5f,
     [](const PortProxies& p) { return p.getFuzz(); }},
    {"semitones", [](PortProxies& p) { p.setSemitones(2, -5); }, 26, -5.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getSemitones(2)); }},
    {"cents", [](PortProxies& p) { p.setCents(0, 7); }, 21, 7.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getCents(0)); }},
    {"tenths", [](PortProxies& p) { p.setTenths(4, -3); }, 34, -3.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getTenths(4)); }},
    {"general semitones", [](PortProxies& p) { p.setGeneralSemitones(3); }, 2, 3.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getGeneralSemitones()); }},
    {"general cents", [](PortProxies& p) { p.setGeneralCents(-9); }, 3, -9.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getGeneralCents()); }},
    {"general tenths", [](PortProxies& p) { p.setGeneralTenths(1); }, 4, 1.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getGeneralTenths()); }},
    {"quality", [](PortProxies& p) { p.setQuality(1); }, 0, 1.0f,
     [](const PortProxies& p) { return static_cast<float>(p.getQuality()); }},
};

TEST(PortProxies, EachSetterWritesItsPortAndItsGetterAnswersTheValue) {
  for (const SetterCase& c : kTampuraSetters) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, so that the count of one write below belongs to this setter alone.
    ProxyRig<Kelvaro> rig(tampuraParameterTable());
    c.call(*rig.proxies);
    ASSERT_EQ(rig.writes.size(), 1u);
    EXPECT_EQ(rig.writes[0].first, c.port);
    EXPECT_EQ(rig.writes[0].second, std::isnan(c.portValue) ? c.value : c.portValue);
    // A level has gone to decibels and back by now, so the getter is compared with a tolerance,
    // while the write above must match exactly.
    EXPECT_FLOAT_EQ(c.get(*rig.proxies), c.value);
    EXPECT_TRUE(rig.editor.calls.empty());  // the editor changed it itself
  }
}

TEST(PortProxies, GettersAnswerTheEnginesInitialValuesUntilThePortsAreReported) {
  ProxyRig<Kelvaro> rig(tampuraParameterTable());
  EXPECT_EQ(rig.proxies->getGeneralLevel(), 1.0f);
  // The rig passed this level in as decibels; the getter has to turn it back into the engine's
  // factor.
  EXPECT_EQ(rig.proxies->getFader(0), 0.5f);
  EXPECT_EQ(rig.proxies->getNoteLength(4), 1000);
  EXPECT_EQ(rig.proxies->getQuality(), 2);
  EXPECT_STREQ(rig.proxies->getVersion(), "1.3.0");
}

TEST(PortProxies, ReportedPortsBecomeTheEditorsReflectOperations) {
  // Semitones and tenths of string 3 (ports 29 and 31) both end in the one operation "pitch 3", as
  // the editor reads a string's tuning as a whole. Port 38, which no setter above writes, counts
  // as general pitch too.
  const std::pair<uint32_t, const char*> cases[] = {
      {12, "fader 2"},  {1, "general level"}, {7, "on/off 2"},       {18, "gap 3"},
      {29, "pitch 3"},  {31, "pitch 3"},      {2, "general pitch"},  {38, "general pitch"},
      {35, "speed"},    {36, "fuzz"}};
  for (const auto& [port, call] : cases) {
    SCOPED_TRACE(call);
    ProxyRig<Kelvaro> rig(tampuraParameterTable());
    // The same 3.0 does for every port, even a switch: only the choice of operation is tested, and
    // portValue must give the number back unconverted.
    rig.proxies->portChanged(port, 3.0f);
    EXPECT_EQ(rig.editor.calls, std::vector<std::string>{call});
    EXPECT_EQ(rig.proxies->portValue(port), 3.0f);
    // A report must not be written back, or host and window would answer each other's changes.
    EXPECT_TRUE(rig.writes.empty());
  }
  ProxyRig<Kelvaro> rig(tampuraParameterTable());
  rig.proxies->portChanged(0, 1.0f);   // the quality: no reflect operation, as in the engine
  rig.proxies->portChanged(40, 1.0f);  // no such parameter
  EXPECT_TRUE(rig.editor.calls.empty());
}

TEST(PortProxies, GettersConvertReportedValuesAsTheEngineDoes) {
  ProxyRig<Kelvaro> rig(tampuraParameterTable());
  rig.proxies->portChanged(20, 2.95f);  // integer rule
  // With 2.95 giving 3 and 2.89 giving 2, the integer rule is neither rounding, which would make
  // both 3, nor truncation, which would make both 2.
  rig.proxies->portChanged(21, 2.89f);
  rig.proxies->portChanged(35, 99.99f);  // speed truncated
  rig.proxies->portChanged(15, -5.0f);   // a gap at or below 0 is 0
  EXPECT_EQ(rig.proxies->getSemitones(0), 3);
  EXPECT_EQ(rig.proxies->getCents(0), 2);
  EXPECT_EQ(rig.proxies->getSpeed(), 99);
  EXPECT_EQ(rig.proxies->getNoteLength(0), 0);
}

TEST(PortProxies, ASoundFileChoiceIsSentAndSwitchingOnWritesTheSwitch) {
  fixtures::TempDir dir;
  const std::string file = dir.file("sa.wav");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // chosen. Four bytes are enough, as nothing here decodes it.
  std::ofstream(file) << "RIFF";
  ProxyRig<Kelvaro> rig(tampuraParameterTable());
  // Sent at once; the string is switched on only when the plug-in answers that it took it.
  EXPECT_FALSE(rig.proxies->selectFile(3, file));
  EXPECT_EQ(rig.files, (std::vector<std::pair<int32_t, std::string>>{{3, file}}));
  EXPECT_TRUE(rig.writes.empty());
  rig.proxies->soundFileChanged(3, file);
  // String 3 has its switch at port 5 + 3 = 8. This write comes from the answer and not from the
  // editor, which is why the editor is told as well.
  EXPECT_EQ(rig.writes, (std::vector<std::pair<uint32_t, float>>{{8, 1.0f}}));
  EXPECT_EQ(rig.editor.calls, std::vector<std::string>{"on/off 3"});

  rig.files.clear();
  // A built-in name for all strings is accepted at once, with one request per string; slot 5 is
  // past the last of the five, 0 to 4.
  EXPECT_TRUE(rig.proxies->selectFileForAll("::Sa"));
  EXPECT_EQ(rig.files.size(), 5u);
  EXPECT_FALSE(rig.proxies->selectFile(5, file));
}

TEST(PortProxies, AFileThePlugInRefusesSwitchesNothingOn) {
  fixtures::TempDir dir;
  ProxyRig<Kelvaro> rig(tampuraParameterTable());
  EXPECT_FALSE(rig.proxies->selectFile(0, dir.file("missing.wav")));
  // The request goes out although the file does not exist: whether it can be used is for the
  // plug-in to answer.
  EXPECT_EQ(rig.files.size(), 1u);
  // The order of these two reports matters. The empty name ends the pending request, so the same
  // path arriving next no longer matches a choice that waits for its answer, and the switch stays
  // as it is.
  rig.proxies->soundFileChanged(0, "");  // the slot keeps what it had
  rig.proxies->soundFileChanged(0, dir.file("missing.wav"));  // a later report, not an answer
  EXPECT_TRUE(rig.writes.empty());
  EXPECT_TRUE(rig.editor.calls.empty());
}

TEST(PortProxies, TheShrutiBoxHasItsOwnPortsAndNoGaps) {
  ProxyRig<Miravel> rig(shrutiParameterTable());
  rig.proxies->setSemitones(1, 2);
  rig.proxies->setNoteLength(1, 1500);
  rig.proxies->setSpeed(150);
  // Three setters but one write: gap and speed have no port on this instrument and are dropped.
  // Semitones of string 1 go to port 18, where the tampura has port 23.
  EXPECT_EQ(rig.writes, (std::vector<std::pair<uint32_t, float>>{{18, 2.0f}}));
  // On the tampura port 30 would be the cents of string 3, so the operation has to come from the
  // table given, not from fixed numbers.
  rig.proxies->portChanged(30, 12.0f);
  EXPECT_EQ(rig.editor.calls, std::vector<std::string>{"general pitch"});
}

}  // namespace
