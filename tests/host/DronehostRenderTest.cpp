// SPDX-License-Identifier: ISC
// dronehost driving the built bundle end to end: what it renders, the options that shape it,
// saved state, and every bad input as one line with no file left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/DronehostRun.h"
#include "host/HostFailure.h"
#include "tests/support/SungPhrase.h"
#include "tests/support/TempDir.h"

using namespace dronehost;
using namespace dronehost_run;
namespace fs = std::filesystem;

namespace {

// Writes input sound files, runs dronehost on them as a separate program, and checks what comes
// out sample by sample. A test calls either run, for exit codes and messages, or rendered, which
// adds a seed and an output name and decodes the result into a Sound through readSound. Many
// checks compare whole sample vectors for exact equality, which holds only while both renders use
// the same seed, so rendered supplies 1 where a test gives none. The runs of a test share its
// folder: one run's output can be the next one's input, and a repeated name is overwritten.
struct Sound {
  int rate = 0;
  int channels = 0;
  int format = 0;
  std::vector<float> samples;  // interleaved
  // A Sound that could not be read has 0 channels and counts 0 frames instead of dividing by zero.
  // 192000 samples on 2 channels are 96000 frames.
  sf_count_t frames() const { return channels ? sf_count_t(samples.size()) / channels : 0; }
  // The largest absolute sample. An empty Sound peaks at 0 just as silence does; the failure
  // readSound records tells the two apart.
  float peak() const {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
  }
};

Sound readSound(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Sound sound;
  if (!file) {
    // A non-fatal failure, because gtest's ASSERT macros need a function returning void. The
    // caller goes on with an empty Sound, so code that indexes the samples has to check the frame
    // count first.
    ADD_FAILURE() << "cannot read " << path;
    return sound;
  }
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.format = info.format;
  // sf_readf_float counts in frames, not in samples, so the buffer needs frames times channels
  // floats: 48000 stereo frames fill 96000.
  sound.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return sound;
}

// A sine of `seconds` at `rate` with `channels` channels (the same on each), 16-bit PCM.
void writeSine(const std::string& path, int rate, int channels, double seconds,
               float amplitude = 0.3f) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // Leaves writeSine only. The calling test goes on and fails again when dronehost or readSound
  // misses the file.
  ASSERT_NE(file, nullptr) << path;
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  // Channel c advances 0.05 * (c + 1) radians a frame, so the channels differ: at 48 kHz the left
  // is about 382 Hz and the right about 764 Hz. A stereo test can therefore tell its sides apart.
  // The step is per frame, so the pitch moves with the rate.
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          amplitude * static_cast<float>(std::sin(0.05 * static_cast<double>(i) * (c + 1)));
  // libsndfile scales floats within -1 to 1 to 16 bits here, which rounds them. A test that needs
  // the exact input reads the file back rather than computing the sine again.
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  // Closing completes the header and flushes the data, so it must come before dronehost opens the
  // file.
  sf_close(file);
}

// The frequency within 3 % of `guessHz` at which the left channel's spectrum from 1 s on peaks,
// to about a thousandth of a hertz: a Hann-windowed DFT scanned coarsely, then finely.
double peakFrequency(const Sound& sound, double guessHz) {
  // Skips the first second. The sound must be longer than that, since the subtraction below is
  // unsigned and would wrap. The 3 s renders measured here leave 96000 frames at 48 kHz.
  const auto start = static_cast<size_t>(sound.rate);
  const size_t frames = static_cast<size_t>(sound.frames()) - start;
  const double pi = std::acos(-1.0);
  // Correlates the windowed signal with a cosine and a sine at hz and returns the squared
  // magnitude. It is not normalised, because scan only compares powers over the same frames.
  auto power = [&](double hz) {
    double re = 0.0, im = 0.0;
    const double step = 2.0 * pi * hz / sound.rate;
    for (size_t i = 0; i < frames; ++i) {
      // The Hann window fades both ends to zero, so a tone that does not fit a whole number of
      // periods spreads less into its neighbours. Over 2 s its main lobe reaches 1 Hz to each
      // side, wide enough for the 0.1 Hz coarse steps not to miss it.
      const double w =
          0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(frames));
      const double x = w * sound.samples[(start + i) * static_cast<size_t>(sound.channels)];
      re += x * std::cos(step * static_cast<double>(i));
      im -= x * std::sin(step * static_cast<double>(i));
    }
    return re * re + im * im;
  };
  auto scan = [&](double from, double to, double step) {
    // Power is never negative, so starting at -1 makes the first frequency the best so far. Of
    // equal powers the lowest frequency wins.
    double best = from, bestPower = -1.0;
    for (double hz = from; hz <= to; hz += step) {
      const double p = power(hz);
      if (p > bestPower) {
        bestPower = p;
        best = hz;
      }
    }
    return best;
  };
  // 3 % is about 50 cents each way, so the guess must be within half a semitone. For a guess of
  // 300 Hz this tries 291 to 309 Hz.
  const double coarse = scan(guessHz * 0.97, guessHz * 1.03, 0.1);
  // The peak lies within one coarse step of the best coarse point, so 0.1 Hz each way is enough. A
  // step of 0.002 Hz at 300 Hz is about 0.012 cents.
  return scan(coarse - 0.1, coarse + 0.1, 0.002);
}

