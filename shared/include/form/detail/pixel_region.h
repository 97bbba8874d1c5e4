// The changed areas of a surface, kept by the form and by its presenter until they are painted and
// shown.
#pragma once

#include <vector>

#include "form/basics.h"

namespace form::detail {

// Changed areas of a surface as a short list of rectangles. A rectangle that overlaps or nearly
// touches one already held is merged with it, but only where painting their bounding box costs
// little more than painting the two apart; so a repaint covers what changed and little else.
class PixelRegion {
 public:
  // Adds r (clipped by the caller) and returns the rectangle now holding it: r itself, or the
  // box it was merged into. An empty r, or one that a held rectangle covers, returns empty.
  PixelRect Add(const PixelRect& r);
  bool Covers(const PixelRect& r) const;  // lies inside one held rectangle
  bool empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& rects() const { return rects_; }
  PixelRect TakeLast();
  void Clear() { rects_.clear(); }
  // Merges any two rectangles, near or not, whose bounding box costs no more to paint than the two
  // apart, a rectangle costing `rect_cost` pixels beyond its own: for the screen, where every
  // rectangle is a request of its own to the window system.
  void Coalesce(long long rect_cost);

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace form::detail
