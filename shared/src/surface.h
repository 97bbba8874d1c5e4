// A form's surface: one RGB image at the client size in 96-dpi pixels. The compositor and the
// drawing methods paint into it; the screen shows it; Point reads it. Everything is aliased, so
// colours stay exact.
#pragma once

#include <QImage>

#include "form/basics.h"

class QPainter;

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
  // Whether every pixel that PlainLine would paint already shows `c` (drawing it again changes nothing).
  bool LineShows(int x0, int y0, int x1, int y1, Colour c, bool include_last = false) const;
  void CircleOutline(int cx, int cy, int r, Colour c);  // midpoint circle, one pixel wide
  void BoxOutline(const PixelRect& r, Colour c);

  static QRgb ToRgb(Colour c) {
    return 0xFF000000u | (uint32_t(c & 0xFF) << 16) | (uint32_t(c & 0xFF00)) | (uint32_t(c >> 16) & 0xFF);
  }
  static Colour FromRgb(QRgb p) { return Colour(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16)); }

 private:
  QImage image_;
};

// Begins a QPainter on the surface, aliased, clipped to `clip`.
void BeginPainter(QPainter& p, Surface& s, const PixelRect& clip);

}  // namespace form
