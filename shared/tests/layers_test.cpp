// The three layers, repaint that wipes drawings, Point, units and shapes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <fstream>
#include <memory>
#if defined(__linux__)
#include <unistd.h>
#endif

#include "test_form.h"

using form::RGB;
using form_test::TestForm;

namespace {

constexpr form::Colour kNavy = RGB(0, 0, 128);
constexpr form::Colour kRed = RGB(255, 0, 0);
constexpr form::Colour kYellow = RGB(255, 255, 0);

struct Layers : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();
};

TEST_F(Layers, DrawingOverAnImageIsSeenUntilTheImageMoves) {
  form::Image img(f, "img");
  img.Picture = form::LoadPicture(form_test::WritePicture(h, "red.bmp", 17, 17, qRgb(255, 0, 0)));
  img.Move(20, 20);
  EXPECT_EQ(img.Width, 17.0f);  // sized to its picture
  EXPECT_EQ(h.Point(25, 25), kRed);
  f.Line(24, 24, 26, 26, kYellow, form::BF);
  EXPECT_EQ(h.Point(25, 25), kYellow);
  EXPECT_EQ(h.Point(30, 30), kRed);
  img.Move(60, 20);
  EXPECT_EQ(h.Point(25, 25), kNavy) << "the sky under the old place is repainted, the drawing with it";
  EXPECT_EQ(h.Point(65, 25), kRed);
}

TEST_F(Layers, ClsAndRefreshWipeDrawingsButNotControls) {
  form::Shape s(f, "s");
  s.Move(100, 100, 10, 10);
  s.FillStyle = form::kFillSolid;
  s.FillColor = kRed;
  for (int wipe = 0; wipe < 2; ++wipe) {
    f.PSet(5, 5, kYellow);
    f.Circle(50, 50, 10, kYellow);
    EXPECT_EQ(h.Point(5, 5), kYellow);
    EXPECT_EQ(h.Point(60, 50), kYellow);
    if (wipe == 0)
      f.Cls();
    else
      f.Refresh();
    EXPECT_EQ(h.Point(5, 5), kNavy);
    EXPECT_EQ(h.Point(60, 50), kNavy);
    EXPECT_EQ(h.Point(105, 105), kRed);
  }
}

TEST_F(Layers, EarlierControlsLieAboveAndTheOrderCanBeSet) {
  form::Shape top(f, "top"), bottom(f, "bottom");
  for (auto* s : {&top, &bottom}) {
    s->Move(10, 10, 20, 20);
    s->FillStyle = form::kFillSolid;
  }
  top.FillColor = kRed;
  bottom.FillColor = kYellow;
  EXPECT_EQ(h.Point(15, 15), kRed);
  f.SetStackingOrder({&bottom, &top});
  EXPECT_EQ(h.Point(15, 15), kYellow);
  bottom.Visible = false;
  EXPECT_EQ(h.Point(15, 15), kRed);
}

TEST_F(Layers, RefreshingALightControlRepaintsItOverDrawings) {
  form::Shape s(f, "s");
  s.Move(10, 10, 20, 20);
  s.FillStyle = form::kFillSolid;
  s.FillColor = kRed;
  f.Line(0, 0, 100, 100, kYellow, form::BF);
  EXPECT_EQ(h.Point(15, 15), kYellow);
  s.Refresh();
  EXPECT_EQ(h.Point(15, 15), kRed);
  EXPECT_EQ(h.Point(50, 50), kYellow) << "only its own area";
}

TEST_F(Layers, PointOutsideTheClientAreaIsMinusOne) {
  for (auto [x, y] : {std::pair{-1.0f, 0.0f}, {0.0f, -1.0f}, {200.0f, 0.0f}, {0.0f, 150.0f}, {1e9f, 1e9f}})
    EXPECT_EQ(h.Point(x, y), -1) << x << "," << y;
  EXPECT_EQ(h.Point(199, 149), kNavy);
}

TEST_F(Layers, TwipsMapToTheNearestPixelForPaintingAndPoint) {
  f.ScaleMode = form::Scale::Twips;
  form::Shape s(f, "s");
  s.Move(600, 600, 615, 375);  // 40..80 x 40..64 pixels
  s.FillStyle = form::kFillSolid;
  s.FillColor = kRed;
  s.BorderStyle = 0;
  EXPECT_EQ(h.Point(600, 600), kRed);
  EXPECT_EQ(h.Point(593, 600), kRed) << "593 twips is nearest to pixel 40";
  EXPECT_EQ(h.Point(592, 600), kNavy);
  EXPECT_EQ(h.Point(1207, 967), kRed) << "the box ends with pixel 80, row 64";
  EXPECT_EQ(h.Point(1208, 600), kNavy);
  EXPECT_EQ(h.Point(600, 968), kNavy);
  EXPECT_EQ(f.ScaleWidth, 200.0f * 15);
}

