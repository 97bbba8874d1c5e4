#include "surface.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace form {

PixelRect PixelRect::intersected(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {
// What a rectangle costs to paint beyond its pixels (walking the controls, a screen request),
// counted in pixels: two rectangles are merged when their box costs no more than that extra.
constexpr long long kRectCost = 1024;
// A region this long is folded into one box: beyond it, walking the list costs more than it saves.
constexpr size_t kMaxRects = 256;
}  // namespace

PixelRect PixelRegion::Add(const PixelRect& area) {
  if (area.empty() || Covers(area)) return {};
  PixelRect r = area;
  for (size_t i = 0; i < rects_.size();) {
    const PixelRect& d = rects_[i];
    const PixelRect grown{d.x0 - 1, d.y0 - 1, d.x1 + 1, d.y1 + 1};
    const PixelRect box = r.united(d);
    if (grown.intersects(r) && box.area() <= r.area() + d.area() + kRectCost) {
      r = box;
      rects_.erase(rects_.begin() + long(i));
      i = 0;  // the bigger box may reach others now
      continue;
    }
    ++i;
  }
  if (rects_.size() >= kMaxRects) {
    for (const PixelRect& d : rects_) r = r.united(d);
    rects_.clear();
  }
  rects_.push_back(r);
  return r;
}

bool PixelRegion::Covers(const PixelRect& r) const {
  for (const PixelRect& d : rects_)
    if (d.intersected(r) == r) return true;
  return false;
}

PixelRect PixelRegion::TakeLast() {
  const PixelRect r = rects_.back();
  rects_.pop_back();
  return r;
}

Surface::Surface(int w, int h) : image_(std::max(1, w), std::max(1, h), QImage::Format_RGB32) {
  image_.fill(0xFF000000u);
}

void Surface::Resize(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == width() && h == height()) return;
  QImage next(w, h, QImage::Format_RGB32);
  next.fill(0xFF000000u);
  const int cw = std::min(w, width()), ch = std::min(h, height());
  for (int y = 0; y < ch; ++y)
    std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), cw, reinterpret_cast<QRgb*>(next.scanLine(y)));
  image_ = std::move(next);
}

Colour Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return -1;
  return FromRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Surface::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(c);
}

void Surface::Fill(const PixelRect& r, Colour c) {
  const PixelRect a = r.intersected(rect());
  if (a.empty()) return;
  const QRgb v = ToRgb(c);
  for (int y = a.y0; y < a.y1; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + a.x0, row + a.x1, v);
  }
}

void Surface::Blit(const QImage& src, const PixelRect& dst, const PixelRect& clip) {
  const PixelRect a = dst.intersected(clip).intersected(rect());
  if (a.empty() || src.isNull()) return;
  const int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
  const int sw = src.width(), sh = src.height();
  const bool rgb32 = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32;
  const QImage& s = rgb32 ? src : src;  // pictures are converted to RGB32 when loaded
  for (int y = a.y0; y < a.y1; ++y) {
    const int sy = dh == sh ? y - dst.y0 : int((long long)(y - dst.y0) * sh / dh);
    const QRgb* in = reinterpret_cast<const QRgb*>(s.constScanLine(sy));
    QRgb* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
    if (dw == sw) {
      std::copy(in + (a.x0 - dst.x0), in + (a.x1 - dst.x0), out + a.x0);
    } else {
      for (int x = a.x0; x < a.x1; ++x) out[x] = in[(long long)(x - dst.x0) * sw / dw];
    }
  }
}

namespace {
// Bresenham from (x0, y0) towards (x1, y1); `visit` returns false to stop early.
template <class Visit>
bool WalkLine(int x0, int y0, int x1, int y1, bool include_last, Visit visit) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    const bool last = x0 == x1 && y0 == y1;
    if (last && !include_last) return true;
    if (!visit(x0, y0)) return false;
    if (last) return true;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}
}  // namespace

void Surface::PlainLine(int x0, int y0, int x1, int y1, Colour c, bool include_last) {
  const QRgb v = ToRgb(c);
  const int w = width(), h = height();
  WalkLine(x0, y0, x1, y1, include_last, [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = v;
    return true;
  });
}

bool Surface::LineShows(int x0, int y0, int x1, int y1, Colour c, bool include_last) const {
  const QRgb v = ToRgb(c);
  const int w = width(), h = height();
  return WalkLine(x0, y0, x1, y1, include_last, [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h || reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] == v;
  });
}

void Surface::CircleOutline(int cx, int cy, int r, Colour c) {
  if (r < 0) return;
  const QRgb v = ToRgb(c);
  const int w = width(), h = height();
  auto plot = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = v;
  };
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
    plot(cx + y, cy + x);
    plot(cx - y, cy + x);
    plot(cx + y, cy - x);
    plot(cx - y, cy - x);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Surface::BoxOutline(const PixelRect& r, Colour c) {
  Fill({r.x0, r.y0, r.x1, r.y0 + 1}, c);
  Fill({r.x0, r.y1 - 1, r.x1, r.y1}, c);
  Fill({r.x0, r.y0, r.x0 + 1, r.y1}, c);
  Fill({r.x1 - 1, r.y0, r.x1, r.y1}, c);
}

void BeginPainter(QPainter& p, Surface& s, const PixelRect& clip) {
  p.begin(&s.image());
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setClipRect(QRect(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0));
}

}  // namespace form
