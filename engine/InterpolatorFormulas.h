// SPDX-License-Identifier: ISC
// The interpolators' arithmetic as templates over D = double, or a vector of doubles (or floats,
// for the linear one) holding one frame per lane: the arithmetic is the same, lane by lane. The
// quotients by small constants come from a Division policy; any correctly rounded division gives
// the same bits.
//
// No include guard, on purpose: Interpolators.h includes this into namespace `formulas` for the
// code for any processor, and each instruction set's kernel file includes it into a namespace of
// its own inside its target region, so that every copy is compiled for its instruction set alone
// and no wide instruction reaches code that other processors run.

// The division policy for lanes with a fused multiply-add (Lanes::fma(a, b, c) = a * b + c
// rounded once, Lanes::broadcast(x)): two operations, the bits of a true division (see
// reciprocalOf).
template <class Lanes>
struct FusedDivisionOf {
  template <int Divisor, class D>
  static void divide(const D& a, D& quotient) {
    constexpr Reciprocal r = reciprocalOf(Divisor);
    quotient = Lanes::fma(a, Lanes::broadcast(r.hi), a * Lanes::broadcast(r.lo));
  }
};

template <class F>
inline F linearOf(const F& f, const F& y0, const F& y1) {
  return y1 + (f - 1.0f) * (y1 - y0);
}

// Cubic Lagrange through (0, y0) ... (3, y3), at t.
template <class D, class Division>
inline D cubicOf(const D& t, const D& y0, const D& y1, const D& y2, const D& y3) {
  D sixth;
  Division::template divide<6>(y3 - y0, sixth);
  const D c3 = 0.5 * (y1 - y2) + sixth;
  const D c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
  const D c1 = y1 - y0 - c3 - c2;
  return y0 + t * (c1 + t * (c2 + t * c3));
}

template <class D>
struct QuinticWeightsOf {
  D w[6];
};

// Weight k of the quintic at t is the product, over j != k in ascending order, of the rounded
// quotients (t - j) / (k - j). For t in [2, 3) every t - j is exact. A quotient by +-1, +-2 or
// +-4 is exact, and a sign or a power of two moves through a rounded product without changing
// its bits, so each weight is the product of the t - j with the signs and powers of two gathered
// into one of its quotients by 3 or 5: weight 0, for instance, is
// (t-1)/-1 * (t-2)/-2 * (t-3)/-3 * (t-4)/-4 * (t-5)/-5 = (t-1) * (t-2) * ((t-3)/24) * (t-4) *
// ((t-5)/-5), with the products rounded in the same order.
template <class D, class Division>
inline QuinticWeightsOf<D> quinticWeights(const D& t) {
  const D a0 = t, a1 = t - 1.0, a2 = t - 2.0, a3 = t - 3.0, a4 = t - 4.0, a5 = t - 5.0;
  D w0a, w0b, w1, w2, w3, w4, w5a, w5b;
  Division::template divide<24>(a3, w0a);
  Division::template divide<-5>(a5, w0b);
  Division::template divide<24>(a4, w1);
  Division::template divide<-12>(a5, w2);
  Division::template divide<12>(a0, w3);
  Division::template divide<-24>(a1, w4);
  Division::template divide<40>(a0, w5a);
  Division::template divide<3>(a2, w5b);
  return {{
      (((a1 * a2) * w0a) * a4) * w0b,
      (((a0 * a2) * a3) * w1) * a5,
      (((a0 * a1) * a3) * a4) * w2,
      (((w3 * a1) * a2) * a4) * a5,
      (((a0 * w4) * a2) * a3) * a5,
      (((w5a * a1) * w5b) * a3) * a4,
  }};
}

// The weighted sum in ascending tap order; w[k] is weight k of the frame and y(k) its tap k.
template <class D, class Tap>
inline D quinticSumOf(const D (&w)[6], const Tap& y) {
  return y(0) * w[0] + y(1) * w[1] + y(2) * w[2] + y(3) * w[3] + y(4) * w[4] + y(5) * w[5];
}

template <class D>
inline D quinticSumOf(const D (&w)[6], const D (&y)[6]) {
  return quinticSumOf(w, [&y](int m) { return y[m]; });
}