TEST_F(Layers, BorderWidthIsCentredOnTheOutline) {
  form::Shape s(f, "s");
  s.Move(50, 50, 40, 25);
  s.FillStyle = form::kFillSolid;
  s.FillColor = RGB(0, 255, 0);
  s.BorderColor = RGB(0, 0, 0);
  s.BorderWidth = 3;
  EXPECT_EQ(h.Point(49, 60), RGB(0, 0, 0)) << "one pixel outside the box";
  EXPECT_EQ(h.Point(51, 60), RGB(0, 0, 0));
  EXPECT_EQ(h.Point(52, 60), RGB(0, 255, 0));
  EXPECT_EQ(h.Point(48, 60), kNavy);
  s.BorderWidth = 29;  // the face is gone
  for (int y = 50; y < 75; ++y) EXPECT_NE(h.Point(70, float(y)), RGB(0, 255, 0)) << y;
}

TEST_F(Layers, LabelsPaintTheirBackgroundOnlyWhenOpaque) {
  form::Label l(f, "l");
  l.Move(10, 100, 60, 20);
  l.BackColor = kYellow;
  l.Caption = " ";
  EXPECT_EQ(h.Point(12, 102), kYellow);
  l.BackStyle = form::kTransparent;
  EXPECT_EQ(h.Point(12, 102), kNavy);
}

TEST_F(Layers, AStretchedImageFillsItsBox) {
  form::Image img(f, "img");
  img.Stretch = true;
  img.Move(10, 10, 50, 40);
  img.Picture = form::LoadPicture(form_test::WritePicture(h, "y.bmp", 5, 4, qRgb(255, 255, 0)));
  EXPECT_EQ(img.Width, 50.0f);
  EXPECT_EQ(h.Point(10, 10), kYellow);
  EXPECT_EQ(h.Point(59, 49), kYellow);
  EXPECT_EQ(h.Point(60, 49), kNavy);
}

TEST_F(Layers, TheFormPictureLiesUnscaledUnderEverything) {
  f.Picture = form::LoadPicture(form_test::WritePicture(h, "sky.bmp", 30, 20, qRgb(0, 0, 0)));
  EXPECT_EQ(h.Point(29, 19), RGB(0, 0, 0));
  EXPECT_EQ(h.Point(30, 19), kNavy);
}

TEST_F(Layers, AMissingPictureIsARunTimeErrorThatNamesTheFile) {
  try {
    form::LoadPicture(h.program_folder() + "/nothing.bmp");
    FAIL() << "no error";
  } catch (const form::detail::RuntimeFailure& e) {
    EXPECT_NE(e.message.find("nothing.bmp"), std::string::npos) << e.message;
  }
  const std::string junk = h.program_folder() + "/junk.bmp";
  FILE* fp = fopen(junk.c_str(), "w");
  fputs("not a picture", fp);
  fclose(fp);
  EXPECT_THROW(form::LoadPicture(junk), form::detail::RuntimeFailure);
}

TEST_F(Layers, DrawingMethodsUseInclusiveBoxCornersAndClip) {
  f.Line(10, 10, 12, 12, kRed, form::BF);
  EXPECT_EQ(h.Point(12, 12), kRed);
  EXPECT_EQ(h.Point(13, 12), kNavy);
  f.Line(190, 140, 400, 400, kYellow, form::BF);  // clipped, not an error
  EXPECT_EQ(h.Point(199, 149), kYellow);
  f.Line(0, 100, 10, 100, kRed);
  EXPECT_EQ(h.Point(9, 100), kRed);
}

