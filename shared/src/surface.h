// A form's surface: one RGB image at the client size in 96-dpi pixels. The compositor and the
// drawing methods paint into it; the screen shows it; Point reads it. Everything is aliased, so
// colours stay exact.
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

#include "form/basics.h"

namespace form {

class Surface {
 public:
  Surface(int w, int h);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  PixelRect rect() const { return {0, 0, width(), height()}; }
  const QImage& image() const { return image_; }
  QImage& image() { return image_; }

  // Keeps what is there (top left) and leaves any new area to be painted by the caller.
  void Resize(int w, int h);

  Colour Pixel(int x, int y) const;  // -1 outside
  void SetPixel(int x, int y, Colour c);
  void Fill(const PixelRect& r, Colour c);  // clipped to the surface
  // Draws `src` into `dst` (scaled to it when sizes differ), only inside `clip`.
  void Blit(const QImage& src, const PixelRect& dst, const PixelRect& clip);
  // One-pixel Bresenham line; the last point is left out, as the classic line drawing does.
  void PlainLine(int x0, int y0, int x1, int y1, Colour c, bool include_last = false);
  // Whether every pixel that PlainLine would paint already shows `c` (drawing it again changes
  // nothing). A line drawn before and untouched since is known to, without reading its pixels.
  bool LineShows(int x0, int y0, int x1, int y1, Colour c, bool include_last = false);
  // What a sketch drew: `picture` holds the pixels of `area` (within the surface), its top left
  // pixel at the area's corner.
  struct Sketched {
    QImage picture;
    PixelRect area;
  };
  // Runs `draw` with a QPainter (aliased) at the surface's own coordinates, but on a scratch
  // picture of `area` alone, cleared to black: the pixels are exactly those the same drawing gives
  // on the surface, where the drawing lies within the area. The picture is the caller's, and goes
  // with it: nothing of the size of the surface is kept.
  template <class Draw>
  Sketched Sketch(const PixelRect& area, Draw draw);
  // Pixels in `r` were written by other means than PlainLine (in colour `c`, when one colour): the
  // lines known to show there may not any more. Resize forgets them all by itself.
  void Overwritten(const PixelRect& r);
  void Overwritten(const PixelRect& r, Colour c);
  void CircleOutline(int cx, int cy, int r, Colour c);  // midpoint circle, one pixel wide
  void BoxOutline(const PixelRect& r, Colour c);

  static QRgb ToRgb(Colour c) {
    return 0xFF000000u | (uint32_t(c & 0xFF) << 16) | (uint32_t(c & 0xFF00)) | (uint32_t(c >> 16) & 0xFF);
  }
  static Colour FromRgb(QRgb p) { return Colour(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16)); }

 private:
  struct DrawnLine {
    int x0, y0, x1, y1;
    bool include_last;
    QRgb colour;
    PixelRect box;
    bool operator==(const DrawnLine& o) const {
      return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && include_last == o.include_last &&
             colour == o.colour;
    }
  };
  static DrawnLine MakeLine(int x0, int y0, int x1, int y1, Colour c, bool include_last);
  void Remember(const DrawnLine& l);
  void Forget(const PixelRect& r, const DrawnLine* by, bool any_colour, QRgb colour);

  void BeginSketch(QPainter& p, Sketched& s);

  QImage image_;
  // Lines drawn and not overwritten since, oldest first; a dial redraws the same ones in the same
  // order, so the next one after the last found is looked at first.
  std::vector<DrawnLine> lines_;
  size_t next_line_{0};
};

// The pixels a control's text or outline covers in one colour, kept as runs of rows: drawn once
// by the toolkit into a picture of their own, then copied at every repaint, which costs only the
// pixels inside the area repainted.
class Ink {
 public:
  Ink() = default;
  // The pixels inside `from` of `picture` that `takes` (a test of a QRgb) picks, moved by (dx, dy).
  template <class Takes>
  Ink(const QImage& picture, const PixelRect& from, int dx, int dy, Takes takes) {
    const PixelRect a = from.intersected({0, 0, picture.width(), picture.height()});
    for (int y = a.y0; y < a.y1; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = a.x0; x < a.x1;) {
        if (!takes(row[x])) {
          ++x;
          continue;
        }
        const int x0 = x;
        while (x < a.x1 && takes(row[x])) ++x;
        runs_.push_back({y + dy, x0 + dx, x + dx});
      }
    }
  }
  // Paints the pixels in `c`, moved by (dx, dy), inside `clip` only.
  void Paint(Surface& s, int dx, int dy, const PixelRect& clip, Colour c) const;
  bool empty() const { return runs_.empty(); }

 private:
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs_;  // top to bottom
};

template <class Draw>
Surface::Sketched Surface::Sketch(const PixelRect& area, Draw draw) {
  Sketched s{QImage(), area.intersected(rect())};
  if (s.area.empty()) return s;
  QPainter p;
  BeginSketch(p, s);
  draw(p);
  return s;
}

}  // namespace form
