// SPDX-License-Identifier: ISC
// The bundle as LV2's own tools see it (lv2ls, lv2info), compared with the engines' tables,
// initial values and factory programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lv2/DronePluginKinds.h"
#include "engine/Kelvaro.h"
#include "params/LevelDecibels.h"
#include "engine/Miravel.h"
#include "PluginVersion.h"
#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"
#include "tests/support/TempDir.h"

namespace {

// A folder holding only the bundle, as LV2_PATH wants.
class ToolsFixture : public testing::Test {
protected:
  // The body runs after the members are built, so dir already exists although it is declared last.
  ToolsFixture() { std::filesystem::create_directory_symlink(DRONES_LV2_BUNDLE, dir.file("Drones.lv2")); }

  // Runs the command through the shell and returns what it prints. The exit status is dropped, and
  // a failed popen gives an empty string, so callers notice a failure only by the text. In a
  // pipeline, LV2_PATH applies to the first command and 2>&1 to the last.
  std::string run(const std::string& command) const {
    const std::string line = "LV2_PATH='" + dir.path.string() + "' " + command + " 2>&1";
    // Closing with pclose also waits for the command to end; unique_ptr skips the deleter when
    // popen returned null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
  }

  fixtures::TempDir dir;
};

// The values of the lines "<label>: <value>" in lv2info's output, in order.
std::vector<std::string> field(const std::string& info, const std::string& label) {
  std::vector<std::string> values;
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(label + ":");
    // The label must be the first text on its line, so a label that only ends in the one sought
    // does not count.
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    // Skips the label, its colon and the padding. A label with nothing after it still adds an
    // empty string, which keeps later values at their positions.
    const size_t value = line.find_first_not_of(' ', at + label.size() + 1);
    values.push_back(value == std::string::npos ? "" : line.substr(value));
  }
  return values;
}

// The comparison with lv2info is made on text, so numbers are written with the same six decimals:
// -90.0 becomes "-90.000000".
std::string sixDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

TEST_F(ToolsFixture, Lv2lsListsTheFourPlugins) {
  std::istringstream out(run("lv2ls"));
  std::set<std::string> listed;
  // Error messages are caught as lines too, so a complaint from lv2ls makes the sets differ.
  for (std::string line; std::getline(out, line);) listed.insert(line);
  std::set<std::string> expected;
  for (const DronePluginKind& kind : dronePluginKinds()) expected.insert(kind.uri);
  EXPECT_EQ(listed, expected);
}

