// SPDX-License-Identifier: ISC
// The interpolating kernels for one instruction set, written once over its lanes. No include
// guard, on purpose: each instruction set's kernel file includes it, with InterpolatorFormulas.h
// before it, into a namespace of its own inside its target region, so that all of it compiles
// for that instruction set alone. Render thread.
//
// Lanes provides: width (frames per vector) and groups (vectors per run); Vec and FVec (width
// doubles and floats) and Index (width int32_t, a vector whose lanes stay in registers);
// either closedForm = false and positions(next, step): width positions from next on, one step
// apart, next moved past them, or closedForm = true and run(start, increment, g): vector g of a
// run, start + n * increment for its frames n, with one fused rounding; index(p, i, di): the
// frame indexes of p, as integers and as doubles; toFloat(v); taps<N>(x, i, limit, y) and
// taps2(x, i, limit, y): y[m] = x[i[lane] + m] as doubles (N = 4 or 6) or floats (2), reading
// nothing at or past x + limit; loadFloats(p) and storeFloats(out, v); Division, the quotient
// policy of the interpolators. Lanes that convert floats to doubles as they load them say
// rowTaps and give, in place of taps<N>: tapRows<N, C>(x, i, limit, rows), rows[c][m][lane] =
// x[c][i[lane] + m]; fromRow(p), the floats at p as doubles; and consecutive(i), true when the
// lanes' indexes follow one another, so that the rows lie in the sample itself. Lanes that
// serve the linear interpolator alone may give, in place of index and toFloat,
// indexAndFraction(p, i, f): the indexes and the fractions float(p) - float(i); and may add
// taps2<C>(x, i, region, y): both taps of C channels x[c] at once, false (nothing read) where
// they cannot.

template <class Lanes>
struct LaneKernels {
  using Vec = typename Lanes::Vec;
  using FVec = typename Lanes::FVec;
  using Index = typename Lanes::Index;
  using Division = typename Lanes::Division;
  static constexpr int width = Lanes::width;
  static constexpr uint32_t runFrames = width * Lanes::groups;

  // The N taps of `width` frames whose indexes i grow from lane to lane: read(source, indexes,
  // limit) with the sample itself or, where the last lane's taps reach past the end of the
  // region, with rows of their own read circularly.
  template <int N, class Read>
  static void withTaps(const float* x, const Index& i, const PlaybackRegion& r, Read read) {
    if (__builtin_expect(i[width - 1] < r.endMinus[N - 1], 1)) {
      read(x, i, r.end);
      return;
    }
    float rows[width * N];
    Index row;
    for (int32_t lane = 0; lane < width; ++lane) {
      for (int32_t m = 0; m < N; ++m) rows[lane * N + m] = x[r.tap(i[lane], m)];
      row[lane] = lane * N;
    }
    read(rows, row, width * N);
  }

  template <int N>
  static void taps(const float* x, const Index& i, const PlaybackRegion& r, Vec (&y)[N]) {
    withTaps<N>(x, i, r, [&y](const float* s, const Index& at, int32_t limit) {
      Lanes::template taps<N>(s, at, limit, y);
    });
  }

  // Taps as rows of floats for lanes that convert them as they are loaded: rows[c][m] = tap m
  // of the lanes in channel c. Where the last lane's taps reach past the end of the region they
  // are read circularly, tap by tap.
  template <int N, int C>
  static void tapRows(const BlockChannels& ch, const Index& i, const PlaybackRegion& r,
                      float (&rows)[C][N][width]) {
    if (__builtin_expect(i[width - 1] < r.endMinus[N - 1], 1)) {
      Lanes::template tapRows<N, C>(ch.in, i, r.end, rows);
      return;
    }
    for (int c = 0; c < C; ++c)
      for (int32_t m = 0; m < N; ++m)
        for (int32_t lane = 0; lane < width; ++lane) rows[c][m][lane] = ch.in[c][r.tap(i[lane], m)];
  }

  static void taps(const float* x, const Index& i, const PlaybackRegion& r, FVec (&y)[2]) {
    withTaps<2>(x, i, r, [&y](const float* s, const Index& at, int32_t limit) {
      Lanes::taps2(s, at, limit, y);
    });
  }

