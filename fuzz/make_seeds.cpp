// Makes the fuzz targets' seed corpora at build time, from the programs' own generated pictures and
// sounds: each file as it is, and small variants in the other layouts the formats allow (bit depths,
// compressions, header kinds, chunk orders), so the fuzzer starts from every branch of each reader.
//   make_seeds OUT_FOLDER ART_FOLDER...
// writes OUT_FOLDER/picture, icon, wave, best_score and record_file.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form1.h"  // Orbalon's best-score encoding

namespace {

void Put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool Save(const QString& folder, const QString& name, const std::string& bytes) {
  QDir().mkpath(folder);
  std::ofstream out((folder + "/" + name).toStdString(), std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out.flush());
}

std::string ReadAll(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- pictures ---------------------------------------------------------------------------------

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// A device-independent bitmap: its header (40-byte, 124-byte or the 12-byte OS/2 kind), palette
// and rows, bottom row first unless top_down. `rows_scale` 2 doubles the height the header states,
// as an icon's does for its mask.
std::string Dib(const QImage& source, int bits, Compression compression, int header, bool top_down,
                int rows_scale = 1) {
  const int w = source.width(), h = source.height();
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  QVector<QRgb> palette;
  if (bits <= 8) {
    img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    palette = img.colorTable();
    palette.resize(1 << bits);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, img.pixelIndex(x, y) % (1 << bits));
  }
  std::string pixels;
  for (int k = 0; k < h; ++k) {
    const int y = top_down ? k : h - 1 - k;
    if (compression == kRle8 || compression == kRle4) {
      // Runs of one index, then the end of the line.
      for (int x = 0; x < w;) {
        int n = 1;
        while (x + n < w && n < 255 && img.pixelIndex(x + n, y) == img.pixelIndex(x, y)) ++n;
        const int i = img.pixelIndex(x, y);
        pixels += char(n);
        pixels += char(compression == kRle8 ? i : (i << 4) | i);
        x += n;
      }
      pixels += std::string("\0\0", 2);
      continue;
    }
    std::string row;
    uint32_t acc = 0;
    int held = 0;
    for (int x = 0; x < w; ++x) {
      const QRgb p = img.pixel(x, y);
      if (bits <= 8) {
        acc = (acc << bits) | uint32_t(img.pixelIndex(x, y));
        held += bits;
        if (held == 8) row += char(acc), acc = 0, held = 0;
      } else if (bits == 16) {
        Put16(row, unsigned((qRed(p) >> 3) << 11 | (qGreen(p) >> 2) << 5 | qBlue(p) >> 3));
      } else {
        row += char(qBlue(p)), row += char(qGreen(p)), row += char(qRed(p));
        if (bits == 32) row += char(qAlpha(p));
      }
    }
    if (held) row += char(acc << (8 - held));
    while (row.size() % 4) row += '\0';
    pixels += row;
  }
  if (compression == kRle8 || compression == kRle4) pixels += std::string("\0\1", 2);

  std::string dib;
  if (header == 12) {
    Put32(dib, 12);
    Put16(dib, unsigned(w));
    Put16(dib, unsigned(h * rows_scale));
    Put16(dib, 1);
    Put16(dib, unsigned(bits));
    for (QRgb c : palette) dib += char(qBlue(c)), dib += char(qGreen(c)), dib += char(qRed(c));
    return dib + pixels;
  }
  Put32(dib, uint32_t(header));
  Put32(dib, uint32_t(w));
  Put32(dib, uint32_t(top_down ? -h * rows_scale : h * rows_scale));
  Put16(dib, 1);
  Put16(dib, unsigned(bits));
  Put32(dib, compression);
  Put32(dib, uint32_t(pixels.size()));
  Put32(dib, 3780);  // 96 dpi
  Put32(dib, 3780);
  Put32(dib, uint32_t(palette.size()));
  Put32(dib, 0);
  const bool masks = compression == kBitfields;
  if (header > 40 || masks) {
    const uint32_t m16[] = {0xF800, 0x07E0, 0x001F, 0}, m32[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < (header > 40 ? 4 : 3); ++i) Put32(dib, bits == 16 ? m16[i] : m32[i]);
  }
  while (int(dib.size()) < header) dib += '\0';  // the colour space fields of the larger headers
  for (QRgb c : palette) dib += char(qBlue(c)), dib += char(qGreen(c)), dib += char(qRed(c)), dib += '\0';
  return dib + pixels;
}

std::string BmpFile(const std::string& dib) {
  uint32_t header = uint8_t(dib[0]) | uint8_t(dib[1]) << 8;
  const int bits = header == 12 ? uint8_t(dib[10]) : uint8_t(dib[14]);
  const uint32_t colours = bits <= 8 ? (1u << bits) * (header == 12 ? 3 : 4) : 0;
  const bool masks = header == 40 && uint8_t(dib[16]) == kBitfields;
  std::string file = "BM";
  Put32(file, uint32_t(14 + dib.size()));
  Put32(file, 0);
  Put32(file, 14 + header + (masks ? 12 : 0) + colours);
  return file + dib;
}

// An icon file of the given entries (DIBs with their mask rows, or PNG data).
std::string IcoFile(const std::vector<std::pair<QImage, std::string>>& entries, int type = 1) {
  std::string head, body;
  Put16(head, 0);
  Put16(head, unsigned(type));
  Put16(head, unsigned(entries.size()));
  const uint32_t first = uint32_t(6 + 16 * entries.size());
  for (const auto& [image, data] : entries) {
    head += char(image.width() & 0xFF);
    head += char(image.height() & 0xFF);
    head += '\0';
    head += '\0';
    Put16(head, 1);
    Put16(head, 32);
    Put32(head, uint32_t(data.size()));
    Put32(head, first + uint32_t(body.size()));
    body += data;
  }
  return head + body;
}

std::string IconDib(const QImage& image, int bits) {
  std::string dib = Dib(image, bits, kRgb, 40, false, 2);
  const int mask_row = ((image.width() + 31) / 32) * 4;
  for (int y = 0; y < image.height(); ++y) dib += std::string(size_t(mask_row), y % 2 ? '\xAA' : '\0');
  return dib;
}

std::string Png(const QImage& image) {
  QByteArray bytes;
  QImage copy = image;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  copy.save(&buffer, "PNG");
  return bytes.toStdString();
}

// --- sounds -----------------------------------------------------------------------------------

struct Chunk {
  std::string id, data;
};

std::string Riff(const std::vector<Chunk>& chunks) {
  std::string body = "WAVE";
  for (const Chunk& c : chunks) {
    body += c.id;
    Put32(body, uint32_t(c.data.size()));
    body += c.data;
    if (c.data.size() % 2) body += '\0';
  }
  std::string file = "RIFF";
  Put32(file, uint32_t(body.size()));
  return file + body;
}

std::string Fmt(unsigned format, unsigned channels, uint32_t rate, unsigned bits, unsigned align,
                const std::string& extra = {}) {
  std::string f;
  Put16(f, format);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * align);
  Put16(f, align);
  Put16(f, bits);
  if (!extra.empty() || format != 1) {
    Put16(f, unsigned(extra.size()));
    f += extra;
  }
  return f;
}

