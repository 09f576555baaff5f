// SPDX-License-Identifier: ISC
#include "params/TampuraFactoryPrograms.h"

#include "params/FactoryProgramBuilder.h"
#include "params/TampuraParameterTable.h"

namespace {

// The value sets: Pancham, Madhyam, Nichad-Pa, Nichad, Malkauns.
enum ValueSet : size_t { P, M, NP, N, K, kValueSetCount };

// Marks a row for which a value set has no text, which is not the same as "0". Nichad, for
// example, has no tuning, level or gap for string 1 but does write its switch, as "0".
constexpr const char* kAbsent = nullptr;

// The values exactly as the program texts write them, in the order of the lines.
constexpr FactoryValueRow<kValueSetCount> kValueSets[] = {
    //                 P       M       NP      N        K
    {"PR_S_1_SEMI", {"-5", "-7", "-5", kAbsent, "5"}},
    {"PR_S_1_CENT", {"2", "-2", "2", kAbsent, "-2"}},
    {"PR_S_1_TENTH", {"-1", "+1", "-1", kAbsent, "1"}},
    {"PR_S_2_SEMI", {"0", "0", "-1", "-1", "8"}},
    {"PR_S_2_CENT", {"0", "0", "-4", "-4", "-16"}},
    {"PR_S_2_TENTH", {"0", "0", "-1", "-1", "1"}},
    {"PR_S_3_SEMI", {"0", "0", "0", "0", "10"}},
    {"PR_S_3_CENT", {"0", "0", "0", "0", "-4"}},
    {"PR_S_3_TENTH", {"0", "0", "0", "0", "2"}},
    {"PR_S_4_SEMI", {kAbsent, kAbsent, "0", "0", "12"}},
    {"PR_S_4_CENT", {kAbsent, kAbsent, "0", "0", "0"}},
    {"PR_S_4_TENTH", {kAbsent, kAbsent, "0", "0", "0"}},
    {"PR_S_5_SEMI", {"-12", "-12", "-12", "-12", "0"}},
    {"PR_S_5_CENT", {"0", "0", "0", "0", "0"}},
    {"PR_S_5_TENTH", {"0", "0", "0", "0", "0"}},
    {"PR_S_1_ON", {"1", "1", "1", "0", "1"}},
    {"PR_S_2_ON", {"1", "1", "1", "1", "1"}},
    {"PR_S_3_ON", {"1", "1", "1", "1", "1"}},
    {"PR_S_4_ON", {"0", "0", "1", "1", "1"}},
    {"PR_S_5_ON", {"1", "1", "1", "1", "1"}},
    {"PR_S_1_FADER", {kAbsent, kAbsent, "0.5", kAbsent, "0.3"}},
    {"PR_S_2_FADER", {kAbsent, kAbsent, "0.38", "0.43", "0.3"}},
    {"PR_S_3_FADER", {kAbsent, kAbsent, "0.43", "0.43", "0.3"}},
    {"PR_S_4_FADER", {kAbsent, kAbsent, "0.5", "0.5", "0.3"}},
    {"PR_S_5_FADER", {kAbsent, kAbsent, "0.62", "0.62", "0.3"}},
    {"PR_S_GAP_1", {"1200", "1200", "1200", kAbsent, "1000"}},
    {"PR_S_GAP_2", {"1000", "1000", "1000", "1200", "800"}},
    {"PR_S_GAP_3", {"1000", "1000", "1000", "1000", "800"}},
    {"PR_S_GAP_4", {kAbsent, kAbsent, "1000", "1000", "800"}},
    {"PR_S_GAP_5", {"1500", "1500", "1500", "1500", "1200"}},
};

// Both names must stay spelled exactly as in SaTuning.cpp, "::" included, or builtInSampleNote
// will not find them. Both sound Sa at note 48, so choosing the soft attack does not move the
// pitch.
constexpr const char* kSample = "::Pancham-20040724-Sa";
constexpr const char* kSoftSample = "::Pancham-20040724-SaSoft";
// For programs without a built-in sample, the header of SaTuning provides kTampuraReferenceNote,
// which is 48 as well.
constexpr const char* kNoSamples = nullptr;

// The order gives the program numbers, 0 to 13, so an entry added in the middle shifts all later
// ones. Malkauns, number 8, comes with the soft sample only; the programs without samples follow
// from number 9.
constexpr FactoryProgramEntry kPrograms[] = {
    {"Pancham", P, kSample},
    {"Pancham, soft attack", P, kSoftSample},
    {"Madhyam", M, kSample},
    {"Madhyam, soft attack", M, kSoftSample},
    {"Nichad-Pa", NP, kSample},
    {"Nichad-Pa, soft attack", NP, kSoftSample},
    {"Nichad", N, kSample},
    {"Nichad, soft attack", N, kSoftSample},
    {"Malkauns", K, kSoftSample},
    {"Pancham (no samples)", P, kNoSamples},
    {"Madhyam (no samples)", M, kNoSamples},
    {"Nichad-Pa (no samples)", NP, kNoSamples},
    {"Nichad (no samples)", N, kNoSamples},
    {"Malkauns (no samples)", K, kNoSamples},
};

// Each program with samples names the same file on all five strings.
constexpr int32_t kFileLineCount = 5;

}  // namespace

// Combines the two tables: each program's ValueSet picks its column in kValueSets, so the enum
// order must match the column order. In the Pancham column string 1 has "-5", "2" and "-1", which
// is -500 + 2 - 0.1 = -498.1 cents from its sample.
void addTampuraFactoryPrograms(VstProgramManager& manager) {
  addFactoryPrograms<kValueSetCount>(manager, kValueSets, kPrograms, tampuraParameterTable(),
                                     kFileLineCount);
}