// Records a failure with the program's stderr but does not stop the test. The failure is reported
// at this line, so loops name their case with SCOPED_TRACE.
void expectSuccess(const ProgramRun& r) {
  EXPECT_EQ(r.exitCode, kExitSuccess) << r.err;
}

// gtest builds a new fixture object for each test, so no test sees another's files. dronehost runs
// inside the folder, which makes a bare name in the arguments and file(name) the same place.
class DronehostRender : public ::testing::Test {
protected:
  // Passes the arguments as they are, with no seed and no -q, so the messages can be checked.
  // Renders made this way are comparable only if the test gives the seed itself.
  ProgramRun run(std::vector<std::string> args) { return runIn(folder.path, args); }
  std::string file(const std::string& name) const { return folder.file(name); }
  // Seeded unless the test seeds it: the tampura's plucks differ from render to render.
  Sound rendered(std::vector<std::string> args, const std::string& output) {
    // Turns {"-p", "2", "-d", "2"} with output "a.wav" into: render -p 2 -d 2 --seed 1 -q -o
    // a.wav. Callers leave out the subcommand and -o, which are added below.
    if (std::find(args.begin(), args.end(), "--seed") == args.end())
      args.insert(args.end(), {"--seed", "1"});
    args.insert(args.begin(), "render");
    args.insert(args.end(), {"-q", "-o", output});
    expectSuccess(run(args));
    return readSound(file(output));
  }

  fixtures::TempDir folder;
};

}  // namespace

TEST_F(DronehostRender, DefaultIsThirtySecondsOfTheTampuraAt48kHzInFloat) {
  // No option at all, so the component, length, rate, format and file name are all dronehost's
  // defaults. With no seed the plucks vary, hence bounds on the level rather than exact samples.
  const ProgramRun r = run({"render"});
  expectSuccess(r);
  EXPECT_NE(r.err.find("wrote drone.wav"), std::string::npos) << r.err;
  const Sound sound = readSound(file("drone.wav"));
  EXPECT_EQ(sound.rate, 48000);
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
  EXPECT_EQ(sound.frames(), 30 * 48000);
  EXPECT_GT(sound.peak(), 0.05f);
  EXPECT_LE(sound.peak(), 1.0f);
  // The drone goes on: the last second still sounds.
  const std::vector<float> tail(sound.samples.end() - 2 * 48000, sound.samples.end());
  // The tail is 96000 floats, one second of two channels. A render that stopped sounding early
  // would keep the right length but leave these near zero.
  EXPECT_GT(*std::max_element(tail.begin(), tail.end()), 0.01f);
}

TEST_F(DronehostRender, EveryComponentRendersAtTheRateAndLengthAsked) {
  // At 44100 Hz to agree with the -r 44100 below, since an input at another rate is refused. The 2
  // s are longer than the 1.5 s asked for, so the length checked comes from -d and not from the
  // input.
  writeSine(file("mono.wav"), 44100, 1, 2.0);
  writeSine(file("stereo.wav"), 44100, 2, 2.0);
  const std::vector<std::vector<std::string>> cases = {
      {"-c", "tampura"},
      {"-c", "shruti"},
      {"-c", "tampura-effect", "-i", "mono.wav"},
      {"-c", "shruti-effect", "-i", "stereo.wav"},
  };
  // Each case is copied, because the shared options are appended to it.
  for (std::vector<std::string> args : cases) {
    SCOPED_TRACE(args[1]);
    args.insert(args.end(), {"-r", "44100", "-B", "300", "-d", "1.5", "--format", "s24"});
    const Sound sound = rendered(args, "out.wav");
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
    // 1.5 s at 44100 Hz.
    EXPECT_EQ(sound.frames(), 66150);
    EXPECT_GT(sound.peak(), 0.01f);
  }
}

