// SPDX-License-Identifier: ISC
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "params/ShrutiParameterTable.h"
#include "params/TampuraParameterTable.h"

namespace {

// Position in this list is the index the table must report, so order matters as much as spelling.
// The 40 entries run from 0 to 39 in blocks: five general rows, then switches from 5, levels from
// 10, gaps from 15, fifteen pitch rows from 20, speed and its variation at 35 and 36, and the
// transposition from 37. Later tests use these numbers as literals, so an inserted key shifts them
// too.
const std::vector<std::string> kTampuraKeys = {
    "PR_QUALITY",   "PR_G_FADER",   "PR_G_SEMI",    "PR_G_CENTS",   "PR_G_TENTHS",
    "PR_S_1_ON",    "PR_S_2_ON",    "PR_S_3_ON",    "PR_S_4_ON",    "PR_S_5_ON",
    "PR_S_1_FADER", "PR_S_2_FADER", "PR_S_3_FADER", "PR_S_4_FADER", "PR_S_5_FADER",
    "PR_S_GAP_1",   "PR_S_GAP_2",   "PR_S_GAP_3",   "PR_S_GAP_4",   "PR_S_GAP_5",
    "PR_S_1_SEMI",  "PR_S_1_CENT",  "PR_S_1_TENTH", "PR_S_2_SEMI",  "PR_S_2_CENT",
    "PR_S_2_TENTH", "PR_S_3_SEMI",  "PR_S_3_CENT",  "PR_S_3_TENTH", "PR_S_4_SEMI",
    "PR_S_4_CENT",  "PR_S_4_TENTH", "PR_S_5_SEMI",  "PR_S_5_CENT",  "PR_S_5_TENTH",
    "PR_G_SPEED",   "PR_G_FUZZ_AMOUNT", "PR_GT_SEMI", "PR_GT_CENTS", "PR_GT_TENTHS",
};

// 33 entries, also in table order, but with no gap or speed rows: the pitch rows begin at 15
// instead of 20 and the transposition at 30 instead of 37.
const std::vector<std::string> kShrutiKeys = {
    "PR_MV_QUALITY",   "PR_MV_G_FADER",   "PR_MV_G_SEMI",    "PR_MV_G_CENTS",
    "PR_MV_G_TENTHS",  "PR_MV_S_1_ON",    "PR_MV_S_2_ON",    "PR_MV_S_3_ON",
    "PR_MV_S_4_ON",    "PR_MV_S_5_ON",    "PR_MV_S_1_FADER", "PR_MV_S_2_FADER",
    "PR_MV_S_3_FADER", "PR_MV_S_4_FADER", "PR_MV_S_5_FADER", "PR_MV_S_1_SEMI",
    "PR_MV_S_1_CENT",  "PR_MV_S_1_TENTH", "PR_MV_S_2_SEMI",  "PR_MV_S_2_CENT",
    "PR_MV_S_2_TENTH", "PR_MV_S_3_SEMI",  "PR_MV_S_3_CENT",  "PR_MV_S_3_TENTH",
    "PR_MV_S_4_SEMI",  "PR_MV_S_4_CENT",  "PR_MV_S_4_TENTH", "PR_MV_S_5_SEMI",
    "PR_MV_S_5_CENT",  "PR_MV_S_5_TENTH", "PR_MV_GT_SEMI",   "PR_MV_GT_CENTS",
    "PR_MV_GT_TENTHS",
};

// Slots count from 0 while the names count from 1, so STRING_FILE_1 is slot 0 and STRING_FILE_5 is
// slot 4.
const std::vector<std::string> kTampuraFileKeys = {
    "STRING_FILE_1", "STRING_FILE_2", "STRING_FILE_3", "STRING_FILE_4", "STRING_FILE_5"};
// These end in the tampura's names, so a lookup that compared only endings would mix up the two
// engines.
const std::vector<std::string> kShrutiFileKeys = {
    "MV_STRING_FILE_1", "MV_STRING_FILE_2", "MV_STRING_FILE_3", "MV_STRING_FILE_4",
    "MV_STRING_FILE_5"};

// Pairs one engine's table with the keys it must know and the keys it must reject. The members are
// references, so the table and the lists have to outlive the struct.
struct EngineTable {
  const char* engine;
  const ParameterTable& table;
  const std::vector<std::string>& keys;
  const std::vector<std::string>& fileKeys;
  const std::vector<std::string>& otherEngineKeys;
  const std::vector<std::string>& otherEngineFileKeys;
};

// The two entries mirror each other: one engine's own keys are the other's foreign keys, so a loop
// over this list checks both directions.
std::vector<EngineTable> engineTables() {
  return {
      {"tampura", tampuraParameterTable(), kTampuraKeys, kTampuraFileKeys, kShrutiKeys,
       kShrutiFileKeys},
      {"shruti", shrutiParameterTable(), kShrutiKeys, kShrutiFileKeys, kTampuraKeys,
       kTampuraFileKeys},
  };
}

TEST(ParameterTable, EveryKeyMapsToItsIndexAndBack) {
  for (const EngineTable& engine : engineTables()) {
    SCOPED_TRACE(engine.engine);
    // Has to hold before the loop, which runs to the table's count but indexes the expected list;
    // a longer table would read past the list's end. ASSERT leaves the whole test, so a mismatch
    // in the first engine also keeps the second from being checked.
    ASSERT_EQ(engine.table.parameterCount(), static_cast<int32_t>(engine.keys.size()));
    for (int32_t index = 0; index < engine.table.parameterCount(); ++index) {
      const std::string& key = engine.keys[static_cast<size_t>(index)];
      // One side is a std::string, so this compares characters and not addresses.
      EXPECT_EQ(engine.table.parameterKey(index), key);
      EXPECT_EQ(engine.table.parameterIndex(key), index) << key;
      ASSERT_NE(engine.table.row(index), nullptr);
      EXPECT_EQ(engine.table.row(index)->index, index);
    }
    ASSERT_EQ(engine.table.stringFileCount(), 5);
    for (int32_t slot = 0; slot < 5; ++slot) {
      const std::string& key = engine.fileKeys[static_cast<size_t>(slot)];
      EXPECT_EQ(engine.table.stringFileKey(slot), key);
      EXPECT_EQ(engine.table.stringFileIndex(key), slot);
    }
  }
}

// Parameter and sound-file keys each go through both lookups, so a key must be refused by the
// other engine's table whichever lookup receives it.
TEST(ParameterTable, KeysOfTheOtherEngineAreUnknown) {
  for (const EngineTable& engine : engineTables()) {
    SCOPED_TRACE(engine.engine);
    for (const std::string& key : engine.otherEngineKeys) {
      EXPECT_EQ(engine.table.parameterIndex(key), -1) << key;
      EXPECT_EQ(engine.table.stringFileIndex(key), -1) << key;
    }
    for (const std::string& key : engine.otherEngineFileKeys) {
      EXPECT_EQ(engine.table.stringFileIndex(key), -1) << key;
      EXPECT_EQ(engine.table.parameterIndex(key), -1) << key;
    }
  }
}

TEST(ParameterTable, KeysMatchOnlyExactlyAndWhole) {
  const ParameterTable& tampura = tampuraParameterTable();
  const ParameterTable& shruti = shrutiParameterTable();
  EXPECT_EQ(tampura.parameterIndex("PR_GT_TENTHS"), 39);
  EXPECT_EQ(shruti.parameterIndex("PR_MV_GT_SEMI"), 30);
  // Near misses of one valid key: wrong case, one character short, one too many, and a space at
  // either end. UNKNOWN is also the text parameterKey returns outside the table, and it must not
  // lead back to a row.
  for (const char* key : {"pr_gt_tenths", "PR_GT_TENTH", "PR_GT_TENTHS ", " PR_GT_TENTHS",
                          "PR_GT_TENTHSX", "", "UNKNOWN", "FLOAT_COUNT", "STRING_COUNT"}) {
    EXPECT_EQ(tampura.parameterIndex(key), -1) << '"' << key << '"';
  }
  // The explicit length of 11 takes in the NUL after the ten letters of PR_QUALITY. A comparison
  // that stopped at the NUL, as C string functions do, would wrongly report index 0.
  EXPECT_EQ(tampura.parameterIndex(std::string_view("PR_QUALITY\0", 11)), -1);
  // The valid digits are 1 to 5, so 0 and 6 lie just outside. STRING_FILE_10 begins with the valid
  // STRING_FILE_1 and would match if only the beginning were compared.
  for (const char* key : {"string_file_1", "STRING_FILE_", "STRING_FILE_0", "STRING_FILE_6",
                          "STRING_FILE_10", ""}) {
    EXPECT_EQ(tampura.stringFileIndex(key), -1) << '"' << key << '"';
  }
}

TEST(ParameterTable, OutsideTheTableThereIsNothing) {
  for (const EngineTable& engine : engineTables()) {
    SCOPED_TRACE(engine.engine);
    const int32_t count = engine.table.parameterCount();
    // The count itself is the first index past the end, and the two extremes catch index
    // arithmetic that would overflow.
    for (int32_t index : {-1, count, count + 1, INT32_MIN, INT32_MAX}) {
      EXPECT_STREQ(engine.table.parameterKey(index), "UNKNOWN");
      EXPECT_EQ(engine.table.row(index), nullptr);
      ParameterInfoRecord record;
      // A marker to show that a refused call leaves the caller's record alone, at least in its
      // name.
      record.name = "untouched";
      EXPECT_FALSE(engine.table.getParameterInfo(index, record));
      EXPECT_STREQ(record.name, "untouched");
    }
    for (int32_t slot : {-1, 5, 6, INT32_MIN, INT32_MAX}) {
      EXPECT_STREQ(engine.table.stringFileKey(slot), "UNKNOWN");
    }
  }
}

struct InfoCase {
  const ParameterTable& table;
  int32_t index;
  uint32_t kind;
  // Both limits are compared for integer and switch rows; for continuous rows they are listed but
  // not checked.
  int32_t minimum;
  int32_t maximum;
  const char* name;
  const char* unitLabel;
  float defaultValue;
};

TEST(ParameterTable, DescriptionRecords) {
  // The kind is compared as a whole, so an integer row must carry both of these flags and no
  // other.
  constexpr uint32_t kInteger = ParameterInfoRecord::kHasIntegerRange |
                                ParameterInfoRecord::kIntegerValued;
  constexpr uint32_t kSwitch = ParameterInfoRecord::kSwitch;
  constexpr uint32_t kContinuous = 0;
  const ParameterTable& t = tampuraParameterTable();
  const ParameterTable& s = shrutiParameterTable();
  const InfoCase cases[] = {
      {t, 0, kInteger, 0, 2, "Quality", "", 2.0f},
      {t, 1, kContinuous, 0, 1, "General Level", "db", 0.0f},
      {t, 2, kInteger, -24, 24, "Main Semitones", "semitones", 0.0f},
      {t, 4, kInteger, -50, 50, "Main Tenths", "tenths", 0.0f},
      {t, 7, kSwitch, 0, 1, "String 3 switch", "", 0.0f},
      {t, 10, kContinuous, 0, 1, "String 1 Level", "db", 0.5f},
      {t, 15, kInteger, 400, 12000, "First Gap", "Milliseconds", 1000.0f},
      {t, 18, kInteger, 400, 12000, "Fourth Gap", "Milliseconds", 1000.0f},
      {t, 24, kInteger, -50, 50, "String 2 Cents", "cents", 0.0f},
      {t, 34, kInteger, -50, 50, "String 5 Tenths", "tenths", 0.0f},
      {t, 35, kInteger, 25, 300, "Speed", "%", 100.0f},
      {t, 36, kContinuous, 0, 1, "Speed variation", "", 0.0f},
      {t, 37, kInteger, -24, 24, "Global Semitones", "semitones", 0.0f},
      {t, 39, kInteger, -50, 50, "Global Tenths", "tenths", 0.0f},
      {s, 0, kInteger, 0, 2, "Quality", "", 2.0f},
      {s, 2, kInteger, -24, 24, "Global Semitones", "semitones", 0.0f},
      {s, 9, kSwitch, 0, 1, "String 5 switch", "", 0.0f},
      {s, 14, kContinuous, 0, 1, "String 5 Level", "db", 0.5f},
      {s, 17, kInteger, -50, 50, "String 1 Tenths", "tenths", 0.0f},
      {s, 27, kInteger, -24, 24, "String 5 Semitones", "semitones", 0.0f},
      {s, 30, kInteger, -24, 24, "Global Semitones", "semitones", 0.0f},
      {s, 31, kInteger, -50, 50, "Global Cents", "cents", 0.0f},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterInfoRecord record;
    // The fields below mean something only after a successful call, so a failure stops here.
    ASSERT_TRUE(c.table.getParameterInfo(c.index, record));
    EXPECT_EQ(record.kind, c.kind);
    // A continuous row has kind 0, which passes neither test, so its limits are skipped.
    if ((c.kind & ParameterInfoRecord::kHasIntegerRange) != 0 || c.kind == kSwitch) {
      EXPECT_EQ(record.minimum, c.minimum);
      EXPECT_EQ(record.maximum, c.maximum);
    }
    EXPECT_STREQ(record.name, c.name);
    EXPECT_STREQ(record.unitLabel, c.unitLabel);
    EXPECT_EQ(record.index, c.index);
    // Exact comparison works because the defaults listed, such as 0.5 and 1000, have exact float
    // representations.
    EXPECT_EQ(record.defaultValue, c.defaultValue);
  }
}

// Checks the three routing fields of one row. A missing row ends only this helper, not the calling
// test, which goes on to its next row. The index is added to each message because failures from
// many calls report the same source line.
void expectRoute(const ParameterTable& table, int32_t index, ParameterRoute route, int32_t voice,
                 ValueConversion conversion) {
  const ParameterTableRow* row = table.row(index);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->route, route) << index;
  EXPECT_EQ(row->voice, voice) << index;
  EXPECT_EQ(row->conversion, conversion) << index;
}