TEST_F(ToolsFixture, Lv2infoShowsEveryParameterAndPresetOfTheEngines) {
  for (const DronePluginKind& kind : dronePluginKinds()) {
    SCOPED_TRACE(kind.uri);
    const std::string info = run(std::string("lv2info ") + kind.uri);
    const bool tampura = kind.family == DroneFamily::Tampura;
    const ParameterTable& table = tampura ? tampuraParameterTable() : shrutiParameterTable();
    Kelvaro kelvaro(kPluginVersion);
    Miravel miravel(kPluginVersion);
    // The cast gives both branches of the conditional a common base type, and the result refers to
    // the engine itself, so the program applied below is the one read through it.
    VstParameterHandler& handler = tampura ? static_cast<VstParameterHandler&>(kelvaro) : miravel;
    VstProgramManager& manager = tampura ? static_cast<VstProgramManager&>(kelvaro) : miravel;
    // A new instance is on program 0, and so are the ports' defaults.
    tampura ? kelvaro.applyProgram(0) : miravel.applyProgram(0);

    EXPECT_EQ(field(info, "Name")[0], kind.name);
    // Values are matched to ports by position. That works for the parameters because their ports
    // come first, in table order; names has the plug-in's own name in front, so it is shifted by
    // one.
    const std::vector<std::string> symbols = field(info, "Symbol");
    const std::vector<std::string> names = field(info, "Name");
    const std::vector<std::string> minimums = field(info, "Minimum");
    const std::vector<std::string> maximums = field(info, "Maximum");
    const std::vector<std::string> defaults = field(info, "Default");
    const size_t count = static_cast<size_t>(table.parameterCount());
    // Sa note, A4, the tampura's tempo sync, the bypass switch and the instruments' MIDI channel,
    // the five strings' swaras and the intonation, the effects' Find Sa and the tampura's pluck
    // variation.
    const size_t own = (tampura ? 3 : 2) + (kind.effect ? 1 : 2) + 6 + (kind.effect ? 1 : 0) +
                       (tampura ? 1 : 0);
    // The 4 are control, notify and two audio outputs; an effect adds two inputs. A tampura
    // instrument has 3 + 2 + 6 + 0 + 1 = 12 of its own, so count + 16 in all; a shruti effect has
    // 2 + 1 + 6 + 1 + 0 = 10, so count + 16 as well. It is an assertion because the loop below
    // indexes by row.
    ASSERT_EQ(symbols.size(), count + (kind.effect ? 6 : 4) + own);
    // Not an equality, since ports after the parameters can have defaults as well.
    ASSERT_GE(defaults.size(), count);
    for (const ParameterTableRow& row : table.rows()) {
      const auto i = static_cast<size_t>(row.index);
      EXPECT_EQ(symbols[i], row.key);
      // Level ports are in decibels, from -90 to 6, while the engine and its table hold plain
      // levels. The limits are therefore fixed here and the engine's value is converted before
      // comparing.
      const bool level = isLevelRoute(row.route);
      EXPECT_EQ(minimums[i], sixDecimals(level ? -90.0 : row.minimum)) << row.key;
      EXPECT_EQ(maximums[i], sixDecimals(level ? 6.0 : row.maximum)) << row.key;
      const float value = handler.getParameter(row.index);
      EXPECT_EQ(defaults[i], sixDecimals(level ? decibelsFromLevel(value) : value)) << row.key;
    }
    // Every control says what it does: no two share a name (the first Name is the plug-in's).
    const std::set<std::string> distinct(names.begin() + 1, names.end());
    EXPECT_EQ(distinct.size(), names.size() - 1);
    for (const char* s :
         {"control", "notify", "out_left", "out_right", "sa_note", "a4_reference",
          "string_1_swara", "string_5_swara", "intonation"}) {
      EXPECT_NE(std::find(symbols.begin(), symbols.end(), s), symbols.end()) << s;
    }

    std::set<std::string> presets;
    const size_t from = info.find("Presets:");
    ASSERT_NE(from, std::string::npos);
    // The preset list ends where the first port begins, so the text is cut there to keep port
    // lines out of the set.
    std::istringstream lines(info.substr(from, info.find("Port 0:") - from));
    std::string line;
    // Drops the "Presets:" heading itself.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      const size_t start = line.find_first_not_of(" \t");
      if (start != std::string::npos) presets.insert(line.substr(start));
    }
    std::set<std::string> programNames;
    for (int32_t n = 0; n < manager.getProgramCount(); ++n) {
      programNames.insert(manager.getProgram(n)->getName());
    }
    // Compared as sets, so the order in which lv2info prints the presets does not matter.
    EXPECT_EQ(presets, programNames);
  }
}