// The effect's output is its input with the drone added: the same render over silence and over
// a sine differs by exactly the sine, a mono input reaching both sides at three quarters.
TEST_F(DronehostRender, EffectsAddTheDroneToMonoAndStereoInput) {
  for (const char* component : {"tampura-effect", "shruti-effect"}) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(component) + " " + std::to_string(channels));
      writeSine(file("in.wav"), 48000, channels, 1.0);
      // The same length and channel count as in.wav with amplitude 0, so the drone is the only
      // thing in its render. Both renders get seed 1 and hence the same plucks, which is what lets
      // the drone cancel in the subtraction.
      writeSine(file("silence.wav"), 48000, channels, 1.0, 0.0f);
      const Sound input = readSound(file("in.wav"));
      const Sound over = rendered({"-c", component, "-i", "in.wav"}, "over.wav");
      const Sound drone = rendered({"-c", component, "-i", "silence.wav"}, "drone.wav");
      // Fatal, because the loop below indexes both renders by the input's frames.
      ASSERT_EQ(over.frames(), input.frames());  // an effect runs for its input by default
      ASSERT_EQ(drone.frames(), input.frames());
      // Without this an effect that only passed its input through would satisfy the difference
      // check.
      EXPECT_GT(drone.peak(), 0.01f);
      const float gain = channels == 1 ? 0.75f : 1.0f;
      float worst = 0.0f;
      for (sf_count_t i = 0; i < input.frames(); ++i) {
        for (int c = 0; c < 2; ++c) {
          const auto at = static_cast<size_t>(i * 2 + c);
          // Output is always stereo, input is not. For frame 10 a mono input gives sample 10 to
          // both sides, and a stereo one gives 20 to the left and 21 to the right.
          const auto from = static_cast<size_t>(i * channels + std::min(c, channels - 1));
          const float in = input.samples[from];
          worst = std::max(worst, std::fabs(over.samples[at] - drone.samples[at] - gain * in));
        }
      }
      // Room for float rounding in the sum, yet less than one 16-bit step (about 3.1e-5), so an
      // input off by a single step would show.
      EXPECT_LT(worst, 1e-5f);
    }
  }
}

TEST_F(DronehostRender, PresetsByNumberOrNameAndSettingsAfterThem) {
  const Sound byNumber = rendered({"-p", "2", "-d", "2"}, "a.wav");
  const Sound byName = rendered({"-p", "madhyam", "-d", "2"}, "b.wav");
  const Sound first = rendered({"-d", "2"}, "c.wav");
  EXPECT_EQ(byNumber.samples, byName.samples);
  // Shows that the preset changes the sound. If -p were ignored, the number and the name would
  // still agree with each other.
  EXPECT_NE(byNumber.samples, first.samples);
  // General level 0 is silence, whatever the preset.
  EXPECT_EQ(rendered({"-p", "2", "--set", "PR_G_FADER=0", "-d", "2"}, "d.wav").peak(), 0.0f);
  // A published name works as well as a key.
  EXPECT_EQ(rendered({"-c", "shruti", "--set", "general level=0", "-d", "1"}, "e.wav").peak(),
            0.0f);
  // Twice the default speed of 100, within the range of 25 to 300.
  const Sound faster = rendered({"--set", "PR_G_SPEED=200", "-d", "2"}, "f.wav");
  EXPECT_NE(faster.samples, first.samples);
}

// --sa and --a4 move the general tuning from the Sa of the preset's samples: the shruti box's
// first program sounds E3, its "F" programs F3.
TEST_F(DronehostRender, SaAndA4TuneAsTheGeneralTuningDoes) {
  const std::vector<std::string> shruti = {"-c", "shruti", "-d", "1"};
  auto with = [&](std::vector<std::string> more, const std::string& output) {
    more.insert(more.begin(), shruti.begin(), shruti.end());
    return rendered(more, output).samples;
  };
  // G3 is three semitones above the E3 of the first program.
  EXPECT_EQ(with({"--sa", "G3"}, "a.wav"), with({"--set", "PR_MV_G_SEMI=3"}, "b.wav"));
  // Db3 is three semitones below E3. Raising A4 from 440 to 442 Hz adds 1200 * log2(442 / 440) =
  // 7.85 cents, kept to a tenth as 7.9: 7 cents and 9 tenths on top of -3 semitones.
  EXPECT_EQ(with({"--sa", "Db3", "--a4", "442"}, "c.wav"),
            with({"--set", "PR_MV_G_SEMI=-3", "--set", "PR_MV_G_CENTS=7", "--set",
                  "PR_MV_G_TENTHS=9"},
                 "d.wav"));
  EXPECT_EQ(with({"-p", "Pancham Accordeon F", "--sa", "F3"}, "e.wav"),
            with({"-p", "Pancham Accordeon F"}, "f.wav"));
  // On top of the settings: a semitone set and Sa a semitone down cancel out.
  EXPECT_EQ(with({"--set", "PR_MV_G_SEMI=1", "--sa", "D#3"}, "g.wav"), with({}, "h.wav"));
}

