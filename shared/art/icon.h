// Helpers for the art generators: a program's icon as the window's icon file and as the
// desktop's icon theme sizes, both drawn from the same artwork.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace art {

// The sizes the desktop's icon theme asks for (hicolor).
constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

namespace detail {
inline void Put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace detail

// Writes an icon file holding each image as one size (32-bit colour with its transparency, and the
// classic transparency mask), in the order given. Sizes up to 256 pixels.
inline bool WriteIco(const std::string& path, const std::vector<QImage>& sizes) {
  std::string head, body;
  detail::Put16(head, 0);
  detail::Put16(head, 1);  // an icon
  detail::Put16(head, unsigned(sizes.size()));
  const uint32_t first = uint32_t(6 + 16 * sizes.size());
  for (const QImage& source : sizes) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    if (w < 1 || h < 1 || w > 256 || h > 256) return false;
    const int mask_row = ((w + 31) / 32) * 4;
    std::string dib;
    detail::Put32(dib, 40);
    detail::Put32(dib, uint32_t(w));
    detail::Put32(dib, uint32_t(2 * h));  // colour and mask, one above the other
    detail::Put16(dib, 1);
    detail::Put16(dib, 32);
    detail::Put32(dib, 0);
    detail::Put32(dib, uint32_t(w * h * 4 + mask_row * h));
    for (int i = 0; i < 4; ++i) detail::Put32(dib, 0);
    for (int y = h - 1; y >= 0; --y)  // bottom row first
      for (int x = 0; x < w; ++x) detail::Put32(dib, img.pixel(x, y));
    for (int y = h - 1; y >= 0; --y) {
      std::string row(size_t(mask_row), '\0');
      for (int x = 0; x < w; ++x)
        if (qAlpha(img.pixel(x, y)) < 128) row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
      dib += row;
    }
    head += char(w == 256 ? 0 : w);
    head += char(h == 256 ? 0 : h);
    head += '\0';  // no palette
    head += '\0';
    detail::Put16(head, 1);
    detail::Put16(head, 32);
    detail::Put32(head, uint32_t(dib.size()));
    detail::Put32(head, first + uint32_t(body.size()));
    body += dib;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head << body;
  return bool(out.flush());
}

// Writes the theme's sizes as FOLDER/icons/SIZE.png, each drawn anew by draw(size).
inline bool WriteThemeIcons(const std::string& folder, const std::function<QImage(int)>& draw) {
  const QString dir = QString::fromStdString(folder) + "/icons";
  if (!QDir().mkpath(dir)) return false;
  bool ok = true;
  for (int size : kThemeIconSizes) {
    const QString path = dir + "/" + QString::number(size) + ".png";
    if (!draw(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      ok = false;
    }
  }
  return ok;
}

}  // namespace art
