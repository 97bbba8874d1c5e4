// Writes the clock's sounds and its icons into the folder given as the first argument.
// Everything is synthesised here, deterministically, so a rebuild gives the same bytes.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <cmath>
#include <cstdio>
#include <string>

#include "icon.h"
#include "wav.h"

namespace {

// The second chime: a dry wooden tick, short enough to repeat every second without blurring.
art::Samples SecondTick() {
  art::Samples click = art::Noise(0.03, 0.35, 160, 0.9, 7);
  art::Samples knock = art::Tone(2200, 1700, 0.04, 0.3, 0.001, 0.035);
  return art::Mix(click, knock);
}

// The minute chime: one clear bell stroke.
art::Samples MinuteBell() { return art::Bell(880, 1.4, 0.55); }

// The hour chime: a deep gong, a low bell over a slowly beating fundamental.
art::Samples HourGong() {
  art::Samples body = art::Bell(196, 2.6, 0.5);
  art::Samples hum = art::Mix(art::Tone(98, 97, 2.6, 0.22, 0.01, 2.2), art::Tone(98.6, 98, 2.6, 0.18, 0.01, 2.2));
  return art::Mix(body, hum);
}

// The alarm: exactly one second of a two-tone ringing pattern, so that restarting it every second
// sounds like one continuous ring.
art::Samples AlarmRing() {
  art::Samples out;
  for (int burst = 0; burst < 8; ++burst) {
    double f = (burst % 2 == 0) ? 1320 : 1050;
    out = art::Concat(out, art::Tone(f, f, 0.1, 0.45, 0.004, 0.02));
    out = art::Concat(out, art::Silence(0.025));
  }
  out.resize(static_cast<size_t>(art::kRate));  // one second, no more, no less
  return out;
}

// The icon: a small version of the face itself on its dark grey, round, transparent around it.
// Drawn on a 32-pixel grid and scaled as a drawing, so every size is drawn anew.
QImage Icon(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 32.0, size / 32.0);
  const QPointF centre(16, 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(64, 64, 64));
  p.drawEllipse(centre, 15.5, 15.5);
  p.setPen(QPen(QColor(0, 0, 255), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 14, 14);
  // Below 24 pixels twelve marks and three hands only blur: the quarters and two bolder hands.
  const bool small = size < 24;
  for (int i = 0; i < 12; i += small ? 3 : 1) {
    double a = i * art::kPi / 6;
    QPointF dir(std::sin(a), -std::cos(a));
    p.setPen(QPen(QColor(255, 255, 0), small ? 2.5 : 1.5));
    p.drawLine(centre + dir * 10.5, centre + dir * 12.5);
  }
  auto hand = [&](double minutes, double length, QColor colour, double width) {
    double a = minutes / 60 * 2 * art::kPi;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * length);
  };
  hand(50.5, 6.5, QColor(255, 255, 0), small ? 4 : 2.5);  // the hour hand at ten past ten
  hand(10, 10, small ? QColor(255, 255, 255) : QColor(0, 0, 255), small ? 3 : 1.8);
  if (!small) hand(30, 10, QColor(255, 255, 255), 1);
  if (!small) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(centre, 2, 2);
  }
  p.end();
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: horolux_art OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = art::WriteWav(dir + "/SChime.wav", SecondTick()) && art::WriteWav(dir + "/MChime.wav", MinuteBell()) &&
            art::WriteWav(dir + "/HChime.wav", HourGong()) && art::WriteWav(dir + "/Alarm.wav", AlarmRing()) &&
            art::WriteIco(dir + "/Horolux.ico", {Icon(32)}) && art::WriteThemeIcons(dir, Icon);
  if (!ok) {
    std::fprintf(stderr, "horolux_art: could not write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