TEST_F(DronehostRender, AStringOnASwaraSoundsItsRatioAboveSa) {
  // One reed playing a 200 Hz sine (whole periods, so it loops seamlessly).
  {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* tone = sf_open(file("sa.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(tone, nullptr);
    // 2 s at 48 kHz. A 200 Hz period is 240 samples, so 96000 samples hold exactly 400 of them.
    std::vector<float> samples(96000);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::acos(-1.0) * 200.0 *
                                                      static_cast<double>(i) / 48000.0));
    sf_writef_float(tone, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(tone);
  }
  // Renders string 1 alone playing the tone, with strings 2 and 3 switched off so that no other
  // pitch disturbs the measurement. The 3 s leave two for peakFrequency after the second it skips.
  // The caller's options come last, on top of the preset.
  auto reed = [&](std::vector<std::string> more, const std::string& output) {
    std::vector<std::string> args = {"-c",     "shruti",         "-p",    "6",
                                     "-d",     "3",              "--file", "1=sa.wav",
                                     "--set",  "PR_MV_S_2_ON=0", "--set", "PR_MV_S_3_ON=0"};
    args.insert(args.end(), more.begin(), more.end());
    return rendered(args, output);
  };
  // A swara plays as its numbers set directly would, to the bit.
  EXPECT_EQ(reed({"--string", "1=Pa", "--intonation", "just"}, "a.wav").samples,
            reed({"--set", "PR_MV_S_1_SEMI=7", "--set", "PR_MV_S_1_CENT=2", "--set",
                  "PR_MV_S_1_TENTH=0"},
                 "b.wav")
                .samples);
  // Measured: each note against the tempered note nearest it (so the voice's own detune of its
  // reeds, the same in both, cancels), in cents.
  struct Case {
    const char* note;
    const char* intonation;
    // Rendered without --intonation, as the reference the note is measured against.
    const char* tempered;
    // Only places the search for the reference: 700 cents above the 200 Hz tone is about 299.7 Hz.
    double temperedCents;  // above Sa
    double cents;          // above the tempered note
  };
  // The cents follow from the ratios. Just Pa is 3/2, or 701.96 cents, 1.96 above 700. Pythagorean
  // Ni is 243/128, or 1109.78, 9.78 above 1100. Just Ni is 15/8, or 1088.27; an octave down that
  // is -111.73, which is 11.73 below -100.
  const Case cases[] = {
      {"1=Pa", "just", "1=Pa", 700, 1.96},
      {"1=ni", "Pythagorean", "1=Ni", 1100, 9.78},
      {"1=Ni,mandra", "just", "1=Ni,mandra", -100, -11.73},
      {"1=Dayavati", "shruti", "1=komal Ga", 300, -5.87},
      {"1=Ga,taar", "shruti", "1=Ga,taar", 1600, -13.69},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const double tempered = peakFrequency(reed({"--string", c.tempered}, "t.wav"),
                                          200.0 * std::pow(2.0, c.temperedCents / 1200.0));
    // The measured reference serves as the guess here, so any detune common to both renders is
    // already in it. The differences, at most 13.69 cents, lie well inside the 3 % searched.
    const double measured =
        peakFrequency(reed({"--string", c.note, "--intonation", c.intonation}, "n.wav"),
                      tempered);
    // The tolerance covers tuning kept in tenths of a cent (9.78 becomes 9.8) and the scan's step
    // in both measurements, while telling every intonation here from the tempered note.
    EXPECT_NEAR(1200.0 * std::log2(measured / tempered), c.cents, 0.2) << measured;
  }
}

TEST_F(DronehostRender, SwarasRoundTripThroughTheStateAsTheirNumbers) {
  // The names come in mixed case, and string 4 is switched on explicitly so that it is listed as
  // on.
  const ProgramRun saved =
      run({"state", "-c", "kelvaro", "--intonation", "just", "--string", "1=Pa,mandra",
           "--string", "4=komal ni", "--string", "5=SA,MANDRA", "--set", "PR_S_4_ON=1", "-o",
           "swaras.aupreset"});
  expectSuccess(saved);
  // The state holds numbers, not swara names, so the listing needs the same --intonation to name
  // them with no remainder. Just Pa an octave down is 701.955 - 1200 = -498.0 cents, and komal Ni,
  // 9/5, is 1017.6.
  const ProgramRun listed =
      run({"list", "-c", "kelvaro", "--state", "swaras.aupreset", "--intonation", "just"});
  expectSuccess(listed);
  for (const char* line : {"  strings (swaras.aupreset, just intonation):\n",
                           "    1  on     -498.0 cents  Pa,mandra +0.0 cents\n",
                           "    2  on       +0.0 cents  Sa +0.0 cents\n",
                           "    4  on    +1017.6 cents  komal Ni +0.0 cents\n",
                           "    5  on    -1200.0 cents  Sa,mandra +0.0 cents\n"}) {
    EXPECT_NE(listed.out.find(line), std::string::npos) << line << listed.out;
  }
  // The same numbers as the parameters themselves: a preset's Pa, 1.9 cents above the tempered.
  const ProgramRun preset = run({"list", "-c", "kelvaro", "-p", "Pancham"});
  EXPECT_NE(preset.out.find("    1  on     -498.1 cents  Pa,mandra +1.9 cents\n"),
            std::string::npos)
      << preset.out;
}

// In the pitch formula below, 69 stands for A4 at 440 Hz and 49 for C#3, so 49.12 is C#3 plus 12
// cents, about 139.6 Hz.
TEST_F(DronehostRender, FindSaHearsTheTonicOfTheInputAndTunesToIt) {
  // A voice on Sa = C#3 + 12 cents: Sa, Pa, Ga, Re, Sa, mandra Pa, Sa, in 48 kHz mono 16-bit.
  const std::vector<float> voice =
      fixtures::sungPhrase(440.0 * std::pow(2.0, (49.12 - 69.0) / 12.0),
                           {{0, 3}, {702, 1.5}, {386, 0.8}, {204, 0.6}, {0, 3}, {-498, 1},
                            {0, 2.5}});
  auto writeMono = [&](const std::string& name, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file(name).c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(out);
  };
  writeMono("song.wav", voice);
  const ProgramRun found =
      run({"render", "-c", "kelvaro-effect", "-i", "song.wav", "--find-sa", "-o", "out.wav"});
  expectSuccess(found);
  // rfind from position 0 can only match at the start, so this checks that the message begins with
  // the line.
  EXPECT_EQ(found.err.rfind("Sa = C#3 +12 cents\n", 0), 0u) << found.err;
  // The whole input is rendered, with the drone on it: not the input alone.
  const Sound out = readSound(file("out.wav"));
  EXPECT_EQ(out.frames(), static_cast<sf_count_t>(voice.size()));
  // Tuned as Sa on C#3 + 12 cents and some tenths would be: the general tuning 1, 12, tenths.
  const std::vector<float> tuned =
      rendered({"-c", "kelvaro-effect", "-i", "song.wav", "--find-sa", "-d", "1"}, "a.wav").samples;
  // The message gives whole cents while the tuning also has tenths, so the exact setting is not
  // known beforehand. Each value from -9 to 9 is rendered until one matches to the bit; a wrong
  // semitone or cent would leave all of them different.
  bool matched = false;
  for (int tenths = -9; tenths <= 9 && !matched; ++tenths) {
    matched = tuned == rendered({"-c", "kelvaro-effect", "-i", "song.wav", "-d", "1", "--set",
                                 "PR_G_SEMI=1", "--set", "PR_G_CENTS=12", "--set",
                                 "PR_G_TENTHS=" + std::to_string(tenths)},
                                "b.wav")
                          .samples;
  }
  EXPECT_TRUE(matched);

  // Noise has no Sa: one line, no render.
  std::vector<float> noise(voice.size());
  // A linear congruential generator with a fixed start, so the noise is the same on each run. The
  // unsigned product wraps by design. The top 24 bits divided by 2^23, less 1, give -1 up to just
  // under 1, scaled to 0.3.
  uint32_t x = 12345;
  for (float& s : noise) {
    x = x * 1664525u + 1013904223u;
    s = 0.3f * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
  }
  writeMono("noise.wav", noise);
  const ProgramRun none =
      run({"render", "-c", "kelvaro-effect", "-i", "noise.wav", "--find-sa", "-o", "none.wav"});
  EXPECT_EQ(none.exitCode, kExitFailed);
  EXPECT_EQ(none.err,
            "dronehost: noise.wav: no clear Sa in its first 15 s (no note held steadily enough); "
            "give --sa NOTE instead\n");
  EXPECT_FALSE(fs::exists(file("none.wav")));
}

// Without variation every pluck of a string is the same take at the same level: two renders
// with different seeds and no speed variation are alike.
TEST_F(DronehostRender, NoPluckVariationRepeatsTheSameDrone) {
  const Sound a = rendered({"-d", "6", "--variation", "0", "--seed", "1"}, "a.wav");
  const Sound b = rendered({"-d", "6", "--variation", "0", "--seed", "2"}, "b.wav");
  const Sound c = rendered({"-d", "6", "--seed", "2"}, "c.wav");
  EXPECT_EQ(a.samples, b.samples);
  // The same seed with the default variation sounds different, so the equality above comes from
  // --variation 0 and not from a seed without effect.
  EXPECT_NE(b.samples, c.samples);
}

TEST_F(DronehostRender, SeedMakesSpeedVariationRepeat) {
  // A gap set after the variation redraws the schedule at once, with the variation in it.
  const std::vector<std::string> varied = {"--set", "PR_G_FUZZ_AMOUNT=1", "--set",
                                           "PR_S_GAP_2=900", "-d", "4"};
  auto withSeed = [&](const char* seed, const std::string& output) {
    std::vector<std::string> args = varied;
    args.insert(args.end(), {"--seed", seed});
    return rendered(args, output);
  };
  const Sound a = withSeed("7", "a.wav");
  const Sound b = withSeed("7", "b.wav");
  const Sound c = withSeed("8", "c.wav");
  EXPECT_EQ(a.samples, b.samples);
  // A second seed has to change the render; otherwise the equality above would also hold with no
  // variation at all.
  EXPECT_NE(a.samples, c.samples);
}

TEST_F(DronehostRender, SoundFilesPlayOnTheirStrings) {
  writeSine(file("string.wav"), 44100, 1, 1.0, 0.8f);
  const Sound first = rendered({"-d", "2"}, "a.wav");
  const Sound withFile = rendered({"--file", "1=string.wav", "-d", "2"}, "b.wav");
  const Sound withAll = rendered({"--file", "all=string.wav", "-d", "2"}, "c.wav");
  EXPECT_NE(withFile.samples, first.samples);
  // The other strings must change too, so "all" has to reach further than string 1.
  EXPECT_NE(withAll.samples, withFile.samples);
  EXPECT_GT(withAll.peak(), 0.01f);
  // Built-in samples go by their resource names.
  expectSuccess(run({"render", "-q", "-d", "1", "--file", "2=::Pancham-20040724-Sa"}));
}

// The state saved by `state` restores parameters and sound files: a render from it is the
// render of the same options.
TEST_F(DronehostRender, StateRoundTripRestoresParametersAndFiles) {
  writeSine(file("string.wav"), 44100, 1, 1.0, 0.8f);
  // One list for both the saved state and the direct render, so the two cannot drift apart.
  const std::vector<std::string> options = {"-p", "3", "--set", "PR_G_SPEED=150", "--file",
                                            "2=string.wav"};
  std::vector<std::string> save = {"state", "-o", "s.aupreset"};
  save.insert(save.end(), options.begin(), options.end());
  expectSuccess(run(save));
  const std::string xml = slurp(folder.path / "s.aupreset");
  EXPECT_NE(xml.find("<plist"), std::string::npos);
  EXPECT_NE(xml.find("<key>vstdata</key>"), std::string::npos);

  std::vector<std::string> direct = options;
  direct.insert(direct.end(), {"-d", "3"});
  const Sound expected = rendered(direct, "direct.wav");
  const Sound restored = rendered({"--state", "s.aupreset", "-d", "3"}, "restored.wav");
  EXPECT_EQ(restored.samples, expected.samples);
  // Guards against options that make no audible difference, with which a state restoring nothing
  // would pass.
  EXPECT_NE(restored.samples, rendered({"-d", "3"}, "plain.wav").samples);
  // From another folder too: the file is kept by its absolute path.
  fixtures::TempDir elsewhere;
  fs::copy_file(folder.path / "s.aupreset", elsewhere.path / "s.aupreset");
  // Started without rendered, so the seed 1 that rendered gave the expected sound has to be
  // written out here.
  const ProgramRun r = runIn(elsewhere.path, {"render", "-q", "--state", "s.aupreset", "-d",
                                              "3", "--seed", "1", "-o", "r.wav"});
  expectSuccess(r);
  EXPECT_EQ(readSound(elsewhere.file("r.wav")).samples, expected.samples);
}

TEST_F(DronehostRender, BadInputIsOneLineAndLeavesNoFile) {
  writeSine(file("in44.wav"), 44100, 2, 1.0);
  writeSine(file("three.wav"), 48000, 3, 1.0);
  writeSine(file("in48.wav"), 48000, 2, 1.0);
  // A valid state of the other component, for the case that loads it into the tampura.
  expectSuccess(run({"state", "-c", "shruti", "-o", "shruti.aupreset"}));
  {
    std::ofstream(file("broken.aupreset")) << "<?xml version=\"1.0\"?><plist><dict><key>x";
    std::ofstream(file("text.wav")) << "not a sound";
    // Opening a FIFO for reading blocks until a writer comes, so a run that did not check the file
    // type first would hang the test.
    ASSERT_EQ(mkfifo(file("fifo.wav").c_str(), 0600), 0);
  }
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    // A part of the message, not the whole line.
    const char* message;
  };
  // The name holding a line break must come back escaped, as a backslash and an n, or the message
  // would take two lines.
  const Case cases[] = {
      {{"render", "-p", "99"}, kExitUsage, "-p/--preset '99'"},
      {{"render", "-p", "No such"}, kExitUsage, "-p/--preset 'No such'"},
      {{"render", "--set", "PR_NOPE=1"}, kExitUsage, "--set 'PR_NOPE'"},
      {{"render", "--set", "PR_G_SPEED=fast"}, kExitUsage, "'fast' is not a number"},
      {{"render", "--set", "PR_G_SPEED=1000"}, kExitUsage, "out of the range 25 to 300"},
      {{"render", "--variation", "101"}, kExitUsage, "--variation '101'"},
      {{"render", "--variation", "some"}, kExitUsage, "not a percentage from 0 to 100"},
      {{"render", "-c", "shruti", "--variation", "50"}, kExitFailed, "has no pluck variation"},
      {{"render", "-c", "shruti", "--set", "PR_G_SPEED=100"}, kExitUsage, "'PR_G_SPEED'"},
      {{"render", "--file", "2=missing.wav"}, kExitFailed, "--file 2=missing.wav: not found"},
      {{"render", "--file", "1=fifo.wav"}, kExitFailed, "fifo.wav: not a regular file (a FIFO)"},
      {{"render", "--file", "3=a\nb.wav"}, kExitFailed, "--file 3=a\\nb.wav: not found"},
      {{"render", "--file", "all=text.wav"}, kExitFailed, "all="},
      {{"state", "-o", "s.aupreset", "--file", "1=text.wav"}, kExitFailed, "text.wav"},
      {{"render", "--state", "missing.aupreset"}, kExitFailed, "missing.aupreset: not found"},
      {{"render", "--state", "broken.aupreset"}, kExitFailed, "broken.aupreset: not a"},
      {{"render", "--state", "text.wav"}, kExitFailed, "text.wav: not a readable state"},
      {{"render", "--state", "shruti.aupreset"}, kExitFailed, "not a state of the tampura"},
      {{"render", "-c", "tampura-effect", "-i", "in44.wav", "-r", "48000"}, kExitFailed,
       "in44.wav: sample rate 44100 Hz, but -r asks for 48000"},
      {{"render", "-c", "shruti-effect", "-i", "three.wav"}, kExitFailed, "three.wav"},
      {{"render", "-c", "shruti-effect", "-i", "missing.wav"}, kExitFailed, "missing.wav"},
      {{"render", "-c", "shruti-effect", "-i", "in48.wav", "-o", "no/out.wav"}, kExitFailed,
       "no/out.wav"},
      {{"state", "-o", "no/s.aupreset"}, kExitFailed, "no/s.aupreset: cannot be written"},
  };
  // Taken once, after the inputs above are made and before the first case. The names are sorted
  // because a directory iterator gives them in no set order.
  const auto before = [this] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }();
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err.rfind("dronehost: ", 0), 0u) << r.err;
    // The first line break must be the last character, which means exactly one line. An empty
    // message would pass this comparison, as both sides wrap to the same value, but the prefix
    // check above rejects it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder.path))
      after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "a failed run left a file behind";
  }
}

