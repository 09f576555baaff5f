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
  ToolsFixture() { std::filesystem::create_directory_symlink(DRONES_LV2_BUNDLE, dir.file("Drones.lv2")); }

  std::string run(const std::string& command) const {
    const std::string line = "LV2_PATH='" + dir.path.string() + "' " + command + " 2>&1";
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
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    const size_t value = line.find_first_not_of(' ', at + label.size() + 1);
    values.push_back(value == std::string::npos ? "" : line.substr(value));
  }
  return values;
}

std::string sixDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

TEST_F(ToolsFixture, Lv2lsListsTheFourPlugins) {
  std::istringstream out(run("lv2ls"));
  std::set<std::string> listed;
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
    VstParameterHandler& handler = tampura ? static_cast<VstParameterHandler&>(kelvaro) : miravel;
    VstProgramManager& manager = tampura ? static_cast<VstProgramManager&>(kelvaro) : miravel;
    // A new instance is on program 0, and so are the ports' defaults.
    tampura ? kelvaro.applyProgram(0) : miravel.applyProgram(0);

    EXPECT_EQ(field(info, "Name")[0], kind.name);
    const std::vector<std::string> symbols = field(info, "Symbol");
    const std::vector<std::string> names = field(info, "Name");
    const std::vector<std::string> minimums = field(info, "Minimum");
    const std::vector<std::string> maximums = field(info, "Maximum");
    const std::vector<std::string> defaults = field(info, "Default");
    const size_t count = static_cast<size_t>(table.parameterCount());
    // Sa note, A4, and the tampura's tempo sync and pluck variation.
    const size_t own = tampura ? 4 : 2;
    ASSERT_EQ(symbols.size(), count + (kind.effect ? 6 : 4) + own);
    ASSERT_GE(defaults.size(), count);
    for (const ParameterTableRow& row : table.rows()) {
      const auto i = static_cast<size_t>(row.index);
      EXPECT_EQ(symbols[i], row.key);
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
         {"control", "notify", "out_left", "out_right", "sa_note", "a4_reference"}) {
      EXPECT_NE(std::find(symbols.begin(), symbols.end(), s), symbols.end()) << s;
    }

    std::set<std::string> presets;
    const size_t from = info.find("Presets:");
    ASSERT_NE(from, std::string::npos);
    std::istringstream lines(info.substr(from, info.find("Port 0:") - from));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      const size_t start = line.find_first_not_of(" \t");
      if (start != std::string::npos) presets.insert(line.substr(start));
    }
    std::set<std::string> programNames;
    for (int32_t n = 0; n < manager.getProgramCount(); ++n) {
      programNames.insert(manager.getProgram(n)->getName());
    }
    EXPECT_EQ(presets, programNames);
  }
}

}  // namespace
