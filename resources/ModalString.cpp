#include "ModalString.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;
}

ModalString::ModalString(const Material& material, std::optional<Bridge> bridge,
                         std::optional<Thread> thread, RaisedCosineWindow pluckWindow,
                         double sampleRate)
    : material_(material), k_(1.0 / sampleRate) {
  if (bridge) contact_.emplace(bridge->stiffness, bridge->height);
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
    m.gBridge = bridge ? norm * bridge->window.projectSine(beta) : 0.0;
    m.gThread = thread ? norm * thread->window.projectSine(beta) : 0.0;
    m.gPluck = norm * pluckWindow.projectSine(beta);
    m.endWeight = norm * (T * beta + EI * beta * beta * beta);
    modes_.push_back(m);
    mBB_ += m.c * m.gBridge * m.gBridge;
    mBC_ += m.c * m.gBridge * m.gThread;
    mCC_ += m.c * m.gThread * m.gThread;
  }
  q_.assign(modes_.size(), 0.0);
  qPrev_.assign(modes_.size(), 0.0);
  qNext_.assign(modes_.size(), 0.0);
}

void ModalString::step(double pluckForce) {
  const size_t n = modes_.size();
  // Free motion with the pluck, and where it would put the bridge and thread contacts.
  double yB = 0.0, yC = 0.0, end = 0.0, nut = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const Mode& m = modes_[i];
    const double free = m.a * q_[i] - m.b * qPrev_[i] + m.c * m.gPluck * pluckForce;
    qNext_[i] = free;
    yB += m.gBridge * free;
    yC += m.gThread * free;
    end += m.endWeight * q_[i];
    // Mode i + 1 meets the nut with the slope cos((i + 1) pi) = (-1)^(i + 1).
    nut += (i % 2 == 0 ? -m.endWeight : m.endWeight) * q_[i];
  }
  // Thread: F_c = -k_c (y+ + y-)/2 - r_c (y+ - y-)/(2k) = -tA y+ + tB, linear in y+.
  const double tA = 0.5 * threadStiffness_ + 0.5 * threadDamping_ / k_;
  const double tB = (-0.5 * threadStiffness_ + 0.5 * threadDamping_ / k_) * yThreadPrev_;
  // y_c+ = yC + mCC F_c + mBC F_b, solved for y_c+ as a function of F_b.
  const double threadScale = 1.0 / (1.0 + tA * mCC_);
  const double yThreadFree = (yC + mCC_ * tB) * threadScale;
  const double yThreadPerF = mBC_ * threadScale;
  double fB = 0.0;
  double yBNext = yB + mBC_ * (-tA * yThreadFree + tB);
  if (contact_) {
    // y_b+ = s + m F_b once the thread has taken its share.
    const double mEff = mBB_ - tA * mBC_ * yThreadPerF;
    const BridgeContact::Step s = contact_->solve(yBridgePrev_, yBNext - yBridgePrev_, mEff);
    fB = s.force;
    yBNext = yBridgePrev_ + s.change;
  }
  const double yCNext = yThreadFree + yThreadPerF * fB;
  const double fC = -tA * yCNext + tB;
  for (size_t i = 0; i < n; ++i) {
    const Mode& m = modes_[i];
    qNext_[i] += m.c * (m.gBridge * fB + m.gThread * fC);
  }
  qPrev_.swap(q_);
  q_.swap(qNext_);
  yBridgePrev_ = yBridge_;
  yBridge_ = yBNext;
  yThreadPrev_ = yThread_;
  yThread_ = yCNext;
  // The end support, the bridge and the thread all stand on the bridge: their forces add.
  bridgeF_ = end - fB - fC;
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
  if (contact_) e += 0.5 * (contact_->potential(yBridge_) + contact_->potential(yBridgePrev_));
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
