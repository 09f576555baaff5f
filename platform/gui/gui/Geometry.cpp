// SPDX-License-Identifier: ISC
#include "platform/gui/gui/Geometry.h"

#include <algorithm>

// Combines rectangles edge by edge; unite tests for empty operands first, or their coordinates
// would stretch the result, and intersect turns crossed edges into the zero rectangle.
CRect CRect::unite(const CRect& r) const {
  if (r.isEmpty()) return *this;
  if (isEmpty()) return r;
  return CRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
               std::max(bottom, r.bottom));
}

CRect CRect::intersect(const CRect& r) const {
  CRect common(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
               std::min(bottom, r.bottom));
  if (common.isEmpty()) return CRect();
  return common;
}
