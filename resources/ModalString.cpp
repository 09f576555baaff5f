// SPDX-License-Identifier: ISC
#include "resources/ModalString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Solves A x = r in place (r becomes x) for a small dense matrix, with partial pivoting.
void solveLinear(double* a, double* r, size_t n) {
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < n; ++row) {
      if (std::abs(a[row * n + col]) > std::abs(a[pivot * n + col])) pivot = row;
    }
    if (pivot != col) {
      for (size_t k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
      std::swap(r[col], r[pivot]);
    }
    for (size_t row = col + 1; row < n; ++row) {
      const double f = a[row * n + col] / a[col * n + col];
      for (size_t k = col; k < n; ++k) a[row * n + k] -= f * a[col * n + k];
      r[row] -= f * r[col];
    }
  }
  for (size_t col = n; col-- > 0;) {
    for (size_t k = col + 1; k < n; ++k) r[col] -= a[col * n + k] * r[k];
    r[col] /= a[col * n + col];
  }
}

// sum a[i] b[i] in four interleaved partial sums: the fixed order of the source (the same bits in
// every build), with four independent chains instead of one.
double dot(const double* a, const double* b, size_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

ModalString::ModalString(const Material& material, std::optional<Bridge> bridge,
                         std::optional<Thread> thread, RaisedCosineWindow pluckWindow,
                         double sampleRate)
    : material_(material), k_(1.0 / sampleRate) {
  // The bridge's contact points, side by side across its window.
  std::vector<RaisedCosineWindow> bridgeWindows;
  if (bridge) {
    const int points = std::clamp(bridge->points, 1, static_cast<int>(kMaxContactPoints));
    const double share = bridge->window.width / points;
    for (int p = 0; p < points; ++p) {
      if (points == 1) {
        bridgeWindows.push_back(bridge->window);
        contacts_.emplace_back(bridge->stiffness, bridge->height);
        continue;
      }
      const double x = bridge->window.centre - 0.5 * bridge->window.width + share * (p + 0.5);
      const double fromCrest = (x - bridge->crestAt) / bridge->window.width;
      bridgeWindows.push_back({x, share});
      contacts_.emplace_back(bridge->stiffness / points,
                             bridge->height - bridge->fall * fromCrest * fromCrest);
    }
  }
  if (thread) {
    threadStiffness_ = thread->stiffness;
    threadDamping_ = thread->damping;
  }
  const double L = material.length;
  const double rho = material.massPerLength;
  const double T = material.tension;
  const double EI = material.bendingStiffness;
  const double norm = std::sqrt(2.0 / L);  // sine modes of unit norm over the length
  const double nyquist = 0.5 * sampleRate;
  std::vector<std::vector<double>> gBridge(bridgeWindows.size());
  for (int i = 1;; ++i) {
    const double beta = i * pi / L;
    const double omega = std::sqrt((T * beta * beta + EI * beta * beta * beta * beta) / rho);
    const double hz = omega / (2.0 * pi);
    if (hz > material.highestModeHz || hz >= nyquist) break;
    const double sigma = material.s0 + material.s1 * beta + material.s3 * beta * beta * beta;
    // The exact free decay over one step, q+ = A q - B q-, written in the centred form
    // (q+ - 2q + q-)/k^2 + 2 s* (q+ - q-)/(2k) + w*^2 q = f / rho that the forces join.
    const double damped = std::sqrt(std::max(omega * omega - sigma * sigma, 0.0));
    const double A = 2.0 * std::exp(-sigma * k_) * std::cos(damped * k_);
    const double B = std::exp(-2.0 * sigma * k_);
    const double sk = (1.0 - B) / (1.0 + B);
    Mode m{};
    m.beta = beta;
    m.a = A;
    m.b = B;
    m.c = k_ * k_ / (rho * (1.0 + sk));
    m.omegaStar2 = (2.0 - 2.0 * A / (1.0 + B)) / (k_ * k_);
    m.gThread = thread ? norm * thread->window.projectSine(beta) : 0.0;
    m.gPluck = norm * pluckWindow.projectSine(beta);
    m.endWeight = norm * (T * beta + EI * beta * beta * beta);
    modes_.push_back(m);
    for (size_t p = 0; p < bridgeWindows.size(); ++p)
      gBridge[p].push_back(norm * bridgeWindows[p].projectSine(beta));
    mCC_ += m.c * m.gThread * m.gThread;
  }
  const size_t n = modes_.size(), points = contacts_.size();
  for (const std::vector<double>& g : gBridge) gBridge_.insert(gBridge_.end(), g.begin(), g.end());
  cBridge_.resize(gBridge_.size());
  for (size_t p = 0; p < points; ++p) {
    for (size_t i = 0; i < n; ++i) cBridge_[p * n + i] = modes_[i].c * gBridge_[p * n + i];
  }
  for (size_t i = 0; i < n; ++i) {
    const Mode& m = modes_[i];
    a_.push_back(m.a);
    b_.push_back(m.b);
    cPluck_.push_back(m.c * m.gPluck);
    gThread_.push_back(m.gThread);
    cThread_.push_back(m.c * m.gThread);
    endWeight_.push_back(m.endWeight);
    // Mode i + 1 meets the nut with the slope cos((i + 1) pi) = (-1)^(i + 1).
    nutWeight_.push_back(i % 2 == 0 ? -m.endWeight : m.endWeight);
  }
  std::vector<double> mBB(points * points, 0.0);
  mBC_.assign(points, 0.0);
  for (size_t p = 0; p < points; ++p) {
    for (size_t i = 0; i < n; ++i) mBC_[p] += modes_[i].c * gBridge[p][i] * modes_[i].gThread;
    for (size_t r = 0; r < points; ++r) {
      for (size_t i = 0; i < n; ++i)
        mBB[p * points + r] += modes_[i].c * gBridge[p][i] * gBridge[r][i];
    }
  }
  // The thread's force is linear in its position, so its share of every contact's response is
  // known in advance: F_c = -tA y_c+ + (terms of the past), tA fixed by the step.
  const double tA = 0.5 * threadStiffness_ + 0.5 * threadDamping_ / k_;
  mEff_.assign(points * points, 0.0);
  for (size_t p = 0; p < points; ++p) {
    for (size_t r = 0; r < points; ++r) {
      mEff_[p * points + r] =
          mBB[p * points + r] - tA * mBC_[p] * mBC_[r] / (1.0 + tA * mCC_);
    }
  }
  q_.assign(n, 0.0);
  qPrev_.assign(n, 0.0);
  qNext_.assign(n, 0.0);
  for (auto* v : {&yBridge_, &yBridgePrev_, &yBridgeFree_, &yBridgeNext_, &force_})
    v->assign(points, 0.0);
}

void ModalString::solveContacts() {
  const size_t points = contacts_.size();
  if (points == 0) return;
  if (points == 1) {
    const BridgeContact::Step s =
        contacts_[0].solve(yBridgePrev_[0], yBridgeFree_[0] - yBridgePrev_[0], mEff_[0]);
    force_[0] = s.force;
    yBridgeNext_[0] = yBridgePrev_[0] + s.change;
    return;
  }
  // The points' changes u solve u = b + M F(u), M = mEff_, F the points' discrete gradients:
  // the gradient of a strictly convex function set to zero, so there is one solution. Newton's
  // method from the free motion, each step halved until the residual falls.
  double* u = yBridgeNext_.data();  // the changes, until the end
  std::array<double, kMaxContactPoints> b{}, residual{}, slope{}, trial{}, delta{};
  std::array<double, kMaxContactPoints * kMaxContactPoints> jacobian{};
  double scale = 0.0;
  for (size_t p = 0; p < points; ++p) {
    b[p] = yBridgeFree_[p] - yBridgePrev_[p];
    u[p] = b[p];
    scale = std::max(scale, std::abs(b[p]));
  }
  auto evaluate = [&](const double* x, double* r, double* derivative) {
    double largest = 0.0;
    for (size_t p = 0; p < points; ++p) {
      const BridgeContact::Slope s = contacts_[p].forceAt(yBridgePrev_[p], x[p]);
      force_[p] = s.force;
      if (derivative) derivative[p] = s.derivative;
    }
    for (size_t p = 0; p < points; ++p) {
      double v = x[p] - b[p];
      for (size_t q = 0; q < points; ++q) v -= mEff_[p * points + q] * force_[q];
      r[p] = v;
      largest = std::max(largest, std::abs(v));
    }
    return largest;
  };
  const double tolerance = 1e-14 * scale + 1e-24;
  double error = evaluate(u, residual.data(), slope.data());
  for (int iteration = 0; iteration < 100 && error > tolerance; ++iteration) {
    // J = I - M diag(F'), solved by elimination with partial pivoting: with F' <= 0 and M
    // positive definite, every eigenvalue of J is at least 1.
    for (size_t p = 0; p < points; ++p) {
      for (size_t q = 0; q < points; ++q)
        jacobian[p * points + q] = (p == q ? 1.0 : 0.0) - mEff_[p * points + q] * slope[q];
      delta[p] = -residual[p];
    }
    solveLinear(jacobian.data(), delta.data(), points);
    double step = 1.0, next = error;
    for (int halving = 0; halving < 40; ++halving, step *= 0.5) {
      for (size_t p = 0; p < points; ++p) trial[p] = u[p] + step * delta[p];
      next = evaluate(trial.data(), residual.data(), slope.data());
      if (next < error) break;
    }
    if (next >= error) break;  // as close as rounding allows
    std::copy(trial.begin(), trial.begin() + static_cast<long>(points), u);
    error = next;
  }
  // The forces for the accepted changes (the last evaluation may have been a rejected trial).
  evaluate(u, residual.data(), nullptr);
  for (size_t p = 0; p < points; ++p) yBridgeNext_[p] = yBridgePrev_[p] + u[p];
}

void ModalString::step(double pluckForce) {
  const size_t n = modes_.size(), points = contacts_.size();
  // Free motion with the pluck, and where it would put the bridge and thread contacts.
  double* next = qNext_.data();
  const double* q = q_.data();
  const double* qPrev = qPrev_.data();
  for (size_t i = 0; i < n; ++i)
    next[i] = a_[i] * q[i] - b_[i] * qPrev[i] + cPluck_[i] * pluckForce;
  const double yC = dot(gThread_.data(), next, n);
  const double end = dot(endWeight_.data(), q, n);
  const double nut = dot(nutWeight_.data(), q, n);
  // Thread: F_c = -k_c (y+ + y-)/2 - r_c (y+ - y-)/(2k) = -tA y+ + tB, linear in y+.
  const double tA = 0.5 * threadStiffness_ + 0.5 * threadDamping_ / k_;
  const double tB = (-0.5 * threadStiffness_ + 0.5 * threadDamping_ / k_) * yThreadPrev_;
  // y_c+ = yC + mCC F_c + sum_p mBC_p F_p, solved for y_c+ as a function of the F_p.
  const double threadScale = 1.0 / (1.0 + tA * mCC_);
  const double yThreadFree = (yC + mCC_ * tB) * threadScale;
  for (size_t p = 0; p < points; ++p) {
    // y_p+ = this + sum_r mEff_pr F_r once the thread has taken its share.
    yBridgeFree_[p] = dot(&gBridge_[p * n], next, n) + mBC_[p] * (-tA * yThreadFree + tB);
  }
  solveContacts();
  double yCNext = yThreadFree, fBridge = 0.0;
  for (size_t p = 0; p < points; ++p) {
    yCNext += mBC_[p] * threadScale * force_[p];
    fBridge += force_[p];
  }
  const double fC = -tA * yCNext + tB;
  for (size_t i = 0; i < n; ++i) next[i] += cThread_[i] * fC;
  for (size_t p = 0; p < points; ++p) {
    const double* cb = &cBridge_[p * n];
    const double f = force_[p];
    for (size_t i = 0; i < n; ++i) next[i] += cb[i] * f;
  }
  qPrev_.swap(q_);
  q_.swap(qNext_);
  yBridgePrev_.swap(yBridge_);
  yBridge_.swap(yBridgeNext_);
  yThreadPrev_ = yThread_;
  yThread_ = yCNext;
  // The end support, the bridge and the thread all stand on the bridge: their forces add.
  bridgeF_ = end - fBridge - fC;
  nutF_ = nut;
}

double ModalString::bridgeForce() const { return bridgeF_; }
double ModalString::nutForce() const { return nutF_; }

double ModalString::energy() const {
  double e = 0.0;
  for (size_t i = 0; i < modes_.size(); ++i) {
    const double v = (q_[i] - qPrev_[i]) / k_;
    e += 0.5 * material_.massPerLength * (v * v + modes_[i].omegaStar2 * q_[i] * qPrev_[i]);
  }
  for (size_t p = 0; p < contacts_.size(); ++p)
    e += 0.5 * (contacts_[p].potential(yBridge_[p]) + contacts_[p].potential(yBridgePrev_[p]));
  e += 0.25 * threadStiffness_ * (yThread_ * yThread_ + yThreadPrev_ * yThreadPrev_);
  return e;
}

double ModalString::modeFrequency(size_t i) const {
  const double beta = modes_[i].beta;
  const double w2 =
      (material_.tension * beta * beta + material_.bendingStiffness * beta * beta * beta * beta) /
      material_.massPerLength;
  return std::sqrt(w2) / (2.0 * pi);
}

double ModalString::modeDecay(size_t i) const {
  const double beta = modes_[i].beta;
  return material_.s0 + material_.s1 * beta + material_.s3 * beta * beta * beta;
}
