// Writes Radud's pictures into the folder given as the first argument: Rune1.bmp .. Rune25.bmp, round
// wooden discs with the rune's glyph cut in white (the blank rune's disc bare), the window icon
// Radud.ico and the desktop's icon sizes. Everything is computed, nothing is random, so every build writes the same
// files.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "icon.h"

namespace {

constexpr int kWidth = 160, kHeight = 164;

using Stroke = std::vector<QPointF>;  // a polyline in the glyph's unit box, y downwards
using Glyph = std::vector<Stroke>;

// The glyphs of runes 1 to 24, in the catalogue's order.
const std::vector<Glyph> kGlyphs = {
    {{{0.25, 0}, {0.25, 1}}, {{0.25, 0.24}, {0.75, 0.0}}, {{0.25, 0.5}, {0.8, 0.22}}},                       // fehu
    {{{0.2, 1}, {0.2, 0}, {0.8, 0.35}, {0.8, 1}}},                                                           // uruz
    {{{0.3, 0}, {0.3, 1}}, {{0.3, 0.28}, {0.75, 0.5}, {0.3, 0.72}}},                                         // thurisaz
    {{{0.5, 0}, {0.5, 1}}, {{0.1, 0.05}, {0.5, 0.45}, {0.9, 0.05}}},                                         // algiz
    {{{0.25, 1}, {0.25, 0}, {0.75, 0.22}, {0.25, 0.45}, {0.8, 1}}},                                          // raido
    {{{0.75, 0.15}, {0.25, 0.5}, {0.75, 0.85}}},                                                             // kenaz
    {{{0.1, 0}, {0.9, 1}}, {{0.9, 0}, {0.1, 1}}},                                                            // gebo
    {{{0.25, 1}, {0.25, 0}, {0.75, 0.22}, {0.25, 0.45}}},                                                    // wunjo
    {{{0.2, 0}, {0.2, 1}}, {{0.8, 0}, {0.8, 1}}, {{0.2, 0.35}, {0.8, 0.6}}},                                 // hagalaz
    {{{0.5, 0}, {0.5, 1}}, {{0.2, 0.35}, {0.8, 0.6}}},                                                       // naudiz
    {{{0.5, 0}, {0.5, 1}}},                                                                                  // isa
    {{{0.5, 0.08}, {0.15, 0.35}, {0.5, 0.62}}, {{0.5, 0.38}, {0.85, 0.65}, {0.5, 0.92}}},                    // jera
    {{{0.5, 0}, {0.5, 1}}, {{0.5, 0}, {0.85, 0.25}}, {{0.5, 1}, {0.15, 0.75}}},                              // eihwaz
    {{{0.2, 0}, {0.2, 1}}, {{0.2, 0}, {0.55, 0.28}, {0.85, 0.05}}, {{0.2, 1}, {0.55, 0.72}, {0.85, 0.95}}},  // perthro
    {{{0.25, 0}, {0.25, 1}}, {{0.25, 0}, {0.75, 0.3}}, {{0.25, 0.3}, {0.75, 0.6}}},                          // ansuz
    {{{0.7, 0}, {0.3, 0.45}, {0.7, 0.55}, {0.3, 1}}},                                                        // sowilo
    {{{0.5, 0}, {0.5, 1}}, {{0.15, 0.35}, {0.5, 0}, {0.85, 0.35}}},                                          // tiwaz
    {{{0.25, 0}, {0.25, 1}}, {{0.25, 0}, {0.75, 0.25}, {0.25, 0.5}, {0.75, 0.75}, {0.25, 1}}},               // berkano
    {{{0.15, 1}, {0.15, 0}, {0.5, 0.35}, {0.85, 0}, {0.85, 1}}},                                             // ehwaz
    {{{0.3, 1}, {0.3, 0}, {0.75, 0.3}}},                                                                     // laguz
    {{{0.15, 0}, {0.15, 1}}, {{0.85, 0}, {0.85, 1}}, {{0.15, 0}, {0.85, 0.45}}, {{0.85, 0}, {0.15, 0.45}}},  // mannaz
    {{{0.2, 0}, {0.8, 0.55}}, {{0.8, 0}, {0.2, 0.55}}, {{0.2, 0.45}, {0.8, 1}}, {{0.8, 0.45}, {0.2, 1}}},    // ingwaz
    {{{0.2, 1}, {0.8, 0.35}, {0.5, 0}, {0.2, 0.35}, {0.8, 1}}},                                              // othala
    {{{0.15, 0}, {0.15, 1}}, {{0.85, 0}, {0.85, 1}}, {{0.15, 0}, {0.85, 1}}, {{0.85, 0}, {0.15, 1}}},        // dagaz
};

// Smooth value noise from a fixed hash, for the wavering of the growth rings.
double Hash(int x, int y, int seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y, int seed) {
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  double fx = x - xi, fy = y - yi;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

QColor Mix(QColor a, QColor b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A slice of a log seen from the front: growth rings round an off-centre heart, lit from the top
// left, with a darker bark rim, on white.
// `unit` scales the disc (1: the rune pictures' size); on_white false leaves the disc's surroundings
// transparent, for the icons.
QImage Disc(int seed, double unit = 1.0, bool on_white = true) {
  const int width = int(std::lround(kWidth * unit)), height = int(std::lround(kHeight * unit));
  QImage img(width, height, QImage::Format_ARGB32);
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  const double rx = width / 2.0 - 3 * unit, ry = height / 2.0 - 3 * unit;
  const double heart_x = cx + (9 - (seed % 5) * 4) * unit, heart_y = cy + (-7 + (seed % 3) * 5) * unit;
  const QColor light(205, 152, 92), dark(150, 98, 50), bark(84, 52, 26);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // 4 x 4 samples per pixel keep the disc's edge smooth against the white.
      double r = 0, g = 0, b = 0, cover = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          double px = x + (sx + 0.5) / 4 - 0.5, py = y + (sy + 0.5) / 4 - 0.5;
          double nx = (px - cx) / rx, ny = (py - cy) / ry;
          double e = std::sqrt(nx * nx + ny * ny);  // 1 on the edge
          QColor c(255, 255, 255);
          if (e <= 1.0) {
            const double ux = px / unit, uy = py / unit;  // the wood's grain keeps its size in the disc
            double hx = (px - heart_x) / unit, hy = (py - heart_y) / unit;
            double d = std::sqrt(hx * hx + hy * hy) + 6 * Noise(ux / 18, uy / 18, seed);
            double ring = 0.5 + 0.5 * std::sin(d * 0.55);
            ring = std::pow(ring, 3.0);  // thin dark late-wood lines on pale early wood
            double fibre = Noise(ux / 3, uy / 3, seed + 7) * 0.25;
            c = Mix(light, dark, ring * 0.8 + fibre);
            double lit = 1.0 + 0.22 * (-(nx + ny) / std::sqrt(2.0));  // light from the top left
            lit *= 1.0 - 0.25 * std::pow(e, 6);                       // the face curves away at the rim
            c = QColor::fromRgbF(float(std::min(1.0, c.redF() * lit)), float(std::min(1.0, c.greenF() * lit)),
                                 float(std::min(1.0, c.blueF() * lit)));
            if (e > 0.9) c = Mix(c, bark, (e - 0.9) / 0.06);
          } else if (!on_white) {
            continue;
          }
          r += c.redF();
          g += c.greenF();
          b += c.blueF();
          cover += 1;
        }
      }
      if (cover == 0) {
        img.setPixelColor(x, y, Qt::transparent);
        continue;
      }
      QColor pixel = QColor::fromRgbF(float(r / cover), float(g / cover), float(b / cover));
      pixel.setAlphaF(float(cover / 16));
      img.setPixelColor(x, y, pixel);
    }
  }
  return img;
}