  // Both taps of each rendered channel: where the lanes can, all of them at once (they say
  // whether they could), otherwise channel by channel.
  template <int Channels>
  static void taps(const BlockChannels& ch, const Index& i, const PlaybackRegion& r,
                   FVec (&y)[Channels][2]) {
    if constexpr (requires { Lanes::template taps2<Channels>(ch.in, i, r, y); }) {
      if (Lanes::template taps2<Channels>(ch.in, i, r, y)) return;
    }
#pragma GCC unroll 2
    for (int c = 0; c < Channels; ++c) taps(ch.in[c], i, r, y[c]);
  }

  // Output frames k ... of channel c (and of channel 1 too where a mono layout feeds both), as
  // BlockChannels::put does them one by one.
  static void putChannel(const BlockChannels& ch, int c, uint32_t k, FVec v) {
    const BlockOutput& o = ch.output;
    if (o.mix != BlockMix::Write) {
      v = v * o.level;
      if (o.mix == BlockMix::Add) v = Lanes::loadFloats(ch.out[c] + k) + v;
    }
    Lanes::storeFloats(ch.out[c] + k, v);
  }

  template <bool Stereo>
  static void put(const BlockChannels& ch, int c, uint32_t k, const FVec& v) {
    putChannel(ch, c, k, v);
    if (!Stereo && ch.output.monoToBoth) putChannel(ch, 1, k, v);
  }

  // The frame indexes i of p and the fractions float(p) - float(i), from the lanes where they
  // compute them on their own.
  static void indexAndFraction(const Vec& p, Index& i, FVec& f) {
    if constexpr (requires { Lanes::indexAndFraction(p, i, f); }) {
      Lanes::indexAndFraction(p, i, f);
    } else {
      Vec di;
      Lanes::index(p, i, di);
      f = Lanes::toFloat(p) - Lanes::toFloat(di);
    }
  }

  // The frames of a run at positions p into out[c] + k ..., for each rendered channel: every
  // vector's indexes and fractions first, then every vector's taps, then the interpolations, so
  // that the loads of one vector need not wait behind the arithmetic of the next.
  struct Linear {
    using Frame = LinearFrame;
    template <bool Stereo>
    static void run(const BlockChannels& ch, uint32_t k, const Vec (&p)[Lanes::groups],
                    const PlaybackRegion& r) {
      Index i[Lanes::groups];
      FVec f[Lanes::groups];
#pragma GCC unroll 8
      for (int g = 0; g < Lanes::groups; ++g) indexAndFraction(p[g], i[g], f[g]);
      FVec y[Lanes::groups][Stereo ? 2 : 1][2];
#pragma GCC unroll 8
      for (int g = 0; g < Lanes::groups; ++g) taps(ch, i[g], r, y[g]);
#pragma GCC unroll 8
      for (int g = 0; g < Lanes::groups; ++g) {
#pragma GCC unroll 2
        for (int c = 0; c < (Stereo ? 2 : 1); ++c)
          put<Stereo>(ch, c, k + g * width, linearOf(f[g], y[g][c][0], y[g][c][1]));
      }
    }
  };

  // Lanes that convert taps from floats as they load them take the taps of every channel as
  // rows, which keeps them out of the registers the weights need.
  static constexpr bool takesTapRows = requires { Lanes::rowTaps; };

  // use(c, tap) for each of C channels, tap(m) giving tap m of every lane as doubles: straight
  // from the sample where the lanes' indexes follow one another (the rows then lie in it, one
  // frame apart) and the last lane's taps lie in the region, from rows gathered for them
  // elsewhere.
  template <int N, int C, class Use>
  static void withTapRows(const BlockChannels& ch, const Index& i, const PlaybackRegion& r,
                          Use use) {
    if (__builtin_expect(Lanes::consecutive(i) && i[width - 1] < r.endMinus[N - 1], 1)) {
#pragma GCC unroll 2
      for (int c = 0; c < C; ++c)
        use(c, [x = ch.in[c] + i[0]](int m) { return Lanes::fromRow(x + m); });
      return;
    }
    alignas(32) float rows[C][N][width];
    tapRows<N>(ch, i, r, rows);
#pragma GCC unroll 2
    for (int c = 0; c < C; ++c)
      use(c, [&row = rows[c]](int m) { return Lanes::fromRow(row[m]); });
  }