// Where each block of rows starts in one engine's table.
struct RoutingLayout {
  const char* engine;
  const ParameterTable& table;
  // Start of fifteen rows, three for each string in the order semitones, cents, tenths.
  int32_t firstPitch;
  int32_t firstGap;  // -1: no gaps
  // Start of the last three rows of the table, again semitones, cents, tenths.
  int32_t firstTransposition;
};

// Every per-string row routes to the string that its place in the table names, and each block
// of rows to its operation and conversion.
TEST(ParameterTable, RowsRouteByTheirPlaceInTheTable) {
  using R = ParameterRoute;
  using C = ValueConversion;
  const RoutingLayout layouts[] = {
      {"tampura", tampuraParameterTable(), 20, 15, 37},
      {"shruti", shrutiParameterTable(), 15, -1, 30},
  };
  for (const RoutingLayout& layout : layouts) {
    SCOPED_TRACE(layout.engine);
    const ParameterTable& table = layout.table;
    expectRoute(table, 0, R::Quality, -1, C::IntegerRule);
    expectRoute(table, 1, R::GeneralLevel, -1, C::Unchanged);
    expectRoute(table, 2, R::GeneralSemitones, -1, C::IntegerRule);
    expectRoute(table, 3, R::GeneralCents, -1, C::IntegerRule);
    expectRoute(table, 4, R::GeneralTenths, -1, C::IntegerRule);
    for (int32_t s = 0; s < 5; ++s) {
      // Switches and levels start at 5 and 10 in both tables, so these offsets are not part of the
      // layout.
      expectRoute(table, 5 + s, R::Switch, s, C::Switch);
      expectRoute(table, 10 + s, R::Level, s, C::Unchanged);
      if (layout.firstGap >= 0) expectRoute(table, layout.firstGap + s, R::Gap, s, C::Gap);
      // Three rows per string: for the tampura's third string s is 2, so its rows are 20 + 6 = 26,
      // 27 and 28. For the shruti's fifth they are 15 + 12 = 27, 28 and 29.
      expectRoute(table, layout.firstPitch + 3 * s, R::Semitones, s, C::IntegerRule);
      expectRoute(table, layout.firstPitch + 3 * s + 1, R::Cents, s, C::IntegerRule);
      expectRoute(table, layout.firstPitch + 3 * s + 2, R::Tenths, s, C::IntegerRule);
    }
    const int32_t t = layout.firstTransposition;
    expectRoute(table, t, R::TranspositionSemitones, -1, C::IntegerRule);
    expectRoute(table, t + 1, R::TranspositionCents, -1, C::IntegerRule);
    expectRoute(table, t + 2, R::TranspositionTenths, -1, C::IntegerRule);
    // Nothing may follow the transposition: 37 + 3 gives the tampura's 40 rows and 30 + 3 the
    // shruti's 33.
    EXPECT_EQ(table.parameterCount(), t + 3);
  }
  // The shruti table has no such rows, so they are checked outside the loop.
  expectRoute(tampuraParameterTable(), 35, R::Speed, -1, C::Truncate);
  expectRoute(tampuraParameterTable(), 36, R::SpeedVariation, -1, C::Unchanged);
}

