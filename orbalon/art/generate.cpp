// Writes Orbalon's pictures and sounds into the folder given as the first argument. Deterministic:
// the same files on every run. Picture sizes are the ones the game's hit boxes assume.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "icon.h"
#include "wav.h"

namespace {

std::string g_folder;

QImage Blank(int w, int h, QColor c = Qt::black) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

bool Save(const QImage& img, const char* name) {
  const QString path = QString::fromStdString(g_folder + "/" + name);
  if (!img.save(path, "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Pixel art: each character of a row is one cell of `scale` x `scale` pixels; '.' is left alone.
void Stamp(QImage& img, int x0, int y0, const std::vector<const char*>& rows, int scale, QColor c) {
  for (int r = 0; r < int(rows.size()); ++r)
    for (int k = 0; rows[size_t(r)][k] != '\0'; ++k)
      if (rows[size_t(r)][k] != '.')
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) img.setPixelColor(x0 + k * scale + dx, y0 + r * scale + dy, c);
}

// A small fixed generator, so the star field never depends on the library's.
struct Lcg {
  uint32_t s;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  int Below(int n) { return int((Next() >> 8) % uint32_t(n)); }
};

// The night sky: black, single stars, a pale moon near the top right (x 507-542, y 28-74).
QImage Sky() {
  QImage img = Blank(549, 219);
  Lcg rng{20240611u};
  const QColor tints[] = {QColor(255, 255, 255), QColor(200, 210, 255), QColor(255, 235, 210), QColor(150, 150, 170)};
  for (int n = 0; n < 140; ++n) {
    const int x = rng.Below(549), y = 26 + rng.Below(219 - 26);
    if (x > 498 && y < 82) continue;  // keep the moon's sky clear
    img.setPixelColor(x, y, tints[rng.Below(4)]);
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(18, 18, 30));  // a faint halo
  p.drawEllipse(QRect(507, 28, 36, 47));
  p.setBrush(QColor(226, 224, 204));
  p.drawEllipse(QRect(509, 35, 32, 32));
  p.setBrush(QColor(190, 188, 170));  // craters
  p.drawEllipse(QRect(516, 41, 7, 6));
  p.drawEllipse(QRect(528, 50, 8, 7));
  p.drawEllipse(QRect(518, 56, 5, 4));
  p.drawEllipse(QRect(531, 40, 4, 4));
  return img;
}

const std::vector<const char*> kInvaderA = {
    "..X..X..", ".XXXXXX.", "XX.XX.XX", "XXXXXXXX", "X.XXXX.X", "X.X..X.X", "...XX...",
};
const std::vector<const char*> kInvaderB = {
    "..X..X..", "X.XXXX.X", "XX.XX.XX", "XXXXXXXX", ".XXXXXX.", ".X....X.", "X......X",
};
const QColor kInvaderColour(224, 230, 255);

// 17 x 17; the figure fills the 16 x 14 hit box at the top left.
QImage Invader(const std::vector<const char*>& rows) {
  QImage img = Blank(17, 17);
  Stamp(img, 0, 0, rows, 2, kInvaderColour);
  return img;
}

QImage InvaderExplosion() {
  QImage img = Blank(17, 17);
  Stamp(img, 0, 0,
        {
            "X...X...X...X...",
            ".X...X..X..X...X",
            "..X...X.X.X...X.",
            "...X...XXX...X..",
            "X...X.XXXXX.X...",
            ".XX..XXX.XXX..XX",
            "...XXX.....XXX..",
            "XXXXX.......XXXX",
            "...XXX.....XXX..",
            ".XX..XXX.XXX..XX",
            "X...X.XXXXX.X..X",
            "...X...XXX...X..",
            "..X...X.X.X...X.",
            ".X...X..X..X...X",
        },
        1, QColor(255, 150, 30));
  Stamp(img, 6, 5, {"XXXX", "X..X", "X..X", "XXXX"}, 1, QColor(255, 60, 40));
  return img;
}

// The cannon, 33 x 57: only the top 36 rows are on screen. Its hit range is 28 wide with the muzzle
// 14 right of its left edge; the barrel's bore (columns 14-15) stays black, so a missile leaving it
// does not strike its own cannon.
QImage Ship() {
  QImage img = Blank(33, 57);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.fillRect(12, 3, 2, 12, QColor(190, 196, 210));  // barrel walls
  p.fillRect(16, 3, 2, 12, QColor(190, 196, 210));
  p.fillRect(11, 2, 8, 1, QColor(230, 235, 245));  // muzzle ring, with the bore open
  p.fillRect(14, 2, 2, 1, Qt::black);
  p.fillRect(8, 14, 14, 6, QColor(40, 150, 230));  // turret
  p.fillRect(10, 12, 10, 2, QColor(40, 150, 230));
  p.fillRect(14, 12, 2, 3, Qt::black);
  p.fillRect(2, 20, 26, 8, QColor(30, 120, 210));  // hull
  p.fillRect(4, 22, 22, 2, QColor(90, 190, 250));
  p.fillRect(0, 28, 30, 7, QColor(105, 105, 115));  // tracks
  p.setBrush(QColor(60, 60, 66));
  for (int w = 0; w < 5; ++w) p.drawEllipse(QRect(1 + w * 6, 29, 5, 5));
  return img;
}

// A base, 73 x 57: a bunker with bevelled shoulders and an arch underneath.
QImage Base() {
  QImage img = Blank(73, 57);
  const QColor green(40, 200, 70), light(62, 214, 90);
  for (int y = 0; y < 57; ++y) {
    for (int x = 0; x < 73; ++x) {
      const int bevel = 12 - y;  // the top corners are cut away
      if (x < bevel || 72 - x < bevel) continue;
      const double ax = (x - 36) / 16.0, ay = (y - 57) / 20.0;  // the arch
      if (ax * ax + ay * ay < 1.0) continue;
      img.setPixelColor(x, y, ((x / 6 + y / 4) % 5 == 0) ? light : green);
    }
  }
  return img;
}

// The mothership, 73 x 33, its centre 32 right of its left edge.
QImage Mothership() {
  QImage img = Blank(73, 33);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 90, 160));  // dome
  p.drawEllipse(QRect(20, 4, 25, 18));
  p.setBrush(QColor(220, 30, 60));  // hull
  p.drawEllipse(QRect(3, 13, 59, 14));
  p.setBrush(QColor(150, 20, 40));
  p.drawRect(QRect(10, 24, 45, 2));
  p.setBrush(QColor(255, 220, 130));  // lights
  for (int k = 0; k < 5; ++k) p.drawRect(QRect(11 + k * 10, 18, 3, 3));
  return img;
}

// The icon: an invader on the night's blue, its cells whole pixels at every size.
QImage Icon(int size) {
  QImage img = Blank(size, size, QColor(0, 0, 96));
  const int cell = std::max(1, int(std::lround(size * 3 / 32.0)));
  const int cols = int(std::strlen(kInvaderA[0])), rows = int(kInvaderA.size());
  Stamp(img, (size - cols * cell) / 2, (size - rows * cell + 1) / 2, kInvaderA, cell, kInvaderColour);
  return img;
}

// --- Sounds ---

art::Samples Buzz(double f0, double f1, double seconds, double volume) {
  // A low note needs its overtones to be heard on small speakers.
  art::Samples s = art::Tone(f0, f1, seconds, volume, 0.004, 0.03);
  s = art::Mix(s, art::Tone(2 * f0, 2 * f1, seconds, volume * 0.5, 0.004, 0.03));
  s = art::Mix(s, art::Tone(3 * f0, 3 * f1, seconds, volume * 0.3, 0.004, 0.03));
  return s;
}

art::Samples Scaled(art::Samples s, double g) {
  for (double& v : s) v *= g;
  return s;
}

bool WriteSounds() {
  bool ok = true;
  auto wav = [&](const char* name, const art::Samples& s) { ok = art::WriteWav(g_folder + "/" + name, s) && ok; };

  // Four short low notes, stepping down.
  const double notes[] = {98.0, 87.31, 77.78, 73.42};
  for (int k = 0; k < 4; ++k)
    wav(("note" + std::to_string(k + 1) + ".wav").c_str(), Buzz(notes[k], notes[k], 0.11, 0.35));

  // A new wave: a quick rising call.
  art::Samples sheet;
  for (double f : {392.0, 523.25, 659.25, 783.99}) sheet = art::Concat(sheet, art::Tone(f, f, 0.12, 0.35, 0.004, 0.04));
  sheet = art::Concat(sheet, art::Tone(1046.5, 1046.5, 0.35, 0.35, 0.004, 0.2));
  wav("Sheet.wav", sheet);

  wav("Fire.wav", art::Tone(1400, 260, 0.16, 0.35, 0.002, 0.05));
  wav("invader.wav", art::Mix(art::Noise(0.28, 0.6, 14, 0.35, 7), art::Tone(300, 80, 0.2, 0.25)));

  // The mothership's warble, long enough for most of its flight.
  art::Samples mother;
  for (int k = 0; k < 24; ++k)
    mother = art::Concat(mother, art::Tone(k % 2 ? 660 : 880, k % 2 ? 880 : 660, 0.12, 0.22, 0.01, 0.01));
  wav("mother.wav", mother);

  wav("expl.wav", art::Mix(art::Noise(0.7, 0.7, 6, 0.25, 11), art::Tone(180, 40, 0.5, 0.3)));
  wav("Smallexp.wav", art::Mix(art::Noise(0.9, 0.8, 4, 0.12, 23), art::Tone(120, 30, 0.8, 0.35)));

  // A new best score: a little fanfare.
  art::Samples high;
  for (double f : {523.25, 659.25, 783.99, 659.25, 783.99}) high = art::Concat(high, art::Bell(f, 0.16, 0.5));
  high = art::Concat(high, art::Bell(1046.5, 0.7, 0.6));
  wav("high.wav", Scaled(high, 0.9));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  g_folder = argv[1];
  bool ok = true;
  ok = Save(Sky(), "sky.bmp") && ok;
  ok = art::WriteIco(g_folder + "/orbalon.ico", {Icon(32)}) && ok;
  ok = art::WriteThemeIcons(g_folder, Icon) && ok;
  ok = Save(Ship(), "ship.bmp") && ok;
  ok = Save(Base(), "base.bmp") && ok;
  ok = Save(Mothership(), "Mother.bmp") && ok;
  ok = Save(Invader(kInvaderA), "invader.bmp") && ok;
  ok = Save(Invader(kInvaderB), "invader1.bmp") && ok;
  ok = Save(InvaderExplosion(), "invexpl.bmp") && ok;
  ok = WriteSounds() && ok;
  return ok ? 0 : 1;
}