  struct Cubic {
    using Frame = CubicFrame;
    template <bool Stereo>
    static void render(const BlockChannels& ch, uint32_t k, const Vec& p, const PlaybackRegion& r) {
      constexpr int channels = Stereo ? 2 : 1;
      Index i;
      Vec di;
      Lanes::index(p, i, di);
      const Vec t = p + 1.0 - di;
      const auto put4 = [&](int c, const Vec (&y)[4]) {
        put<Stereo>(ch, c, k, Lanes::toFloat(cubicOf<Vec, Division>(t, y[0], y[1], y[2], y[3])));
      };
      if constexpr (takesTapRows) {
        withTapRows<4, channels>(ch, i, r, [&put4](int c, const auto& tap) {
          put4(c, {tap(0), tap(1), tap(2), tap(3)});
        });
      } else {
#pragma GCC unroll 2
        for (int c = 0; c < channels; ++c) {
          Vec y[4];
          taps<4>(ch.in[c], i, r, y);
          put4(c, y);
        }
      }
    }
  };

  struct Quintic {
    using Frame = QuinticFrame;
    template <bool Stereo>
    static void render(const BlockChannels& ch, uint32_t k, const Vec& p, const PlaybackRegion& r) {
      constexpr int channels = Stereo ? 2 : 1;
      Index i;
      Vec di;
      Lanes::index(p, i, di);
      if constexpr (takesTapRows) {
        const QuinticWeightsOf<Vec> w = quinticWeights<Vec, Division>(p + 2.0 - di);
        withTapRows<6, channels>(ch, i, r, [&](int c, const auto& tap) {
          put<Stereo>(ch, c, k, Lanes::toFloat(quinticSumOf(w.w, tap)));
        });
      } else {
        Vec y[channels][6];
#pragma GCC unroll 2
        for (int c = 0; c < channels; ++c) taps<6>(ch.in[c], i, r, y[c]);
        const QuinticWeightsOf<Vec> w = quinticWeights<Vec, Division>(p + 2.0 - di);
#pragma GCC unroll 2
        for (int c = 0; c < channels; ++c)
          put<Stereo>(ch, c, k, Lanes::toFloat(quinticSumOf(w.w, y[c])));
      }
    }
  };

  // Runs of frames as long as the last step of a run stays below the end of the region (the
  // positions only grow, so then all the run's steps do); frame by frame elsewhere, for a run's
  // worth of frames before the next try.
  template <class Interpolator, bool Stereo>
  static void render(const BlockChannels& ch, uint32_t frames, double step,
                     const PlaybackRegion& r, BlockCursor& c) {
    using Frame = typename Interpolator::Frame;
    double position = c.position;
    [[maybe_unused]] PositionRuns runs;
    uint32_t k = 0;
    while (k < frames) {
      if (frames - k >= runFrames) {
        Vec p[Lanes::groups];
        double next = position;
        if constexpr (Lanes::closedForm) {
          if (!runs.holds(position)) runs.aim(position, step);
          next = runs.usable ? __builtin_fma(runFrames, runs.increment, position) : runs.upper;
          if (!(next < runs.upper)) next = r.endFrame;  // frame by frame for a while
#pragma GCC unroll 8
          for (int g = 0; g < Lanes::groups; ++g) p[g] = Lanes::run(position, runs.increment, g);
        } else {
#pragma GCC unroll 8
          for (Vec& v : p) v = Lanes::positions(next, step);
        }
        if (next < r.endFrame) {
          // A whole run at once where the interpolator renders it so, else vector by vector.
          if constexpr (requires { Interpolator::template run<Stereo>(ch, k, p, r); }) {
            Interpolator::template run<Stereo>(ch, k, p, r);
          } else {
#pragma GCC unroll 8
            for (int g = 0; g < Lanes::groups; ++g)
              Interpolator::template render<Stereo>(ch, k + g * width, p[g], r);
          }
          position = next;
          k += runFrames;
          continue;
        }
      }
      const uint32_t until = frames - k > runFrames ? k + runFrames : frames;
      for (; k < until; ++k)
        if (!renderOneFrame<Frame, Stereo>(ch, k, frames, position, step, r, c)) return;
    }
    c.position = position;
  }

  // The table entries: [quality][stereo].
  template <class Interpolator, bool Stereo>
  [[gnu::flatten]] static void entry(const BlockChannels& ch, uint32_t frames, double step,
                                     const PlaybackRegion& r, BlockCursor& c) {
    render<Interpolator, Stereo>(ch, frames, step, r, c);
  }

  static constexpr KernelTable table(InstructionSet set) {
    return {set,
            {{&entry<Linear, false>, &entry<Linear, true>},
             {&entry<Cubic, false>, &entry<Cubic, true>},
             {&entry<Quintic, false>, &entry<Quintic, true>}}};
  }
};
