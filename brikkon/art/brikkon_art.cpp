// Writes Brikkon's sounds and its icons into the folder given as the first argument.
// Everything is computed, so the same build always writes the same bytes.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>

#include "icon.h"
#include "wav.h"

namespace {

// A knock: a short sine burst that drops in pitch, with a click of filtered noise on top,
// dying away exponentially so it never masks the next one.
art::Samples Knock(double f0, double f1, double seconds, double decay, double click, double volume) {
  art::Samples s(static_cast<size_t>(seconds * art::kRate));
  const art::Samples noise = art::Noise(seconds, 1.0, decay * 4, 0.5, 7);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / art::kRate;
    const double f = f1 + (f0 - f1) * std::exp(-t * 60);
    phase += 2 * art::kPi * f / art::kRate;
    const double body = std::sin(phase) + 0.3 * std::sin(2 * phase);
    const double env = std::exp(-t * decay) * std::min(1.0, t / 0.0008) * std::min(1.0, (seconds - t) / 0.005);
    s[i] = volume * (env * body / 1.3 + click * noise[i]);
  }
  return s;
}

// The icon: a yellow smiling face in colours of the classic 16-colour palette, transparent around
// the disc. Drawn for each size rather than scaled, so the small sizes stay crisp.
QImage Face(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const double c = (size - 1) / 2.0;
  const double r = size / 2.0 - 0.5;
  // At 16 pixels the features need a little more room to show at all.
  const double eye_w = size < 24 ? 0.15 : 0.11, mouth_w = size < 24 ? 0.2 : 0.16;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x - c, dy = y - c;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      QColor col(255, 255, 0);
      if (d > r - std::max(1.0, size / 16.0)) col = QColor(128, 128, 0);  // a darker rim keeps the disc round
      // Eyes: two upright ovals.
      for (double ex : {-0.32, 0.32}) {
        const double ux = (dx / r - ex) / eye_w, uy = (dy / r + 0.25) / 0.2;
        if (ux * ux + uy * uy <= 1) col = QColor(0, 0, 0);
      }
      // Mouth: the lower part of a ring.
      const double m = std::sqrt(dx * dx + (dy + r * 0.05) * (dy + r * 0.05)) / r;
      if (dy > r * 0.12 && m > 0.5 && m < 0.5 + mouth_w && std::abs(dx) < r * 0.6) col = QColor(0, 0, 0);
      img.setPixelColor(x, y, col);
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: brikkon_art FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  // Walls and blocks: short and bright.
  ok &= art::WriteWav(dir + "/bounce.wav", Knock(1900, 1250, 0.07, 70, 0.25, 0.6));
  // The bat: lower and rounder, a little longer.
  ok &= art::WriteWav(dir + "/bounce2.wav", Knock(520, 330, 0.11, 40, 0.08, 0.7));
  // The window icon in the two sizes of the layout, and the desktop's sizes.
  ok &= art::WriteIco(dir + "/icon.ico", {Face(32), Face(16)});
  ok &= art::WriteThemeIcons(dir, Face);
  if (!ok) std::fprintf(stderr, "brikkon_art: could not write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
