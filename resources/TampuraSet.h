// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/StereoSample.h"
#include "resources/TampuraTone.h"

// A built-in tampura sound as a set of recordings: strings at several pitches (zones) across the
// range the factory programs reach with Sa anywhere from C2 to B3, each zone its own string,
// and several takes of each, plucked a little differently every time. The takes lie one after
// the other in one sample; the take table says where each begins and which zone it belongs to.
class TampuraSet {
public:
  struct Zone {
    double cents;  // from the set's note
    int takes;
  };
  struct Take {
    double zoneCents = 0.0;
    size_t begin = 0, frames = 0;
  };

  // The zones. The one at 0 cents comes first in the sample, its first take plucked exactly as
  // the nominal string and longer than the others.
  static const std::vector<Zone>& zones();
  static constexpr double kFirstTakeSeconds = 13.0;
  static constexpr double kTakeSeconds = 6.5;

  // The string of a zone: the nominal one, retuned to noteHz times the zone's pitch; the low
  // strings heavier, as a set is strung.
  static TampuraTone::Settings zoneString(const TampuraTone::Settings& nominal, double noteHz,
                                          const Zone& zone);

  // Take `index` of a zone: its string plucked by `pluck`, varied by a seeded draw (take 0 not).
  static TampuraTone::Settings take(TampuraTone::Settings string, const PluckPulse& pluck,
                                    uint64_t seed, int index);

  // Every take of every zone (zoneStrings in the order of zones()), each normalised to peakDb,
  // laid end to end; `takes` receives the table.
  static StereoSample render(const std::vector<TampuraTone::Settings>& zoneStrings,
                             const PluckPulse& pluck, uint64_t seed, double peakDb,
                             std::vector<Take>& takes);

  // The table as the sample file carries it: "takes=<n>", then one line
  // "take=<zone cents>,<first frame>,<frames>" per take.
  static std::string tableText(const std::vector<Take>& takes);
};