// The 16-bit samples of a canonical wave file, at most `count` of them.
std::vector<int16_t> Samples(const std::string& wav, size_t count) {
  std::vector<int16_t> s;
  for (size_t i = 44; i + 1 < wav.size() && s.size() < count; i += 2)
    s.push_back(int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8));
  return s;
}

void WaveVariants(const QString& out, const std::vector<int16_t>& s) {
  const uint32_t rate = 22050;
  std::string u8, s16, s24, s32, f32, stereo;
  for (int16_t v : s) {
    u8 += char((v >> 8) + 128);
    Put16(s16, uint16_t(v));
    s24 += '\0', Put16(s24, uint16_t(v));
    Put32(s32, uint32_t(int32_t(v) << 16));
    float f = float(v) / 32768.0f;
    uint32_t bitsf;
    std::memcpy(&bitsf, &f, 4);
    Put32(f32, bitsf);
    Put16(stereo, uint16_t(v)), Put16(stereo, uint16_t(-v));
  }
  Save(out, "u8.wav", Riff({{"fmt ", Fmt(1, 1, 8000, 8, 1)}, {"data", u8}}));
  Save(out, "s24.wav", Riff({{"fmt ", Fmt(1, 1, rate, 24, 3)}, {"data", s24}}));
  Save(out, "s32.wav", Riff({{"fmt ", Fmt(1, 1, 48000, 32, 4)}, {"data", s32}}));
  Save(out, "float.wav",
       Riff({{"fmt ", Fmt(3, 1, 96000, 32, 4)}, {"fact", std::string("\x90\x01\0\0", 4)}, {"data", f32}}));
  Save(out, "stereo.wav", Riff({{"fmt ", Fmt(1, 2, 44100, 16, 4)}, {"data", stereo}}));
  // WAVE_FORMAT_EXTENSIBLE: valid bits, channel mask and the PCM sub-format's GUID.
  std::string ext;
  Put16(ext, 16);
  Put32(ext, 4);
  ext += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  Save(out, "extensible.wav", Riff({{"fmt ", Fmt(0xFFFE, 1, rate, 16, 2, ext)}, {"data", s16}}));
  // IMA ADPCM: 256-byte blocks of 505 samples; MS ADPCM: 256-byte blocks with the seven standard
  // coefficient pairs. The block bodies are the sound's own bytes: not a faithful encoding, but
  // every field the decoders read.
  std::string ima_extra;
  Put16(ima_extra, 505);
  std::string ms_extra;
  Put16(ms_extra, 500);
  Put16(ms_extra, 7);
  const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  for (const auto& c : coefficients) Put16(ms_extra, uint16_t(c[0])), Put16(ms_extra, uint16_t(c[1]));
  std::string ima, ms;
  for (size_t at = 0; at + 256 <= s16.size() && at < 1024; at += 256) {
    std::string head;
    Put16(head, uint16_t(s[at / 2]));
    ima += head + std::string("\0\0", 2) + s16.substr(at + 4, 252);            // first sample, step index 0
    ms += std::string("\0\x10\0", 3) + head + head + s16.substr(at + 7, 249);  // predictor 0, delta 16
  }
  Save(
      out, "ima-adpcm.wav",
      Riff({{"fmt ", Fmt(0x11, 1, rate, 4, 256, ima_extra)}, {"fact", std::string("\xF9\x01\0\0", 4)}, {"data", ima}}));
  Save(out, "ms-adpcm.wav", Riff({{"fmt ", Fmt(2, 1, rate, 4, 256, ms_extra)}, {"data", ms}}));
  // Chunks the reader must step over: a list before the format, an odd-sized one padded.
  Save(out, "chunks.wav",
       Riff({{"LIST", std::string("INFOINAM\x05\0\0\0name\0\0", 18)},
             {"fmt ", Fmt(1, 1, rate, 16, 2)},
             {"odd ", "x"},
             {"data", s16}}));
}

