#include "surface.h"

#include <sys/mman.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "form/detail/pixel_region.h"

namespace form {

namespace {
// What a rectangle costs to paint beyond its pixels (walking the controls, a screen request),
// counted in pixels: two rectangles are merged when their box costs no more than that extra.
constexpr long long kRectCost = 1024;
// A region this long is folded into one box: beyond it, walking the list costs more than it saves.
constexpr size_t kMaxRects = 256;
}  // namespace

PixelRect detail::PixelRegion::Add(const PixelRect& area) {
  if (area.empty() || Covers(area)) return {};
  PixelRect r = area;
  for (size_t i = 0; i < rects_.size();) {
    const PixelRect& d = rects_[i];
    // Overlapping or a pixel apart, and cheap to paint as one box.
    const bool near = d.x0 - 1 < r.x1 && r.x0 < d.x1 + 1 && d.y0 - 1 < r.y1 && r.y0 < d.y1 + 1;
    if (near) {
      const PixelRect box = r.united(d);
      if (box.area() <= r.area() + d.area() + kRectCost) {
        r = box;
        rects_[i] = rects_.back();
        rects_.pop_back();
        i = 0;  // the bigger box may reach others now
        continue;
      }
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

bool detail::PixelRegion::Covers(const PixelRect& r) const {
  // Newest first: a change is most often covered by the one just before it.
  for (auto it = rects_.rbegin(); it != rects_.rend(); ++it)
    if (it->contains(r)) return true;
  return false;
}

void detail::PixelRegion::Coalesce(long long rect_cost) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size();) {
        const PixelRect box = rects_[i].united(rects_[j]);
        if (box.area() <= rects_[i].area() + rects_[j].area() + rect_cost) {
          rects_[i] = box;
          rects_[j] = rects_.back();
          rects_.pop_back();
          merged = true;
          j = i + 1;  // the bigger box may take in others now
          continue;
        }
        ++j;
      }
  }
}

PixelRect detail::PixelRegion::TakeLast() {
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
  lines_.clear();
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
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = a.y0; y < a.y1; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
    std::fill(row + a.x0, row + a.x1, v);
  }
}

void Surface::Blit(const QImage& src, const PixelRect& dst, const PixelRect& clip) {
  const PixelRect a = dst.intersected(clip).intersected(rect());
  if (a.empty() || src.isNull()) return;
  if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32) {
    Blit(src.convertToFormat(QImage::Format_RGB32), dst, clip);  // pictures are RGB32 once loaded
    return;
  }
  const int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
  const int sw = src.width(), sh = src.height();
  // The source column of each column painted, once for all rows, where the picture is scaled.
  std::vector<int> columns(dw == sw ? 0 : size_t(a.x1 - a.x0));
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = int((long long)(a.x0 + int(i) - dst.x0) * sw / dw);
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int y = a.y0; y < a.y1; ++y) {
    const int sy = dh == sh ? y - dst.y0 : int((long long)(y - dst.y0) * sh / dh);
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    QRgb* out = reinterpret_cast<QRgb*>(bits + y * stride) + a.x0;
    if (dw == sw)
      std::copy(in + (a.x0 - dst.x0), in + (a.x1 - dst.x0), out);
    else
      for (int c : columns) *out++ = in[c];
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
  const DrawnLine line = MakeLine(x0, y0, x1, y1, c, include_last);
  Forget(line.box, &line, false, v);
  Remember(line);
}

bool Surface::LineShows(int x0, int y0, int x1, int y1, Colour c, bool include_last) {
  const DrawnLine line = MakeLine(x0, y0, x1, y1, c, include_last);
  const size_t n = lines_.size();
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (next_line_ + k) % n;
    if (lines_[i] == line) {
      next_line_ = i + 1;
      return true;
    }
  }
  const QRgb v = line.colour;
  const int w = width(), h = height();
  const bool shows = WalkLine(x0, y0, x1, y1, include_last, [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h || reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x] == v;
  });
  if (shows) Remember(line);
  return shows;
}