void CutGlyph(QImage& img, const Glyph& glyph, double unit = 1.0) {
  const double box_w = 58 * unit, box_h = 92 * unit;
  const double left = (img.width() - box_w) / 2, top = (img.height() - box_h) / 2;
  auto paint = [&](QColor colour, double offset, double width) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Stroke& s : glyph) {
      QPainterPath path;
      for (size_t i = 0; i < s.size(); ++i) {
        QPointF pt(left + s[i].x() * box_w + offset, top + s[i].y() * box_h + offset);
        if (i == 0)
          path.moveTo(pt);
        else
          path.lineTo(pt);
      }
      p.drawPath(path);
    }
  };
  paint(QColor(70, 40, 18, 160), 2.0 * unit, 11 * unit);  // the groove's shadow
  paint(QColor(255, 255, 255), 0, 9 * unit);
}

bool Save(const QImage& img, const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  if (!img.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  const std::string folder = argv[1];
  bool ok = true;
  for (int i = 1; i <= 25; ++i) {
    QImage disc = Disc(i);
    if (i <= 24) CutGlyph(disc, kGlyphs[size_t(i - 1)]);
    ok = Save(disc, folder, "Rune" + std::to_string(i) + ".bmp") && ok;
  }
  // The icon: the disc of raido, the R of Radud, drawn large and made smaller for each size.
  QImage disc = Disc(5, 1.6, false);
  CutGlyph(disc, kGlyphs[4], 1.6);
  QImage square(disc.height(), disc.height(), QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  QPainter(&square).drawImage((square.width() - disc.width()) / 2, 0, disc);
  const auto icon = [&](int size) {
    return square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  ok = art::WriteIco(folder + "/Radud.ico", {icon(32)}) && ok;
  ok = art::WriteThemeIcons(folder, icon) && ok;
  return ok ? 0 : 1;
}
