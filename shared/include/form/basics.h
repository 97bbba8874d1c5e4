// Values shared by every part of the runtime: colours, fonts, pictures, units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace form {

// 0x00BBGGRR, red in the lowest byte; compared as whole values.
using Colour = int32_t;

constexpr Colour RGB(int r, int g, int b) { return Colour((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)); }

namespace colours {
constexpr Colour Black = RGB(0, 0, 0);
constexpr Colour White = RGB(255, 255, 255);
constexpr Colour ButtonFace = RGB(212, 208, 200);
constexpr Colour WindowText = RGB(0, 0, 0);
}  // namespace colours

// Sizes in points; a point is 4/3 of a 96-dpi pixel on every screen.
// Face names of the layouts ("MS Sans Serif", "Times New Roman", "Arial") map onto the Liberation faces.
struct Font {
  std::string name{"MS Sans Serif"};
  float size{8.25f};
  bool bold{false};
  bool italic{false};
  bool underline{false};

  bool operator==(const Font&) const = default;
};

enum class Scale { Twips, Pixels };
enum class WindowBorder { None, FixedSingle, Sizable };
enum class Placement { CenterScreen, WindowsDefault };

// A decoded picture, shared and immutable. Empty means "no picture".
class Picture {
 public:
  Picture() = default;
  explicit Picture(std::shared_ptr<const QImage> image);
  // The same artwork in several sizes (an icon file), the first standing for the picture itself.
  explicit Picture(std::vector<std::shared_ptr<const QImage>> sizes);

  bool empty() const { return !image_; }
  int width() const;   // pixels
  int height() const;  // pixels
  const QImage* image() const { return image_.get(); }
  // Every size the picture comes in, itself first.
  std::vector<const QImage*> sizes() const;

  bool operator==(const Picture& other) const { return image_ == other.image_; }

 private:
  std::shared_ptr<const QImage> image_;
  std::vector<std::shared_ptr<const QImage>> other_sizes_;
};

// The most pixels a picture file may have each way; a file that claims more is not decoded.
constexpr int kMaxPictureSide = 4096;

// Reads a picture file with the one format its name gives: BMP (".bmp") or ICO (".ico", its first
// picture), whatever the bytes look like. A missing file is a run-time error that names it (and, for
// one of the program's own files, every folder it was looked for in); a file of another name, one
// that cannot be read as its format or that claims more than kMaxPictureSide pixels each way is a
// run-time error too. Decoded pictures are kept by file, so reading the same unchanged file again,
// by whatever path, costs nothing and gives the same picture.
Picture LoadPicture(const std::string& path);

// Reads a window icon the same way: every size the file holds (an icon file may hold several), the
// largest first, transparency kept. A window can do without its icon, so a file that is missing or
// cannot be read gives the empty picture, never an error.
Picture LoadIcon(const std::string& path);

}  // namespace form

namespace form {

// One reading of the local clock.
struct WallTime {
  int year, month, day, hour, minute, second, weekday;  // weekday 1 = Sunday
  int millisecond{0};
};

// A pixel area on a form's surface, x1 and y1 exclusive.
struct PixelRect {
  int x0{0}, y0{0}, x1{0}, y1{0};
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool contains(const PixelRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
  PixelRect intersected(const PixelRect& o) const {
    return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
  }
  PixelRect united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {x0 < o.x0 ? x0 : o.x0, y0 < o.y0 ? y0 : o.y0, x1 > o.x1 ? x1 : o.x1, y1 > o.y1 ? y1 : o.y1};
  }
  bool operator==(const PixelRect&) const = default;
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

// The classic numeric property values, so layouts read as they were stored.
constexpr int kTransparent = 0, kOpaque = 1;                        // BackStyle
constexpr int kNoBorder = 0, kFixedSingle = 1;                      // BorderStyle of labels, text boxes
constexpr int kLeftJustify = 0, kRightJustify = 1, kCenter = 2;     // Alignment
constexpr int kRectangle = 0, kSquare = 1, kOval = 2, kCircle = 3,  // Shape
    kRoundedRectangle = 4, kRoundedSquare = 5;
constexpr int kFillSolid = 0, kFillTransparent = 1;  // FillStyle
constexpr int kScrollNone = 0, kScrollHorizontal = 1, kScrollVertical = 2, kScrollBoth = 3;
constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;  // CheckBox Value

// Mouse buttons and shift bits as the events report them.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

}  // namespace form
