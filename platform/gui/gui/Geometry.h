// SPDX-License-Identifier: ISC
#pragma once

#include <cstdint>

// Kit coordinates: whole pixels, y growing downwards. A view's rectangle is given in the
// coordinates of the container that holds it.
using CCoord = int32_t;

struct CPoint {
  CCoord h = 0;  // x
  CCoord v = 0;  // y

  CPoint() = default;
  CPoint(CCoord x, CCoord y) : h(x), v(y) {}
  CPoint& offset(CCoord dx, CCoord dy) {
    h += dx;
    v += dy;
    return *this;
  }
  bool operator==(const CPoint&) const = default;
};

// Half-open: a point is inside when left <= x < right and top <= y < bottom.
struct CRect {
  CCoord left = 0;
  CCoord top = 0;
  CCoord right = 0;
  CCoord bottom = 0;

  CRect() = default;
  CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}

  CCoord width() const { return right - left; }
  CCoord height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }

  // Moves the rectangle so that its top-left corner is (x, y), keeping its size.
  CRect& moveTo(CCoord x, CCoord y) {
    right += x - left;
    bottom += y - top;
    left = x;
    top = y;
    return *this;
  }
  CRect& offset(CCoord dx, CCoord dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  bool pointInside(const CPoint& p) const {
    return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
  }
  bool intersects(const CRect& r) const {
    return left < r.right && r.left < right && top < r.bottom && r.top < bottom;
  }
  // The smallest rectangle holding both; an empty operand leaves the other unchanged.
  CRect unite(const CRect& r) const;
  // The common part; empty (all zero) when they do not meet.
  CRect intersect(const CRect& r) const;

  bool operator==(const CRect&) const = default;
};