// --- the best-score file and record files -------------------------------------------------------

std::string Double(double v) {
  std::string b(8, '\0');
  std::memcpy(b.data(), &v, 8);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds OUT_FOLDER ART_FOLDER...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir(out).removeRecursively();
  QImage first_picture;
  std::string first_sound;
  for (int i = 2; i < argc; ++i) {
    const QDir art(QString::fromLocal8Bit(argv[i]));
    for (const QFileInfo& f : art.entryInfoList({"*.bmp", "*.ico", "*.wav"}, QDir::Files, QDir::Name)) {
      const QString kind = f.suffix() == "bmp" ? "picture" : f.suffix() == "ico" ? "icon" : "wave";
      const std::string bytes = ReadAll(f.absoluteFilePath());
      Save(out + "/" + kind, art.dirName() + "-" + f.fileName(), bytes);
      if (kind == "picture" && first_picture.isNull()) first_picture.load(f.absoluteFilePath());
      if (kind == "wave" && first_sound.empty()) first_sound = bytes;
    }
  }
  if (first_picture.isNull() || first_sound.empty()) {
    std::fprintf(stderr, "make_seeds: no pictures or sounds in the art folders\n");
    return 1;
  }

  // Pictures: every depth and compression, every header kind, small enough to mutate quickly.
  const QImage small = first_picture.scaled(13, 11);
  const QString pictures = out + "/picture";
  struct Layout {
    const char* name;
    int bits;
    Compression compression;
    int header;
    bool top_down;
  };
  const Layout layouts[] = {
      {"rgb24", 24, kRgb, 40, false},
      {"rgb32", 32, kRgb, 40, false},
      {"top-down", 24, kRgb, 40, true},
      {"bitfields16", 16, kBitfields, 40, false},
      {"bitfields32", 32, kBitfields, 40, false},
      {"palette8", 8, kRgb, 40, false},
      {"palette4", 4, kRgb, 40, false},
      {"mono", 1, kRgb, 40, false},
      {"rle8", 8, kRle8, 40, false},
      {"rle4", 4, kRle4, 40, false},
      {"os2", 24, kRgb, 12, false},
      {"os2-palette8", 8, kRgb, 12, false},
      {"v5", 32, kBitfields, 124, false},
  };
  for (const Layout& l : layouts)
    Save(pictures, QString(l.name) + ".bmp", BmpFile(Dib(small, l.bits, l.compression, l.header, l.top_down)));

  // Icons: the palette depths beside the programs' 32-bit ones, a PNG entry, several sizes, a cursor.
  const QImage i16 = first_picture.scaled(16, 16), i32 = first_picture.scaled(32, 32);
  const QString icons = out + "/icon";
  Save(icons, "palette.ico", IcoFile({{i16, IconDib(i16, 8)}, {i16, IconDib(i16, 4)}, {i16, IconDib(i16, 1)}}));
  Save(icons, "sizes.ico", IcoFile({{i16, IconDib(i16, 32)}, {i32, IconDib(i32, 24)}}));
  Save(icons, "png.ico", IcoFile({{i32, Png(i32)}}));
  Save(icons, "cursor.cur", IcoFile({{i16, IconDib(i16, 32)}}, 2));

  WaveVariants(out + "/wave", Samples(first_sound, 400));

  // The best-score file: records the game writes, and the damage a file can come to.
  const QString scores = out + "/best_score";
  Save(scores, "none", highscore::Encode("", 0));
  Save(scores, "ada", highscore::Encode("Ada", 12345));
  Save(scores, "longest", highscore::Encode("Zo\xC3\xAB \xC3\x96lund X", highscore::kMaxScore));
  std::string damaged = highscore::Encode("Ada", 12345);
  Save(scores, "cut", damaged.substr(0, 14));
  Save(scores, "length-beyond-record", std::string("\xFF\xFF", 2) + damaged.substr(2));
  Save(scores, "fraction", damaged.substr(0, 20) + Double(1.5));
  Save(scores, "negative", damaged.substr(0, 20) + Double(-5));
  Save(scores, "not-a-number", damaged.substr(0, 20) + Double(std::nan("")));
  Save(scores, "control-in-name",
       std::string("\x03\0A\x01"
                   "B",
                   5) +
           damaged.substr(5));
  Save(scores, "longer-file", damaged + "trailing");

  // Record files: the first two bytes the record length, the rest the file.
  const QString records = out + "/record_file";
  std::string len20, len8, len2, len1;
  Put16(len20, 19), Put16(len8, 7), Put16(len2, 1), Put16(len1, 0);
  Save(records, "hs", len20 + highscore::Encode("Ada", 12345));
  Save(records, "doubles", len8 + Double(3.25) + Double(-1e300) + Double(std::nan("")));
  Save(records, "integers", len2 + std::string("\x01\x00\xFF\xFF\x00\x80", 6));
  Save(records, "bytes", len1 + "abc");
  return 0;
}
