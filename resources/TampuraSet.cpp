// SPDX-License-Identifier: ISC
#include "resources/TampuraSet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "resources/Random.h"
#include "resources/SampleLevels.h"

namespace {

// A uniform draw in [-1, 1).
double signedUniform(Random& r) { return 2.0 * r.uniform() - 1.0; }

// The two microphones at the same loudness over the take: the image centred, whichever mixes
// of the body each hears.
void balanceChannels(StereoSample& s) {
  double left = 0.0, right = 0.0;
  for (size_t i = 0; i < s.frames(); ++i) {
    left += s.left[i] * s.left[i];
    right += s.right[i] * s.right[i];
  }
  if (left <= 0.0 || right <= 0.0) return;
  const double toLeft = std::sqrt(std::sqrt(right / left)), toRight = 1.0 / toLeft;
  for (size_t i = 0; i < s.frames(); ++i) {
    s.left[i] *= toLeft;
    s.right[i] *= toRight;
  }
}

}  // namespace

const std::vector<TampuraSet::Zone>& TampuraSet::zones() {
  // Sa first; the low Sa and the Pa/Ma below it, and the strings above that Malkauns and a low
  // Sa setting reach. The Sa pair and the low Sa sound most: they have the most takes.
  static const std::vector<Zone> z = {
      {0.0, 4}, {-1200.0, 3}, {-600.0, 3}, {600.0, 2}, {1200.0, 2},
  };
  return z;
}

TampuraTone::Settings TampuraSet::zoneString(const TampuraTone::Settings& nominal, double noteHz,
                                             const Zone& zone) {
  if (zone.cents == 0.0) return nominal;
  TampuraTone::Settings s = nominal;
  s.polarisation.reset();
  const double ratio = std::pow(2.0, zone.cents / 1200.0);
  if (zone.cents <= -900.0) {
    // The low Sa: a wound string about 1.4 times the gauge, twice the mass and stiffness.
    s.material.massPerLength *= 2.0;
    s.material.bendingStiffness *= 2.0;
  }
  // A first guess from the ideal string, then tuned by ear as the nominal one was.
  s.material.tension *= ratio * ratio * s.material.massPerLength / nominal.material.massPerLength;
  const double hz = noteHz * ratio;
  s = TampuraTone::tunedTo(s, hz);
  if (nominal.polarisation) {
    // The other polarisation as far from the first as on the nominal string: the same ratio of
    // tensions (neither has a bridge of its own to raise it differently).
    s.polarisation = nominal.polarisation;
    s.polarisation->tension =
        nominal.polarisation->tension * s.material.tension / nominal.material.tension;
  }
  return s;
}

TampuraTone::Settings TampuraSet::take(TampuraTone::Settings s, const PluckPulse& pluck,
                                       uint64_t seed, int index) {
  s.pluck = pluck;
  if (index == 0) return s;
  Random r(seed * 1000003u + static_cast<uint64_t>(index));
  // Where the finger meets the string and how wide, how hard it presses, how fast it slides off.
  s.pluckWindow.centre += 0.04 * signedUniform(r);
  s.pluckWindow.width *= 1.0 + 0.3 * signedUniform(r);
  s.pluck.amplitude *= 1.0 + 0.2 * signedUniform(r);
  s.pluck.release *= 1.0 + 0.3 * signedUniform(r);
  // The thread re-seated a fraction of a millimetre away: a longer or shorter buzz.
  if (s.thread) s.thread->window.centre += 0.0004 * signedUniform(r);
  // The string a little out of tune against its last take (within 1.5 cents): both
  // polarisations together.
  const double detune = std::pow(2.0, 2.0 * 1.5 * signedUniform(r) / 1200.0);
  s.material.tension *= detune;
  if (s.polarisation) {
    s.polarisation->tension *= detune;
    s.polarisation->pluckShare *= 1.0 + 0.3 * signedUniform(r);
  }
  return s;
}

StereoSample TampuraSet::render(const std::vector<TampuraTone::Settings>& zoneStrings,
                                const PluckPulse& pluck, uint64_t seed, double peakDb,
                                std::vector<Take>& takes) {
  // Every take is a string of its own, seeded by its zone and number: they are rendered on
  // every core at once, then laid end to end in their order, the same bits either way.
  struct Job {
    size_t zone;
    int take;
    StereoSample sound;
  };
  std::vector<Job> jobs;
  const std::vector<Zone>& z = zones();
  for (size_t zone = 0; zone < z.size() && zone < zoneStrings.size(); ++zone) {
    for (int t = 0; t < z[zone].takes; ++t) jobs.push_back({zone, t, {}});
  }
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      Job& job = jobs[i];
      TampuraTone::Settings s =
          take(zoneStrings[job.zone], pluck, seed + 7919u * job.zone, job.take);
      s.seconds = job.zone == 0 && job.take == 0 ? kFirstTakeSeconds : kTakeSeconds;
      job.sound = TampuraTone::render(s);
      balanceChannels(job.sound);
      normalisePeak(job.sound, peakDb);
    }
  };
  std::vector<std::thread> threads(
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(jobs.size(), 1)));
  for (std::thread& t : threads) t = std::thread(work);
  for (std::thread& t : threads) t.join();

  StereoSample set;
  takes.clear();
  for (const Job& job : jobs) {
    const StereoSample& one = job.sound;
    set.rate = one.rate;
    takes.push_back({z[job.zone].cents, set.frames(), one.frames()});
    set.left.insert(set.left.end(), one.left.begin(), one.left.end());
    set.right.insert(set.right.end(), one.right.begin(), one.right.end());
  }
  return set;
}

std::string TampuraSet::tableText(const std::vector<Take>& takes) {
  std::string text = "takes=" + std::to_string(takes.size()) + "\n";
  for (const Take& t : takes) {
    char line[80];
    std::snprintf(line, sizeof line, "take=%.0f,%zu,%zu\n", t.zoneCents, t.begin, t.frames);
    text += line;
  }
  return text;
}
