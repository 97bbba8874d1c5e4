// The screen path past the toolkit: changed surface pixels written straight to the window's X
// window, and the copy of what the window shows that lets only the changed ones travel.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <vector>

#include "form/basics.h"
#include "form/detail/session.h"

namespace form::detail {

// A writer onto the native X window `window`, which shows `scale` screen pixels to a form pixel
// each way: at 1 the pixels go as they are; at a whole factor the X server scales them (nearest
// neighbour, every form pixel an equal square), so they travel unscaled. Null where the window's
// pixels are not plain 32-bit true colour in the surface's byte order, where the server cannot
// scale exactly, or on no X server at all: the toolkit's backing store carries them then.
std::unique_ptr<ScreenWriter> XScreenWriter(uintptr_t window, int scale);

// What the window shows of the surface where pixels go straight to it, so that a change is sent
// as the bands of rows whose pixels really differ, where that costs less than sending the whole
// rectangle: where pixels are dear (an X server over a network). The copy costs as much memory as
// the surface, so it is kept only while the window sends, every second, more pixels than it has
// (an animation, where the saving is); when the window sends less it is let go.
class ShownPixels {
 public:
  // What `r` of `image` changed since it was shown, as rectangles worth a request each
  // (`request_cost`: what one costs beyond its pixels, counted in pixels), appended to `out`; they
  // count as shown from now on. Without a copy, `r` itself.
  void Changes(const QImage& image, const PixelRect& r, long long request_cost, std::vector<PixelRect>& out);
  // The toolkit painted `region` of `image` into the window.
  void Painted(const QImage& image, const QRegion& region);
  // `pixels` are about to be sent at `now` (ms): once a second, the copy is made or let go by
  // what was sent in it.
  void Sending(long long pixels, QSize surface, double now);
  // Nothing of the window is known any more (a new native window).
  void Forget();
  bool kept() const { return !shown_.isNull(); }

 private:
  QImage shown_;  // null: no copy kept; a pixel with no alpha: not known
  double second_{-1};
  long long pixels_{0};
};

}  // namespace form::detail
