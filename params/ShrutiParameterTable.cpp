// SPDX-License-Identifier: ISC
#include "params/ShrutiParameterTable.h"

#include <array>

namespace {

using R = ParameterRoute;

// Lists the shruti engine's parameters as constant rows and hands them out, with the sound-file
// keys, as one table. The first argument of each row equals its position, so a row put in the
// middle means renumbering all rows after it. For the string index s, 0 to 4, the switch is row 5
// + s, the level 10 + s and the semitones 15 + 3 * s, followed by cents and tenths. Titles count
// strings from 1, but the last argument counts from 0. Rows 30 to 32 have routes of their own, for
// which sa_tuning::partOfRoute returns 0.
constexpr std::array<ParameterTableRow, 33> kRows = {{
    integerRow(0, "PR_MV_QUALITY", "Quality", "", 0, 2, 2.0f, R::Quality),
    continuousRow(1, "PR_MV_G_FADER", "General Level", "db", 0.0f, R::GeneralLevel),
    integerRow(2, "PR_MV_G_SEMI", "Global Semitones", "semitones", -24, 24, 0.0f,
               R::GeneralSemitones),
    integerRow(3, "PR_MV_G_CENTS", "Global Cents", "cents", -50, 50, 0.0f, R::GeneralCents),
    integerRow(4, "PR_MV_G_TENTHS", "Global Tenths", "tenths", -50, 50, 0.0f, R::GeneralTenths),
    switchRow(5, "PR_MV_S_1_ON", "String 1 switch", 0),
    switchRow(6, "PR_MV_S_2_ON", "String 2 switch", 1),
    switchRow(7, "PR_MV_S_3_ON", "String 3 switch", 2),
    switchRow(8, "PR_MV_S_4_ON", "String 4 switch", 3),
    switchRow(9, "PR_MV_S_5_ON", "String 5 switch", 4),
    continuousRow(10, "PR_MV_S_1_FADER", "String 1 Level", "db", 0.5f, R::Level, 0),
    continuousRow(11, "PR_MV_S_2_FADER", "String 2 Level", "db", 0.5f, R::Level, 1),
    continuousRow(12, "PR_MV_S_3_FADER", "String 3 Level", "db", 0.5f, R::Level, 2),
    continuousRow(13, "PR_MV_S_4_FADER", "String 4 Level", "db", 0.5f, R::Level, 3),
    continuousRow(14, "PR_MV_S_5_FADER", "String 5 Level", "db", 0.5f, R::Level, 4),
    integerRow(15, "PR_MV_S_1_SEMI", "String 1 Semitones", "semitones", -24, 24, 0.0f,
               R::Semitones, 0),
    integerRow(16, "PR_MV_S_1_CENT", "String 1 Cents", "cents", -50, 50, 0.0f, R::Cents, 0),
    integerRow(17, "PR_MV_S_1_TENTH", "String 1 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 0),
    integerRow(18, "PR_MV_S_2_SEMI", "String 2 Semitones", "semitones", -24, 24, 0.0f,
               R::Semitones, 1),
    integerRow(19, "PR_MV_S_2_CENT", "String 2 Cents", "cents", -50, 50, 0.0f, R::Cents, 1),
    integerRow(20, "PR_MV_S_2_TENTH", "String 2 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 1),
    integerRow(21, "PR_MV_S_3_SEMI", "String 3 Semitones", "semitones", -24, 24, 0.0f,
               R::Semitones, 2),
    integerRow(22, "PR_MV_S_3_CENT", "String 3 Cents", "cents", -50, 50, 0.0f, R::Cents, 2),
    integerRow(23, "PR_MV_S_3_TENTH", "String 3 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 2),
    integerRow(24, "PR_MV_S_4_SEMI", "String 4 Semitones", "semitones", -24, 24, 0.0f,
               R::Semitones, 3),
    integerRow(25, "PR_MV_S_4_CENT", "String 4 Cents", "cents", -50, 50, 0.0f, R::Cents, 3),
    integerRow(26, "PR_MV_S_4_TENTH", "String 4 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 3),
    integerRow(27, "PR_MV_S_5_SEMI", "String 5 Semitones", "semitones", -24, 24, 0.0f,
               R::Semitones, 4),
    integerRow(28, "PR_MV_S_5_CENT", "String 5 Cents", "cents", -50, 50, 0.0f, R::Cents, 4),
    integerRow(29, "PR_MV_S_5_TENTH", "String 5 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 4),
    integerRow(30, "PR_MV_GT_SEMI", "Global Semitones", "semitones", -24, 24, 0.0f,
               R::TranspositionSemitones),
    integerRow(31, "PR_MV_GT_CENTS", "Global Cents", "cents", -50, 50, 0.0f,
               R::TranspositionCents),
    integerRow(32, "PR_MV_GT_TENTHS", "Global Tenths", "tenths", -50, 50, 0.0f,
               R::TranspositionTenths),
}};

// One key for each of the five strings, in string order. Each contains "STRING_FILE_", the part
// that sa_tuning::programSaNote looks for, so the "MV_" in front does not hide these lines from
// it.
constexpr std::array<const char*, 5> kStringFileKeys = {
    "MV_STRING_FILE_1", "MV_STRING_FILE_2", "MV_STRING_FILE_3", "MV_STRING_FILE_4",
    "MV_STRING_FILE_5",
};

// Makes a table that outgrows the shared limit a build error instead of a failure at run time.
static_assert(kRows.size() <= kLargestParameterCount);

// A constant expression, so the table is ready before any constructor of a static object runs and
// can be used from there.
constexpr ParameterTable kTable{kRows, kStringFileKeys};

}  // namespace

// Every call returns the same object, which lives as long as the program, so callers may keep the
// reference.
const ParameterTable& shrutiParameterTable() { return kTable; }