// A damaged picture is a clear run-time error or a picture of the size its header gives; it never
// crashes, hangs on a FIFO or takes memory for a size it does not hold.
TEST(DamagedPictures, LoadWhatTheyHoldOrRaiseTheRunTimeError) {
  QImage good(17, 9, QImage::Format_RGB32);
  good.fill(qRgb(255, 0, 0));
  QByteArray bmp;
  {
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    good.save(&buffer, "BMP");
  }
  auto patched = [&](int offset, std::initializer_list<uint8_t> bytes) {
    QByteArray b = bmp;
    for (uint8_t v : bytes) b[offset++] = char(v);
    return b;
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    int width;  // 0: the run-time error
  };
  const Case cases[] = {
      {"whole", bmp, 17},
      {"empty", {}, 0},
      {"two bytes", bmp.left(2), 0},
      {"the file header only", bmp.left(14), 0},
      {"cut inside the picture header", bmp.left(30), 0},
      {"the headers only", bmp.left(54), 0},
      {"cut inside the pixels", bmp.left(bmp.size() / 2), 17},
      {"100000 by 100000 pixels", patched(18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00}), 0},
      {"no width", patched(18, {0, 0, 0, 0}), 0},
      {"a negative width", patched(18, {0xEF, 0xFF, 0xFF, 0xFF}), 0},
      {"stored top to bottom", patched(22, {0xF7, 0xFF, 0xFF, 0xFF}), 17},
      {"7 bits a pixel", patched(28, {7, 0}), 0},
      {"8 bits a pixel and four billion colours", patched(28, {8, 0}).replace(46, 4, "\xFF\xFF\xFF\xFF"), 0},
  };
  form::testing::Harness h;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = h.program_folder() + "/p" + std::to_string(k++) + ".bmp";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    try {
      const form::Picture p = form::LoadPicture(path);
      EXPECT_EQ(p.width(), c.width);
      EXPECT_EQ(p.height(), 9);
    } catch (const form::detail::RuntimeFailure& e) {
      EXPECT_EQ(c.width, 0) << e.message;
      EXPECT_EQ(e.number, 481) << e.message;
    }
  }
  const std::string folder = h.program_folder() + "/folder.bmp", fifo = h.program_folder() + "/fifo.bmp";
  QDir().mkpath(QString::fromStdString(folder));
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder, fifo}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(form::LoadPicture(path), form::detail::RuntimeFailure);
  }
}