// What a plug-in manager shows beyond the ports: the description in both languages, where to
// look and report, the licence, a version that reads as a release, and the stereo pairs.
TEST_F(ToolsFixture, EachPluginCarriesTheMetadataAManagerShows) {
  for (const DronePluginKind& kind : dronePluginKinds()) {
    SCOPED_TRACE(kind.uri);
    const std::string triples = run("sordi " + std::string(DRONES_LV2_BUNDLE) + "/" +
                                    kind.fileStem + ".ttl");
    const std::string subject = "<" + std::string(kind.uri) + "> ";
    // Looks for a whole statement written with full URIs on one line. The object is only a
    // beginning: "\"A " accepts any comment that starts with that word.
    const auto has = [&](const std::string& predicate, const std::string& object) {
      return triples.find(subject + "<" + predicate + "> " + object) != std::string::npos;
    };
    const std::string rdfs = "http://www.w3.org/2000/01/rdf-schema#";
    const std::string doap = "http://usefulinc.com/ns/doap#";
    const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
    const std::string pg = "http://lv2plug.in/ns/ext/port-groups#";
    EXPECT_NE(triples.find("\"@en ."), std::string::npos);
    EXPECT_NE(triples.find("\"@fr ."), std::string::npos);
    EXPECT_TRUE(has(rdfs + "comment", "\"A "));
    EXPECT_TRUE(has(rdfs + "comment", "\"Un bourdon"));
    EXPECT_TRUE(has(doap + "license", "<http://spdx.org/licenses/ISC>"));
    EXPECT_TRUE(has(doap + "homepage", "<urn:ovnr:drones:"));
    EXPECT_TRUE(has(doap + "bug-database", "<urn:ovnr:drones:"));
    // An odd minor version is a development build to LV2 hosts.
    const std::string minor = lv2 + "minorVersion> \"";
    const size_t at = triples.find(subject + "<" + minor);
    ASSERT_NE(at, std::string::npos);
    // The offset skips the subject, one "<" and the predicate with its opening quote, landing on
    // the first digit; stoi stops at the closing quote.
    const int lv2Minor = std::stoi(triples.substr(at + subject.size() + 1 + minor.size()));
    EXPECT_EQ(lv2Minor % 2, 0);
    // Version 0x010203 gives 1 * 100 + 2 * 2 = 104, with 3 as the micro version. Both factors are
    // even, so the sum is even for every version.
    EXPECT_EQ(lv2Minor, ((kPluginVersion >> 16) & 0xFF) * 100 + ((kPluginVersion >> 8) & 0xFF) * 2);
    EXPECT_TRUE(has(lv2 + "microVersion", "\"" + std::to_string(kPluginVersion & 0xFF) + "\""));
    EXPECT_TRUE(has(pg + "mainOutput", "<"));
    // Checks both ways: an effect must name a main input group and an instrument must not.
    EXPECT_EQ(has(pg + "mainInput", "<"), kind.effect);
  }
}

TEST_F(ToolsFixture, Lv2infoShowsStereoGroupsAndLogarithmicControls) {
  for (const DronePluginKind& kind : dronePluginKinds()) {
    SCOPED_TRACE(kind.uri);
    const std::string info = run(std::string("lv2info ") + kind.uri);
    // Port blocks by symbol: from "Symbol: x" to the next port.
    const auto block = [&](const std::string& symbol) {
      // The newline ends the symbol, so PR_S_GAP_1 cannot match a longer symbol that begins with
      // it. The spaces follow lv2info's column layout.
      const size_t at = info.find("Symbol:      " + symbol + "\n");
      // An unknown symbol gives an empty block. For the last port no further "Port " is found, and
      // the block runs to the end of the text.
      return at == std::string::npos ? std::string() : info.substr(at, info.find("Port ", at) - at);
    };
    for (const char* side : {"left", "right"}) {
      // Both branches spell out the vector type because a conditional cannot deduce one from bare
      // braces.
      for (const char* way : kind.effect ? std::vector<const char*>{"in_", "out_"}
                                         : std::vector<const char*>{"out_"}) {
        const std::string port = block(std::string(way) + side);
        EXPECT_NE(port.find(std::string("port-groups#") + side), std::string::npos) << port;
        EXPECT_NE(port.find(std::string("Group:       urn:ovnr:drones:group:") + kind.fileStem),
                  std::string::npos)
            << port;
      }
    }
    const bool tampura = kind.family == DroneFamily::Tampura;
    std::vector<std::string> logarithmic = {"a4_reference"};
    if (tampura) logarithmic.insert(logarithmic.end(), {"PR_S_GAP_1", "PR_S_GAP_5", "PR_G_SPEED"});
    for (const std::string& symbol : logarithmic) {
      EXPECT_NE(block(symbol).find("port-props#logarithmic"), std::string::npos) << symbol;
    }
    for (const std::string linear : {"sa_note", parameterTableOf(kind.family).row(0)->key}) {
      const std::string port = block(linear);
      // Needed before the next check: searching an empty block finds nothing either, so a missing
      // port would pass as linear.
      EXPECT_FALSE(port.empty()) << linear;
      EXPECT_EQ(port.find("logarithmic"), std::string::npos) << linear;
    }
  }
  // grep -c counts matching lines, so exactly one statement in the tampura instrument's file may
  // use the coefficient unit. The newline is part of grep's output.
  const std::string variation =
      run(std::string("sordi ") + DRONES_LV2_BUNDLE + "/kelvaro.ttl | grep -c units#coef");
  EXPECT_EQ(variation, "1\n");
}

}  // namespace
