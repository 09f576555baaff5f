// SPDX-License-Identifier: ISC
#pragma once

// A force or contact spread over [centre - width/2, centre + width/2] with the raised-cosine
// density g(x) = (1 + cos(2 pi (x - centre) / width)) / width, whose integral is 1.
struct RaisedCosineWindow {
  double centre = 0.0;  // m
  double width = 0.0;   // m

  // The integral of g(x) sin(beta x): how strongly a sine mode of wavenumber beta feels it.
  double projectSine(double beta) const;
};