// A one-line text box as it is painted, in pixels of the widget.
QImage Shown(form::TextBox& box) { return box.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST_F(Layers, AOneLineTextBoxShowsATextThatFitsInsideItsFrameWholeFromItsFirstCharacter) {
  // Small boxes as the programs lay them out: the text fills nearly all of the inside.
  struct Case {
    const char* font;
    float points;
    int width, height;
    const char* text;
  } cases[] = {
      {"Arial", 8.25f, 33, 21, "18.00"},
      {"MS Sans Serif", 9.75f, 41, 19, " 1000"},
      {"MS Sans Serif", 9.75f, 49, 19, " 2:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    form::TextBox box(f, "box");
    box.Font = form::Font{c.font, c.points, true};
    box.Move(10, 10, float(c.width), float(c.height));
    box.Text = c.text;
    const QImage small = Shown(box);
    box.Width = float(c.width + 100);
    const QImage wide = Shown(box);
    // In the wide box the text ends inside the frame the small box has...
    const int inside = c.width - 2;
    bool fits = true, same = true;
    for (int y = 2; y < c.height - 2; ++y) {
      for (int x = inside; x < wide.width() - 2; ++x) fits = fits && wide.pixel(x, y) == qRgb(255, 255, 255);
      for (int x = 2; x < inside; ++x) same = same && small.pixel(x, y) == wide.pixel(x, y);
    }
    ASSERT_TRUE(fits);
    // ...so the small box shows it just as the wide one does, not scrolled and not cut.
    EXPECT_TRUE(same);
  }
}

TEST_F(Layers, TextScrolledPastTheEdgeOfATextBoxStopsAtItsFrame) {
  form::TextBox box(f, "box");
  box.Move(10, 10, 33, 21);
  const QImage empty = Shown(box);
  box.Text = "a text far too long for the box";
  auto frame_unchanged = [&](const QImage& shown) {
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 33; ++x)
        if ((x < 2 || x >= 31 || y < 2 || y >= 19) && shown.pixel(x, y) != empty.pixel(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(frame_unchanged(Shown(box))) << "scrolled to its end";
  static_cast<QLineEdit*>(box.widget())->setCursorPosition(0);
  EXPECT_TRUE(frame_unchanged(Shown(box))) << "from its start";
}

}  // namespace

namespace {

// An outline as the toolkit draws it straight onto a picture of the whole client area, in its own
// colours over the form's background: what a shape or line must show, pixel for pixel.
struct Drawn {
  const char* what;
  int kind;  // a Shape's Kind, or -1 for a Line
  int x0, y0, x1, y1, width;
};

QImage DrawnWhole(const Drawn& d, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 128));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor(255, 255, 0));
  pen.setWidth(d.width);
  if (d.kind < 0) {
    pen.setCapStyle(d.width > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(d.x0, d.y0, d.x1, d.y1);
    return image;
  }
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(QColor(255, 0, 0));
  const QRectF r(d.x0, d.y0, d.x1 - d.x0 - 1, d.y1 - d.y0 - 1);
  if (d.kind == form::kOval || d.kind == form::kCircle) {
    p.drawEllipse(r);
  } else {
    const double radius = std::min(r.width(), r.height()) / 6.0;
    p.drawRoundedRect(r, radius, radius);
  }
  return image;
}

}  // namespace

TEST_F(Layers, OvalsRoundedBoxesAndThickLinesShowTheToolkitsOwnPixels) {
  // Each is drawn on a scratch picture of its own area and copied onto the surface: near the edges,
  // half outside the window and at every width, the pixels must be those drawn at their place.
  const Drawn cases[] = {
      {"an oval", form::kOval, 20, 30, 121, 90, 1},
      {"a thick-bordered oval", form::kOval, 40, 20, 160, 130, 7},
      {"a circle across the top left corner", form::kCircle, -30, -40, 50, 40, 3},
      {"an oval across the bottom right corner", form::kOval, 150, 100, 260, 190, 5},
      {"a rounded box", form::kRoundedRectangle, 10, 10, 190, 140, 2},
      {"a small rounded box", form::kRoundedRectangle, 97, 71, 103, 77, 1},
      {"a thin slanted line", -1, 3, 147, 196, 2, 1},
      {"a thick slanted line", -1, 10, 20, 180, 120, 9},
      {"a thick line out past the left and the bottom", -1, -40, 60, 90, 200, 5},
      {"an even-width steep line", -1, 100, -10, 110, 160, 4},
  };
  for (const Drawn& d : cases) {
    SCOPED_TRACE(d.what);
    std::unique_ptr<form::Shape> shape;
    std::unique_ptr<form::Line> line;
    if (d.kind < 0) {
      line = std::make_unique<form::Line>(f, "line");
      line->BorderColor = kYellow;
      line->BorderWidth = d.width;
      line->X1 = float(d.x0), line->Y1 = float(d.y0), line->X2 = float(d.x1), line->Y2 = float(d.y1);
    } else {
      shape = std::make_unique<form::Shape>(f, "shape");
      shape->Kind = d.kind;
      shape->FillStyle = form::kFillSolid;
      shape->FillColor = kRed;
      shape->BorderColor = kYellow;
      shape->BorderWidth = d.width;
      shape->Move(float(d.x0), float(d.y0), float(d.x1 - d.x0), float(d.y1 - d.y0));
    }
    form::detail::Internals(f).Flush();
    const QImage shown = form::detail::Internals(f).image().copy();
    const QImage drawn = DrawnWhole(d, shown.size());
    int different = 0, outline = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        different += shown.pixel(x, y) != drawn.pixel(x, y);
        outline += shown.pixel(x, y) == qRgb(255, 255, 0);
      }
    EXPECT_EQ(different, 0);
    EXPECT_GT(outline, 0) << "the outline is there";
    if (shape) shape->Visible = false;
    if (line) line->Visible = false;
  }
}

#if defined(__linux__)
TEST_F(Layers, AnOutlineKeepsNoPictureOfTheWindowsSize) {
  // A big window's oval is drawn once on a scratch picture, which goes once its pixels are taken,
  // back to the system: what stays is the outline's runs, a small part of a picture of the window.
  f.Width = (1600 + 6) * 15;
  f.Height = (1600 + 25) * 15;
  form::detail::Internals(f).Flush();
  ASSERT_EQ(form::detail::Internals(f).image().width(), 1600);
  auto resident = [] {  // bytes
    long pages = 0, size = 0;
    std::ifstream("/proc/self/statm") >> size >> pages;
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
  };
  const size_t before = resident();
  form::Shape oval(f, "oval");
  oval.Kind = form::kOval;
  oval.FillStyle = form::kFillSolid;
  oval.FillColor = kRed;
  oval.BorderWidth = 4;
  oval.Move(20, 20, 1560, 1560);
  form::detail::Internals(f).Flush();
  ASSERT_EQ(h.Point(800, 800), kRed);
  const size_t window_picture = size_t(1600) * 1600 * 4;
  EXPECT_LT(resident() - before, window_picture / 4);
}
#endif
