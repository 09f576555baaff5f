// SPDX-License-Identifier: ISC
#pragma once

// One time step of a one-sided contact with the linear power law F = k [h - y]_+ (exponent 1),
// in the energy-conserving form of a two-point discrete gradient:
//   F = -(V(y_next) - V(y_prev)) / (y_next - y_prev),  V(y) = k/2 [h - y]_+^2,
// where the rest of the system makes y_next = y_prev + w + m F (m > 0: how far a unit force moves
// the contact in one step). The pair (u = y_next - y_prev, F) is the only solution; it is found
// in closed form, case by case, without iteration.
class BridgeContact {
public:
  struct Step {
    double change;  // u = y_next - y_prev
    double force;   // F, pushing the string away from the bridge (never negative)
  };

  // stiffness k in N/m, height h in m.
  BridgeContact(double stiffness, double height) : k_(stiffness), h_(height) {}

  double stiffness() const { return k_; }
  double potential(double y) const;  // V(y)

  Step solve(double yPrev, double w, double m) const;

  // The discrete-gradient force for a given change u = y_next - y_prev, and its derivative by
  // u (never positive): what a solver of several coupled contacts needs.
  struct Slope {
    double force, derivative;
  };
  Slope forceAt(double yPrev, double u) const;

private:
  double k_;
  double h_;
};