Surface::DrawnLine Surface::MakeLine(int x0, int y0, int x1, int y1, Colour c, bool include_last) {
  const PixelRect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
  return {x0, y0, x1, y1, include_last, ToRgb(c), box};
}

void Surface::Remember(const DrawnLine& line) {
  constexpr size_t kMaxLines = 256;  // beyond that, the oldest are read again if drawn again
  if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin());
  lines_.push_back(line);
  next_line_ = lines_.size();
}

void Surface::Overwritten(const PixelRect& r) { Forget(r, nullptr, true, 0); }
void Surface::Overwritten(const PixelRect& r, Colour c) { Forget(r, nullptr, false, ToRgb(c)); }

namespace {
// Whether two lines have a pixel in common.
template <class Line>
bool Cross(const Line& a, const Line& b) {
  std::vector<std::pair<int, int>> pixels;
  WalkLine(a.x0, a.y0, a.x1, a.y1, a.include_last, [&](int x, int y) {
    pixels.emplace_back(x, y);
    return true;
  });
  return !WalkLine(b.x0, b.y0, b.x1, b.y1, b.include_last, [&](int x, int y) {
    return std::find(pixels.begin(), pixels.end(), std::pair{x, y}) == pixels.end();
  });
}
}  // namespace

void Surface::Forget(const PixelRect& r, const DrawnLine* by, bool any_colour, QRgb colour) {
  if (lines_.empty() || r.empty()) return;
  // A write in a line's own colour leaves it showing; a line written over is forgotten only where
  // it really shares a pixel with the new one.
  std::erase_if(lines_, [&](const DrawnLine& l) {
    if (!l.box.intersects(r) || (!any_colour && l.colour == colour)) return false;
    return !by || Cross(*by, l);
  });
  next_line_ = std::min(next_line_, lines_.size());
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

namespace {
// A scratch picture's pixels: a large one in pages of its own, given back to the system the moment
// the picture goes, where the heap would keep them (the heap serves a freed block of a size it saw
// before from its own memory, which then stays with the process).
constexpr size_t kOwnPages = 256 * 1024;
void GiveBack(void* pages) { munmap(pages, *static_cast<size_t*>(pages)); }
}  // namespace

void Surface::BeginSketch(QPainter& p, Sketched& s) {
  const PixelRect& a = s.area;
  const int w = a.x1 - a.x0, h = a.y1 - a.y0;
  const size_t bytes = size_t(w) * size_t(h) * 4;
  if (bytes >= kOwnPages) {
    // The first bytes hold the length for munmap; the picture starts a cache line further.
    void* pages = mmap(nullptr, bytes + 64, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages != MAP_FAILED) {
      *static_cast<size_t*>(pages) = bytes + 64;
      s.picture =
          QImage(static_cast<uchar*>(pages) + 64, w, h, qsizetype(w) * 4, QImage::Format_RGB32, GiveBack, pages);
    }
  }
  if (s.picture.isNull()) s.picture = QImage(w, h, QImage::Format_RGB32);
  s.picture.fill(0xFF000000u);
  p.begin(&s.picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A whole-pixel shift: every coordinate moves by an integer, which leaves the toolkit's
  // rasterising exactly as it is at the surface's own place.
  p.translate(-a.x0, -a.y0);
}

void Ink::Paint(Surface& s, int dx, int dy, const PixelRect& clip, Colour c) const {
  const PixelRect a = clip.intersected(s.rect());
  if (a.empty()) return;
  const QRgb v = Surface::ToRgb(c);
  // Runs are sorted by row: skip to the first row inside, stop after the last.
  auto it = std::lower_bound(runs_.begin(), runs_.end(), a.y0 - dy, [](const Run& r, int y) { return r.y < y; });
  for (; it != runs_.end() && it->y + dy < a.y1; ++it) {
    const int x0 = std::max(a.x0, it->x0 + dx), x1 = std::min(a.x1, it->x1 + dx);
    if (x0 >= x1) continue;
    QRgb* row = reinterpret_cast<QRgb*>(s.image().scanLine(it->y + dy));
    std::fill(row + x0, row + x1, v);
  }
}

}  // namespace form
