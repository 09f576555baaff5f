// SPDX-License-Identifier: ISC
#include "params/ShrutiFactoryPrograms.h"

#include "params/FactoryProgramBuilder.h"
#include "params/ShrutiParameterTable.h"

namespace {

// The value sets: Pancham, Madhyam.
enum ValueSet : size_t { P, M, kValueSetCount };

// The values exactly as the program texts write them, in the order of the lines. Voices 4 and 5
// are only switched off.
constexpr FactoryValueRow<kValueSetCount> kValueSets[] = {
    //                    P      M
    {"PR_MV_S_1_SEMI", {"-5", "-7"}},
    {"PR_MV_S_1_CENT", {"2", "-2"}},
    {"PR_MV_S_1_TENTH", {"-1", "+1"}},
    {"PR_MV_S_2_SEMI", {"0", "0"}},
    {"PR_MV_S_2_CENT", {"0", "0"}},
    {"PR_MV_S_2_TENTH", {"0", "0"}},
    {"PR_MV_S_3_SEMI", {"-12", "-12"}},
    {"PR_MV_S_3_CENT", {"0", "0"}},
    {"PR_MV_S_3_TENTH", {"0", "0"}},
    {"PR_MV_S_1_ON", {"1", "1"}},
    {"PR_MV_S_2_ON", {"1", "1"}},
    {"PR_MV_S_3_ON", {"1", "1"}},
    {"PR_MV_S_4_ON", {"0", "0"}},
    {"PR_MV_S_5_ON", {"0", "0"}},
};

constexpr const char* kSampleE = "::Note-Acc-3-E-440";
constexpr const char* kSampleF = "::Note-Acc-3-F-440";
constexpr const char* kSampleG = "::Note-Acc-3-G-440";
constexpr const char* kNoSamples = nullptr;

constexpr FactoryProgramEntry kPrograms[] = {
    {"Pancham Accordeon E", P, kSampleE},
    {"Madhyam Accordeon E", M, kSampleE},
    {"Pancham Accordeon F", P, kSampleF},
    {"Madhyam Accordeon F", M, kSampleF},
    {"Pancham Accordeon G", P, kSampleG},
    {"Madhyam Accordeon G", M, kSampleG},
    {"Pancham (no samples)", P, kNoSamples},
    {"Madhyam (no samples)", M, kNoSamples},
};

// Each program with samples names the same file on voices 1 to 3.
constexpr int32_t kFileLineCount = 3;

}  // namespace

void addShrutiFactoryPrograms(VstProgramManager& manager) {
  addFactoryPrograms<kValueSetCount>(manager, kValueSets, kPrograms, shrutiParameterTable(),
                                     kFileLineCount);
}
