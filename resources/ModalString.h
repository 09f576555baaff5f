// SPDX-License-Identifier: ISC
#pragma once

#include <optional>
#include <vector>

#include "resources/BridgeContact.h"
#include "resources/RaisedCosineWindow.h"

// A stiff, lossy string with simply supported ends, expanded in its sine modes, with three
// spatially spread forces: the one-sided contact of the bridge near the end x = 0, the cotton
// thread between that end and the bridge (a spring-damper the string never leaves), and an
// external force (the pluck).
//
// Each mode steps with its exact frequency and decay; each bridge contact's force is a two-point
// discrete gradient and the thread force a centred spring-damper, so a bridge of one contact
// point solves one scalar equation in closed form per step, and a curved bridge of several
// solves the points' coupled equations by Newton's method (they set the gradient of a strictly
// convex function to zero: one solution, found to rounding). The numerical energy (energy())
// can only fall by the damping: the scheme is stable for any stiffness and step. The one rule
// is that no mode lies above Nyquist.
class ModalString {
public:
  static constexpr size_t kMaxContactPoints = 8;

  struct Material {
    double length = 1.0;                // m
    double massPerLength = 4.83e-4;     // kg/m
    double tension = 33.1;              // N
    double bendingStiffness = 6.03e-5;  // E I, N m^2
    // Decay rate of mode i: s0 + s1 beta_i + s3 beta_i^3 (1/s), beta_i its wavenumber.
    double s0 = 0.6;
    double s1 = 6.5e-3;
    double s3 = 5.0e-6;
    double highestModeHz = 20000.0;  // modes above are left out
  };
  struct Bridge {
    RaisedCosineWindow window{0.010, 0.002};
    double stiffness = 4.39e8;  // N/m
    double height = 0.0;        // m; at 0 the string at rest just touches it
    // A curved bridge: `points` contacts side by side across the window, each as wide as its
    // share and as stiff, the surface falling away from its crest at crestAt (m) as a parabola,
    // `fall` (m) lower at a distance of the whole width. A string swinging wide lies on more
    // of it; as it quietens, the contact draws in towards the crest.
    int points = 1;  // at most kMaxContactPoints
    double crestAt = 0.010;
    double fall = 0.0;
  };
  struct Thread {
    RaisedCosineWindow window{0.005, 0.0012};
    double stiffness = 1.2e5;  // N/m
    double damping = 0.5;      // kg/s
  };

  // bridge or thread may be absent. The pluck acts over pluckWindow.
  ModalString(const Material& material, std::optional<Bridge> bridge, std::optional<Thread> thread,
              RaisedCosineWindow pluckWindow, double sampleRate);

  // Advances one step with the external force (N) at the current time.
  void step(double pluckForce);

  // Forces on the supports in the last step (N): the end at x = 0 with the bridge and the
  // thread (the structure they all stand on), and the nut at x = L.
  double bridgeForce() const;
  double nutForce() const;

  // The scheme's energy between the last two steps (J): kinetic and potential energy of the
  // modes, the bridge's and the thread's potential. Without damping and external force it is
  // conserved to rounding.
  double energy() const;

  size_t modeCount() const { return modes_.size(); }
  double modeFrequency(size_t i) const;  // Hz, without bridge and thread
  double modeDecay(size_t i) const;      // 1/s

private:
  struct Mode {
    double beta;        // wavenumber
    double a, b;        // free update: q+ = a q - b q-
    double c;           // response of q+ to a unit modal force
    double omegaStar2;  // the scheme's squared frequency (energy form)
    double gThread, gPluck;
    double endWeight;  // force at x = 0 per unit q
  };

  // Solves the contacts' forces for this step, given where the free motion (with the thread's
  // known part) would put each contact: fills force_ and yBridgeNext_.
  void solveContacts();

  const Material material_;
  const double k_;  // time step, s
  std::vector<BridgeContact> contacts_;  // the bridge's contact points, none without a bridge
  double threadStiffness_ = 0.0;
  double threadDamping_ = 0.0;
  std::vector<Mode> modes_;
  // gBridge_[p * modes + i]: how mode i feels contact point p; cBridge_ the same times the
  // mode's response c. The per-step loops read these mode-contiguous arrays (structure of
  // arrays) so that each is a dot product or an axpy over the modes.
  std::vector<double> gBridge_, cBridge_;
  std::vector<double> a_, b_, cPluck_, gThread_, cThread_, endWeight_, nutWeight_;
  // Modal displacements after the last step and the one before it; qNext_ is the step's scratch.
  std::vector<double> q_, qPrev_, qNext_;
  // Couplings sum_i c_i g_x,i g_y,i: contact point and thread (mBC_[p]), thread and thread;
  // mEff_[p * points + r] between two contact points, with the thread's share taken out.
  std::vector<double> mBC_, mEff_;
  double mCC_ = 0.0;
  // Per contact point: position after the last step and before it, this step's free position
  // and the solved force and position.
  std::vector<double> yBridge_, yBridgePrev_, yBridgeFree_, yBridgeNext_, force_;
  double yThread_ = 0.0, yThreadPrev_ = 0.0;
  double bridgeF_ = 0.0, nutF_ = 0.0;
};