TEST_F(DronehostRender, ListShowsComponentsParametersAndPresets) {
  const ProgramRun all = run({"list"});
  expectSuccess(all);
  for (const char* text :
       {"tampura (Kelvaro, instrument)", "tampura-effect (Kelvaro Effect, effect)",
        "shruti (Miravel, instrument)", "shruti-effect (Miravel Effect, effect)",
        "PR_G_SPEED  \"Speed\"  25 to 300, default 100", "PR_MV_QUALITY",
        "0 Medium, 1 Correct, 2 High", "    0  Pancham\n"}) {
    EXPECT_NE(all.out.find(text), std::string::npos) << text;
  }
  const ProgramRun one = run({"list", "-c", "shruti"});
  expectSuccess(one);
  // The word may not appear anywhere, so this also excludes tampura-effect.
  EXPECT_EQ(one.out.find("tampura"), std::string::npos);
  EXPECT_NE(one.out.find("PR_MV_G_FADER"), std::string::npos);
}

TEST_F(DronehostRender, TheExtensionChoosesTheContainer) {
  struct Case {
    const char* output;
    std::vector<std::string> extra;
    // Container and sample encoding together, as libsndfile reports them. FLAC holds integers
    // only, so its default is 24-bit PCM instead of float.
    int format;
  };
  const Case cases[] = {
      {"d.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"d.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"d.flac", {"--format", "s16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"d.aiff", {"--format", "s24"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"d.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args = {"-d", "1"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Sound sound = rendered(args, c.output);
    EXPECT_EQ(sound.format, c.format);
    EXPECT_EQ(sound.frames(), 48000);
    EXPECT_GT(sound.peak(), 0.01f);
  }
}

// "-o -" is a WAVE stream on standard output, the same samples as the file; messages stay on
// stderr.
TEST_F(DronehostRender, StandardOutputTakesAWaveStream) {
  const ProgramRun r = run({"render", "-d", "1", "--seed", "3", "-o", "-"});
  expectSuccess(r);
  // Empty even without -q: the "wrote" message of a render to a file does not appear when the
  // sound goes to standard output.
  EXPECT_EQ(r.err, "");
  { std::ofstream(file("piped.wav"), std::ios::binary) << r.out; }
  const Sound piped = readSound(file("piped.wav"));
  const Sound direct = rendered({"-d", "1", "--seed", "3"}, "direct.wav");
  EXPECT_EQ(piped.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(piped.samples, direct.samples);
}

// Other programs read the float output without complaint.
TEST_F(DronehostRender, SoxReadsTheFloatOutputWithoutWarnings) {
  if (!onPath("sox")) GTEST_SKIP() << "no sox";
  expectSuccess(run({"render", "-q", "-d", "1", "-o", "d.wav"}));
  // The shell reads this line, hence the quotes around the folder. sox writes both the stat report
  // and its warnings to stderr, so the one log serves both checks below.
  const std::string command = "cd '" + folder.path.string() + "' && sox d.wav -n stat 2>log";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string log = slurp(folder.path / "log");
  EXPECT_NE(log.find("Samples read:"), std::string::npos) << log;
  EXPECT_EQ(log.find("WARN"), std::string::npos) << log;
}

TEST_F(DronehostRender, AnEffectFollowsItsInputsRateUnlessToldOtherwise) {
  // Half a second at 44100 Hz is the 22050 frames expected below, with neither -r nor -d given.
  writeSine(file("in.wav"), 44100, 2, 0.5);
  const Sound followed = rendered({"-c", "miravel-effect", "-i", "in.wav"}, "a.wav");
  EXPECT_EQ(followed.rate, 44100);
  EXPECT_EQ(followed.frames(), 22050);
  const ProgramRun r = run({"render", "-c", "miravel-effect", "-i", "in.wav", "-r", "48000"});
  EXPECT_EQ(r.exitCode, kExitFailed);
  EXPECT_NE(r.err.find("in.wav: sample rate 44100 Hz, but -r asks for 48000"), std::string::npos)
      << r.err;
}

TEST_F(DronehostRender, SwitchedOnStringsWithoutSoundFilesWarnOfSilence) {
  // The shruti box's fourth and fifth voices carry no file.
  const ProgramRun silent =
      run({"render", "-c", "miravel", "-d", "0.1", "--set", "PR_MV_S_1_ON=0", "--set",
           "PR_MV_S_2_ON=0", "--set", "PR_MV_S_3_ON=0", "--set", "PR_MV_S_4_ON=1"});
  expectSuccess(silent);
  EXPECT_NE(silent.err.find("warning: the switched-on strings (4) have no sound file"),
            std::string::npos)
      << silent.err;
  const ProgramRun sounding = run({"render", "-c", "miravel", "-d", "0.1"});
  expectSuccess(sounding);
  EXPECT_EQ(sounding.err.find("warning"), std::string::npos) << sounding.err;
}

TEST_F(DronehostRender, SetTakesKeysExactlyAndRefusesASharedName) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-c", "miravel", "--set", "Global Cents=3"},
       "--set 'Global Cents': the name of both PR_MV_G_CENTS and PR_MV_GT_CENTS; give the key"},
      {{"--set", "pr_g_fader=0"},
       "--set 'pr_g_fader': no such parameter of the tampura (see dronehost list)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"render", "-d", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun r = run(args);
    EXPECT_EQ(r.exitCode, kExitUsage);
    EXPECT_EQ(r.err, std::string("dronehost: ") + c.message + "\n");
  }
  // The key of one of the two parameters sharing the name is accepted where the name was refused.
  EXPECT_EQ(rendered({"-c", "miravel", "--set", "PR_MV_GT_CENTS=3", "-d", "1"}, "k.wav").rate,
            48000);
}

TEST_F(DronehostRender, AnyFileTheEngineTakesIsAccepted) {
  // Digital silence is a file like any other, and a float WAV (dronehost's own default output)
  // loads through the fallback decoder.
  writeSine(file("silence.wav"), 44100, 1, 1.0, 0.0f);
  expectSuccess(run({"render", "--file", "1=silence.wav", "-d", "0.5", "-o", "a.wav"}));
  // This output is the sound file of the next run, so the order matters.
  expectSuccess(run({"render", "-d", "1", "-o", "float.wav"}));
  expectSuccess(run({"render", "--file", "all=float.wav", "-d", "0.5", "-o", "b.wav"}));
}