// Front ends find a parameter by what it does: each row is the only one of its route and voice.
TEST(ParameterTable, EveryRowIsFoundByItsRouteAndVoice) {
  using R = ParameterRoute;
  for (const EngineTable& engine : engineTables()) {
    SCOPED_TRACE(engine.engine);
    // If two rows shared a route and voice, the lookup could return only one of their indices, and
    // the other row would fail here.
    for (const ParameterTableRow& row : engine.table.rows())
      EXPECT_EQ(engine.table.parameterIndex(row.route, row.voice), row.index) << row.key;
    // Voices that do not fit their route: strings run from 0 to 4, so 5 is one too far; Level
    // needs a string, while Quality belongs to none and is stored with -1.
    for (const auto& [route, voice] : {std::pair{R::Switch, 5}, std::pair{R::Level, -1},
                                       std::pair{R::Quality, 0}, std::pair{R::Cents, -2}})
      EXPECT_EQ(engine.table.parameterIndex(route, voice), -1);
  }
  // Routes that exist for the tampura but have no row here must give -1 and not some other row.
  EXPECT_EQ(shrutiParameterTable().parameterIndex(R::Gap, 0), -1);
  EXPECT_EQ(shrutiParameterTable().parameterIndex(R::Speed), -1);
}

}  // namespace
