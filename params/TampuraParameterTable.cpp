// SPDX-License-Identifier: ISC
#include "params/TampuraParameterTable.h"

#include <array>

namespace {

using R = ParameterRoute;

// Lists the tampura engine's parameters as constant rows and hands them out, with the sound-file
// keys, as one table. The first argument of each row equals its position, so a row put in the
// middle means renumbering all rows after it. For the string index s, 0 to 4, the switch is row 5
// + s, the level 10 + s, the gap 15 + s and the semitones 20 + 3 * s, followed by cents and
// tenths. The gaps push the tuning rows five places beyond those of the shruti table, so from 15
// on a number means different things in the two engines. Speed belongs to no string and passes -1
// as its index.
constexpr std::array<ParameterTableRow, 40> kRows = {{
    integerRow(0, "PR_QUALITY", "Quality", "", 0, 2, 2.0f, R::Quality),
    continuousRow(1, "PR_G_FADER", "General Level", "db", 0.0f, R::GeneralLevel),
    integerRow(2, "PR_G_SEMI", "Main Semitones", "semitones", -24, 24, 0.0f, R::GeneralSemitones),
    integerRow(3, "PR_G_CENTS", "Main Cents", "cents", -50, 50, 0.0f, R::GeneralCents),
    integerRow(4, "PR_G_TENTHS", "Main Tenths", "tenths", -50, 50, 0.0f, R::GeneralTenths),
    switchRow(5, "PR_S_1_ON", "String 1 switch", 0),
    switchRow(6, "PR_S_2_ON", "String 2 switch", 1),
    switchRow(7, "PR_S_3_ON", "String 3 switch", 2),
    switchRow(8, "PR_S_4_ON", "String 4 switch", 3),
    switchRow(9, "PR_S_5_ON", "String 5 switch", 4),
    continuousRow(10, "PR_S_1_FADER", "String 1 Level", "db", 0.5f, R::Level, 0),
    continuousRow(11, "PR_S_2_FADER", "String 2 Level", "db", 0.5f, R::Level, 1),
    continuousRow(12, "PR_S_3_FADER", "String 3 Level", "db", 0.5f, R::Level, 2),
    continuousRow(13, "PR_S_4_FADER", "String 4 Level", "db", 0.5f, R::Level, 3),
    continuousRow(14, "PR_S_5_FADER", "String 5 Level", "db", 0.5f, R::Level, 4),
    integerRow(15, "PR_S_GAP_1", "First Gap", "Milliseconds", 400, 12000, 1000.0f, R::Gap, 0,
               ValueConversion::Gap),
    integerRow(16, "PR_S_GAP_2", "Second Gap", "Milliseconds", 400, 12000, 1000.0f, R::Gap, 1,
               ValueConversion::Gap),
    integerRow(17, "PR_S_GAP_3", "Third Gap", "Milliseconds", 400, 12000, 1000.0f, R::Gap, 2,
               ValueConversion::Gap),
    integerRow(18, "PR_S_GAP_4", "Fourth Gap", "Milliseconds", 400, 12000, 1000.0f, R::Gap, 3,
               ValueConversion::Gap),
    integerRow(19, "PR_S_GAP_5", "Fifth Gap", "Milliseconds", 400, 12000, 1000.0f, R::Gap, 4,
               ValueConversion::Gap),
    integerRow(20, "PR_S_1_SEMI", "String 1 Semitones", "semitones", -24, 24, 0.0f, R::Semitones,
               0),
    integerRow(21, "PR_S_1_CENT", "String 1 Cents", "cents", -50, 50, 0.0f, R::Cents, 0),
    integerRow(22, "PR_S_1_TENTH", "String 1 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 0),
    integerRow(23, "PR_S_2_SEMI", "String 2 Semitones", "semitones", -24, 24, 0.0f, R::Semitones,
               1),
    integerRow(24, "PR_S_2_CENT", "String 2 Cents", "cents", -50, 50, 0.0f, R::Cents, 1),
    integerRow(25, "PR_S_2_TENTH", "String 2 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 1),
    integerRow(26, "PR_S_3_SEMI", "String 3 Semitones", "semitones", -24, 24, 0.0f, R::Semitones,
               2),
    integerRow(27, "PR_S_3_CENT", "String 3 Cents", "cents", -50, 50, 0.0f, R::Cents, 2),
    integerRow(28, "PR_S_3_TENTH", "String 3 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 2),
    integerRow(29, "PR_S_4_SEMI", "String 4 Semitones", "semitones", -24, 24, 0.0f, R::Semitones,
               3),
    integerRow(30, "PR_S_4_CENT", "String 4 Cents", "cents", -50, 50, 0.0f, R::Cents, 3),
    integerRow(31, "PR_S_4_TENTH", "String 4 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 3),
    integerRow(32, "PR_S_5_SEMI", "String 5 Semitones", "semitones", -24, 24, 0.0f, R::Semitones,
               4),
    integerRow(33, "PR_S_5_CENT", "String 5 Cents", "cents", -50, 50, 0.0f, R::Cents, 4),
    integerRow(34, "PR_S_5_TENTH", "String 5 Tenths", "tenths", -50, 50, 0.0f, R::Tenths, 4),
    integerRow(35, "PR_G_SPEED", "Speed", "%", 25, 300, 100.0f, R::Speed, -1,
               ValueConversion::Truncate),
    continuousRow(36, "PR_G_FUZZ_AMOUNT", "Speed variation", "", 0.0f, R::SpeedVariation),
    integerRow(37, "PR_GT_SEMI", "Global Semitones", "semitones", -24, 24, 0.0f,
               R::TranspositionSemitones),
    integerRow(38, "PR_GT_CENTS", "Global Cents", "cents", -50, 50, 0.0f, R::TranspositionCents),
    integerRow(39, "PR_GT_TENTHS", "Global Tenths", "tenths", -50, 50, 0.0f,
               R::TranspositionTenths),
}};

// One key for each of the five strings, in string order: the first belongs to the string with
// index 0. The shruti engine's keys differ by a leading "MV_", and sa_tuning::programSaNote
// accepts both forms.
constexpr std::array<const char*, 5> kStringFileKeys = {
    "STRING_FILE_1", "STRING_FILE_2", "STRING_FILE_3", "STRING_FILE_4", "STRING_FILE_5",
};

// Checked while compiling, so adding rows beyond the shared limit stops the build.
static_assert(kRows.size() <= kLargestParameterCount);

// Built from constants at compile time, so it does not depend on the order in which static objects
// of different source files are initialised.
constexpr ParameterTable kTable{kRows, kStringFileKeys};

}  // namespace

// Returns a reference to the one constant table, valid for the whole run; no call builds or
// changes anything, so it can be called from several threads.
const ParameterTable& tampuraParameterTable() { return kTable; }
