// Painting only what changed: the region of changed areas, the window's paint of it, the labels'
// kept text and their crisp strokes.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "form/detail/form_internals.h"
#include "form/detail/session.h"
#include "test_form.h"

using form::RGB;
using form_test::TestForm;

namespace {

constexpr form::Colour kNavy = RGB(0, 0, 128);
constexpr form::Colour kSlotGreen = RGB(0, 128, 0);

QImage SurfaceOf(form::Form& f) {
  form::detail::Internals(f).Flush();
  return form::detail::Internals(f).image().copy();
}
// What the window shows once the event loop has painted it (a sending of changed pixels may ask
// the toolkit for a paint, which the next round of the loop does). Each round ends as the
// program's loop does before it waits, which is when changed pixels are sent.
QImage OnScreenOf(form::Form& f) {
  for (int round = 0; round < 2; ++round) {
    QCoreApplication::processEvents();
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
  }
  const QPixmap shot =
      QGuiApplication::primaryScreen()->grabWindow(form::detail::Internals(f).client_widget()->window()->winId());
  return shot.toImage()
      .convertToFormat(QImage::Format_RGB32)
      .copy(0, 0, form::detail::Internals(f).client_width(), form::detail::Internals(f).client_height());
}

struct Repaint : ::testing::Test {
  form::testing::Harness h;
  TestForm& f = h.Start<TestForm>();

  QImage Surface() { return SurfaceOf(f); }
  // What a full repaint from the layers shows: the reference any partial repaint must match.
  QImage Repainted() {
    f.Cls();
    return Surface();
  }
  QImage OnScreen() { return OnScreenOf(f); }
};

// Where two images differ first, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

// Overlapping controls of every light kind, moved at random in steps that pile many changed areas
// up before one repaint; with `draw`, small drawings land among them too. After each step the
// window must show the surface and, with no drawings to wipe, the surface must be what a full
// repaint paints.
void Shuffle(Repaint& t, bool draw) {
  form::Form& f = t.f;
  form::Image img(f, "img");
  img.Picture = form::LoadPicture(form_test::WritePicture(t.h, "red.bmp", 17, 17, qRgb(255, 0, 0)));
  form::Shape box(f, "box"), ball(f, "ball");
  box.FillStyle = form::kFillSolid;
  box.FillColor = RGB(0, 255, 0);
  box.BorderWidth = 3;
  ball.Kind = form::kCircle;
  ball.FillStyle = form::kFillSolid;
  ball.FillColor = RGB(255, 255, 0);
  form::Label label(f, "label");
  label.Caption = "Score 10";
  label.BackStyle = form::kTransparent;
  label.ForeColor = RGB(255, 255, 255);
  form::Line line(f, "line");
  line.BorderWidth = 2;
  line.BorderColor = RGB(255, 0, 255);
  ASSERT_EQ(t.OnScreen(), t.Surface());

  uint32_t seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  for (int step = 0; step < 60; ++step) {
    const int moves = 1 + next(6);
    for (int m = 0; m < moves; ++m) {
      const float x = float(next(190)), y = float(next(140));
      switch (next(5)) {
        case 0:
          img.Move(x, y);
          break;
        case 1:
          box.Move(x, y, float(5 + next(40)), float(5 + next(30)));
          break;
        case 2:
          ball.Move(x, y, float(5 + next(30)), float(5 + next(30)));
          break;
        case 3:
          label.Move(x, y, float(20 + next(60)), 16);
          break;
        default:
          line.X1 = x, line.Y1 = y, line.X2 = float(next(200)), line.Y2 = float(next(150));
          break;
      }
    }
    // Points a step apart, and boxes, whose changed areas touch at corners and edges.
    const float cx = float(next(190)), cy = float(next(140));
    for (int d = 0; draw && d < 8; ++d) {
      const float x = cx + float(next(6)), y = cy + float(next(6));
      if (next(3))
        f.PSet(x, y, RGB(255, 128, 0));
      else
        f.Line(x, y, x + float(next(3)), y + float(next(3)), RGB(0, 255, 255), form::BF);
    }
    const QImage partial = t.Surface();
    const QImage shown = t.OnScreen();
    ASSERT_EQ(shown, partial) << "step " << step << ", the window differs: " << FirstDifference(shown, partial);
    if (draw) continue;
    const QImage full = t.Repainted();
    ASSERT_EQ(partial, full) << "step " << step << ", stale pixels: " << FirstDifference(partial, full);
  }
}

TEST_F(Repaint, MovingOverlappingControlsLeaveNoStalePixel) { Shuffle(*this, false); }
TEST_F(Repaint, TheWindowShowsEveryChangeAmongMovingControlsAndDrawings) { Shuffle(*this, true); }

TEST_F(Repaint, ManyScatteredChangesRepaintOnlyTheirOwnAreas) {
  // Thirty controls change at once, as a marching formation does: a drawing between them, where
  // nothing changed, stays.
  std::vector<std::unique_ptr<form::Shape>> shapes;
  for (int i = 0; i < 30; ++i) {
    shapes.push_back(std::make_unique<form::Shape>(f, "s", i));
    shapes.back()->Move(float(5 + 32 * (i % 6)), float(5 + 28 * (i / 6)), 10, 10);
  }
  form::detail::Internals(f).Flush();
  f.Line(20, 20, 24, 24, RGB(255, 255, 0), form::BF);
  for (auto& s : shapes) s->Left = s->Left + 2;
  QImage partial = Surface();
  EXPECT_EQ(h.Point(22, 22), RGB(255, 255, 0)) << "the drawing stays";
  // But for that drawing, what a full repaint shows: every moved shape is painted.
  for (int y = 20; y <= 24; ++y)
    for (int x = 20; x <= 24; ++x) partial.setPixel(x, y, qRgb(0, 0, 128));
  const QImage full = Repainted();
  EXPECT_TRUE(partial == full) << "a moved shape was left unpainted; differs " << FirstDifference(partial, full);
}

// A label, changed in one property, must show just what a label made with the new value shows.
struct LabelChange {
  const char* what;
  std::function<void(form::Label&)> change;
};

TEST_F(Repaint, ALabelIsPaintedAnewWhenWhatItShowsChanges) {
  const LabelChange changes[] = {
      {"caption", [](form::Label& l) { l.Caption = "Wave 2"; }},
      {"fore colour", [](form::Label& l) { l.ForeColor = RGB(255, 0, 0); }},
      {"back colour", [](form::Label& l) { l.BackColor = RGB(0, 0, 255); }},
      {"font size",
       [](form::Label& l) {
         l.Font = form::Font{"MS Sans Serif", 12.0f};
       }},
      {"bold",
       [](form::Label& l) {
         l.Font = form::Font{"MS Sans Serif", 8.25f, true};
       }},
      {"width (centred text moves)", [](form::Label& l) { l.Width = 50; }},
      {"alignment", [](form::Label& l) { l.Alignment = form::kRightJustify; }},
      {"border", [](form::Label& l) { l.BorderStyle = form::kFixedSingle; }},
  };
  for (const LabelChange& c : changes) {
    SCOPED_TRACE(c.what);
    f.Cls();  // no trace of the last case's labels
    auto setup = [](form::Label& l, float top) {
      l.Move(10, top, 80, 30);
      l.Caption = "Wave 1";
      l.Alignment = form::kCenter;
      l.BackColor = RGB(255, 255, 255);
      l.ForeColor = kSlotGreen;
    };
    form::Label changed(f, "changed"), fresh(f, "fresh");
    setup(changed, 10);
    setup(fresh, 60);
    c.change(fresh);
    const QImage before = Surface().copy(10, 10, 80, 30);
    c.change(changed);
    const QImage after = Surface().copy(10, 10, 80, 30);
    EXPECT_FALSE(after == before) << "the change shows";
    const QImage made = form::detail::Internals(f).image().copy(10, 60, 80, 30);
    EXPECT_TRUE(after == made) << "as a label made that way shows; differs " << FirstDifference(after, made);
  }
}

// The same for shapes and lines, whose outlines are kept too.
TEST_F(Repaint, AShapeOrLineIsPaintedAnewWhenWhatItShowsChanges) {
  struct Change {
    const char* what;
    std::function<void(form::Shape&)> shape;
    std::function<void(form::Line&)> line;
  };
  const Change changes[] = {
      {"kind", [](form::Shape& s) { s.Kind = form::kRoundedRectangle; }, nullptr},
      {"fill colour", [](form::Shape& s) { s.FillColor = RGB(0, 255, 0); }, nullptr},
      {"fill style", [](form::Shape& s) { s.FillStyle = form::kFillTransparent; }, nullptr},
      {"back style", [](form::Shape& s) { s.FillStyle = form::kFillTransparent, s.BackStyle = form::kOpaque; },
       nullptr},
      {"border colour", [](form::Shape& s) { s.BorderColor = RGB(0, 0, 255); },
       [](form::Line& l) { l.BorderColor = RGB(0, 0, 255); }},
      {"border width", [](form::Shape& s) { s.BorderWidth = 5; }, [](form::Line& l) { l.BorderWidth = 5; }},
      {"no border", [](form::Shape& s) { s.BorderStyle = 0; }, [](form::Line& l) { l.BorderStyle = 0; }},
      {"size", [](form::Shape& s) { s.Width = 30; }, [](form::Line& l) { l.X2 = l.X2 - 20; }},
      {"place", [](form::Shape& s) { s.Left = s.Left + 3; }, [](form::Line& l) { l.Y1 = l.Y1 + 3; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    f.Cls();
    // The changed one and a fresh one made with the change, 70 pixels apart.
    form::Shape changed(f, "changed"), fresh(f, "fresh");
    form::Line changed_line(f, "changed_line"), fresh_line(f, "fresh_line");
    for (int k = 0; k < 2; ++k) {
      form::Shape& s = k ? fresh : changed;
      s.Kind = form::kCircle;
      s.Move(10, float(5 + 70 * k), 50, 40);
      s.FillStyle = form::kFillSolid;
      s.FillColor = RGB(255, 0, 0);
      s.BackColor = RGB(255, 255, 0);
      s.BorderWidth = 2;
      form::Line& l = k ? fresh_line : changed_line;
      l.X1 = 110, l.Y1 = float(10 + 70 * k), l.X2 = 180, l.Y2 = float(50 + 70 * k);
      l.BorderWidth = 3;
    }
    if (c.shape) c.shape(fresh);
    if (c.line) c.line(fresh_line);
    const QImage before = Surface().copy(0, 0, 200, 70);
    if (c.shape) c.shape(changed);
    if (c.line) c.line(changed_line);
    const QImage after = Surface().copy(0, 0, 200, 70);
    EXPECT_FALSE(after == before) << "the change shows";
    const QImage made = form::detail::Internals(f).image().copy(0, 70, 200, 70);
    EXPECT_TRUE(after == made) << "as one made that way shows; differs " << FirstDifference(after, made);
  }
}

// An outline drawn once serves wherever its shape moves, but one the surface's edge cut serves
// nowhere else: moved in, the shape shows whole, as one drawn there from the start.
TEST_F(Repaint, AShapeOrLineCutByTheEdgeShowsWholeOnceMovedIn) {
  form::Shape moved(f, "moved"), fresh(f, "fresh");
  form::Line moved_line(f, "moved_line"), fresh_line(f, "fresh_line");
  for (int k = 0; k < 2; ++k) {
    form::Shape& s = k ? fresh : moved;
    s.Kind = form::kCircle;
    s.FillStyle = form::kFillSolid;
    s.FillColor = RGB(255, 255, 0);
    s.BorderWidth = 3;
    s.BorderColor = RGB(255, 0, 0);
    form::Line& l = k ? fresh_line : moved_line;
    l.BorderWidth = 3;
    l.BorderColor = RGB(0, 255, 255);
  }
  moved.Move(-15, 10, 30, 30);
  moved_line.X1 = -20, moved_line.Y1 = 50, moved_line.X2 = 20, moved_line.Y2 = 60;
  Surface();  // drawn cut by the left edge
  moved.Left = 20;
  moved_line.X1 = 40, moved_line.X2 = 80;
  fresh.Move(120, 10, 30, 30);
  fresh_line.X1 = 140, fresh_line.Y1 = 50, fresh_line.X2 = 180, fresh_line.Y2 = 60;
  const QImage all = Surface();
  const QImage after = all.copy(0, 0, 100, 80), made = all.copy(100, 0, 100, 80);
  EXPECT_TRUE(after == made) << "differs " << FirstDifference(after, made);
}

TEST_F(Repaint, LabelTextIsCrispInExactlyItsForeColour) {
  // Small text on an opaque label and on a transparent one over a picture: every pixel is the
  // ForeColor or what lies under the text, never a blend of them.
  f.Picture = form::LoadPicture(form_test::WritePicture(h, "grey.bmp", 200, 150, qRgb(90, 90, 90)));
  form::Label opaque(f, "opaque"), clear(f, "clear");
  for (form::Label* l : {&opaque, &clear}) {
    l->Caption = "PRESENT: the quick brown fox, 0123";
    l->ForeColor = kSlotGreen;
    l->WordWrap = true;
  }
  opaque.Move(5, 5, 190, 30);
  opaque.BackColor = RGB(255, 255, 255);
  clear.Move(5, 60, 190, 30);
  clear.BackStyle = form::kTransparent;
  struct Case {
    float top;
    form::Colour under;
  } cases[] = {{5, RGB(255, 255, 255)}, {60, RGB(90, 90, 90)}};
  for (const Case& c : cases) {
    int ink = 0;
    for (float y = c.top; y < c.top + 30; ++y)
      for (float x = 5; x < 195; ++x) {
        const form::Colour p = h.Point(x, y);
        ink += p == kSlotGreen;
        ASSERT_TRUE(p == kSlotGreen || p == c.under) << "a blend at (" << x << ", " << y << ")";
      }
    EXPECT_GT(ink, 100) << "the text is there";
  }
}

TEST_F(Repaint, AHugeLabelCostsNoMoreThanItsText) {
  form::Label l(f, "l");
  l.Move(0, 0, 200000, 200000);
  l.Caption = "x";
  l.BackStyle = form::kTransparent;
  EXPECT_EQ(h.Point(199, 149), kNavy);
  int ink = 0;
  for (float y = 0; y < 20; ++y)
    for (float x = 0; x < 20; ++x) ink += h.Point(x, y) == RGB(0, 0, 0);
  EXPECT_GT(ink, 5);
}

// Stands in for the X server's own writes and loses them, as a covered window does: the window
// then shows only what the toolkit painted.
struct LostWrites : form::detail::ScreenWriter {
  std::vector<QRect>& puts;
  explicit LostWrites(std::vector<QRect>& p) : puts(p) {}
  void Put(const QImage&, const QRect& src, QPoint) override { puts.push_back(src); }
};

TEST(ScreenWrites, SkipTheToolkitButNotUnderAHeavyControlAndAnExposureShowsTheSurface) {
  form::testing::Harness h;
  std::vector<QRect> puts;
  form::detail::Session::Current().screen_writer = [&](uintptr_t) { return std::make_unique<LostWrites>(puts); };
  TestForm& f = h.Start<TestForm>();
  form::CommandButton button(f, "button");
  button.Move(100, 20, 60, 30);
  // The window's pixels beside the button, which the surface holds too.
  auto beside_button = [](QImage image) {
    for (int y = 20; y < 50; ++y)
      for (int x = 100; x < 160; ++x) image.setPixel(x, y, 0);
    return image;
  };
  ASSERT_EQ(beside_button(OnScreenOf(f)), beside_button(SurfaceOf(f)));

  puts.clear();
  f.Line(10, 10, 40, 40, RGB(255, 0, 0), form::BF);  // clear of the button
  QImage shown = OnScreenOf(f);
  EXPECT_EQ(puts, std::vector<QRect>{QRect(10, 10, 31, 31)});
  EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 128)) << "the toolkit painted what went past it";

  // Across the button's edge: the toolkit paints the rectangle, under the button and beside it.
  puts.clear();
  f.Line(90, 40, 110, 60, RGB(0, 255, 0), form::BF);
  shown = OnScreenOf(f);
  EXPECT_TRUE(puts.empty());
  EXPECT_EQ(shown.pixel(95, 45), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(105, 55), qRgb(0, 255, 0));

  // Uncovered, the window shows the backing store: the toolkit must have painted it anew there.
  QExposeEvent expose(
      QRegion(0, 0, form::detail::Internals(f).client_width(), form::detail::Internals(f).client_height()));
  QCoreApplication::sendEvent(form::detail::Internals(f).client_widget()->window()->windowHandle(), &expose);
  EXPECT_EQ(beside_button(OnScreenOf(f)), beside_button(SurfaceOf(f)));
}

// A control moved by less than a pixel, onto the pixels it already stands on, sends nothing; the
// move that takes it onto the next pixel sends it there.
TEST(ScreenWrites, AMoveWithinThePixelsAControlStandsOnSendsNothing) {
  form::testing::Harness h;
  std::vector<QRect> puts;
  form::detail::Session::Current().screen_writer = [&](uintptr_t) { return std::make_unique<LostWrites>(puts); };
  TestForm& f = h.Start<TestForm>();
  form::Shape block(f, "block");
  block.FillStyle = 0;
  block.FillColor = RGB(255, 255, 0);
  block.Move(10, 10, 20, 20);
  OnScreenOf(f);
  puts.clear();
  block.Move(10.25f, 10.25f);
  OnScreenOf(f);
  EXPECT_TRUE(puts.empty());
  EXPECT_FLOAT_EQ(block.Left, 10.25f) << "the control is where it was put";
  const QImage at10 = SurfaceOf(f);
  block.Move(11, 10.25f);
  OnScreenOf(f);
  EXPECT_FALSE(puts.empty());
  const QImage at11 = SurfaceOf(f);
  EXPECT_EQ(at11.copy(11, 0, 40, 40), at10.copy(10, 0, 40, 40)) << "one pixel on";
}

// A writer that reads what it is given, as the X server's does: every rectangle must lie inside the
// picture it comes from.
struct CheckedWrites : form::detail::ScreenWriter {
  std::vector<QRect>& outside;
  explicit CheckedWrites(std::vector<QRect>& o) : outside(o) {}
  void Put(const QImage& image, const QRect& src, QPoint) override {
    if (!image.rect().contains(src)) outside.push_back(src);
  }
};

TEST(ScreenWrites, OnlyWhatTheSurfaceStillHoldsIsSentAfterItShrank) {
  form::testing::Harness h;
  std::vector<QRect> outside;
  form::detail::Session::Current().screen_writer = [&](uintptr_t) { return std::make_unique<CheckedWrites>(outside); };
  TestForm& f = h.Start<TestForm>();
  const float w = f.Width, height = f.Height;
  OnScreenOf(f);
  for (const float cut : {0.0f, 40.0f}) {  // the change cut off whole, and in part
    SCOPED_TRACE(cut);
    f.Line(150, 100, 199, 149, RGB(255, 0, 0), form::BF);  // bottom right, waiting to be sent
    f.Width = w - (50 + cut) * 15;
    f.Height = height - (50 + cut) * 15;
    OnScreenOf(f);
    EXPECT_TRUE(outside.empty()) << outside.size() << " rectangles beyond the surface";
    f.Width = w;
    f.Height = height;
    OnScreenOf(f);
  }
}

}  // namespace

TEST_F(Repaint, ALineDrawnAgainAfterAnythingCoveredItShowsAgain) {
  // A line drawn over itself is known to change nothing; whatever wrote over it since must make
  // the next drawing of it paint again.
  constexpr form::Colour kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
  form::Shape shape(f, "shape");
  shape.FillStyle = form::kFillSolid;
  shape.FillColor = kRed;
  shape.Visible = false;
  struct Cover {
    const char* what;
    std::function<void()> cover;
  } covers[] = {
      {"a point", [&] { f.PSet(50, 50, kRed); }},
      {"a filled box", [&] { f.Line(45, 45, 55, 55, kRed, form::BF); }},
      {"a box outline", [&] { f.Line(40, 50, 60, 60, kRed, form::B); }},
      {"a circle", [&] { f.Circle(50, 40, 10, kRed); }},
      {"a crossing line", [&] { f.Line(40, 60, 61, 39, kRed); }},
      {"a shape moved over it", [&] { shape.Move(45, 45, 10, 10), shape.Visible = true; }},
      {"a repaint of the area under it", [&] { shape.Visible = false; }},
      {"Cls", [&] { f.Cls(); }},
      {"a resize that cut it off",
       [&] {
         const float w = f.Width;
         f.Width = w - 160 * 15;
         f.Width = w;
       }},
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    f.Line(30, 30, 71, 71, kYellow);
    f.Line(30, 30, 71, 71, kYellow);  // known now: changes nothing
    ASSERT_EQ(h.Point(50, 50), kYellow);
    c.cover();
    ASSERT_NE(h.Point(50, 50), kYellow) << "the cover took the pixel";
    f.Line(30, 30, 71, 71, kYellow);
    EXPECT_EQ(h.Point(50, 50), kYellow);
  }
}

namespace {

// Stands in for the X server's writes onto the window: the pixels land in what the window shows
// (the toolkit's backing store here, which the toolkit's own paints also reach), and are counted.
struct OntoTheWindow : form::detail::ScreenWriter {
  QWidget* top;
  long long& sent;
  OntoTheWindow(QWidget* t, long long& s) : top(t), sent(s) {}
  void Put(const QImage& image, const QRect& src, QPoint to) override {
    auto* shown = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
    ASSERT_NE(shown, nullptr);
    QPainter p(shown);
    p.drawImage(to, image, src);
    sent += src.width() * src.height();
  }
};

struct ChangedRuns : ::testing::Test {
  form::testing::Harness h;
  long long sent = 0;
  TestForm& f = Start();
  form::Shape sprite{f, "sprite"};

  TestForm& Start() {
    form::detail::Session::Current().screen_writer = [this](uintptr_t) {
      return std::make_unique<OntoTheWindow>(form::detail::Internals(h.form()).client_widget()->window(), sent);
    };
    return h.Start<TestForm>();
  }
  void SetUp() override {
    sprite.FillStyle = form::kFillSolid;
    sprite.FillColor = RGB(255, 255, 0);
    sprite.BorderStyle = 0;
    sprite.Move(20, 20, 40, 40);
    OnScreenOf(f);
  }
  // One frame 25 ms on: the sprite moved by (dx, dy); the pixels sent for it.
  long long Step(int dx, int dy) {
    sent = 0;
    sprite.Move(sprite.Left + float(dx), sprite.Top + float(dy));
    h.Advance(25);
    OnScreenOf(f);
    return sent;
  }
  // Moves of two seconds' animation, well over a window's pixels a second: the window keeps what it
  // shows from then on, and sends only what changed.
  void Animate() {
    for (int i = 0; i < 80; ++i) Step(0, i % 2 ? 1 : -1);
  }
};

TEST_F(ChangedRuns, OnlyTheChangedRowsTravelAndTheWindowShowsTheSurface) {
  Animate();
  const struct {
    const char* what;
    int dx, dy;
    long long most;  // pixels a step may send
  } moves[] = {
      {"down a row: its top and bottom rows", 0, 1, 2 * 40},
      {"up a row", 0, -1, 2 * 40},
      {"down and right: every row at its two ends, and two more rows", 1, 1, 41 * 41},
      {"right: every row changes at its two ends, one band across", 1, 0, 41 * 40},
      {"far away and back: both whole boxes", 100, 60, 2 * 40 * 40},
      {"back", -100, -60, 2 * 40 * 40},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    const long long s = Step(m.dx, m.dy);
    EXPECT_LE(s, m.most);
    EXPECT_GT(s, 0);
    const QImage shown = OnScreenOf(f), surface = SurfaceOf(f);
    EXPECT_EQ(shown, surface) << FirstDifference(shown, surface);
  }
  // A repaint of the whole window sends what the window has not been sent since it began to keep
  // what it shows; once more, it sends nothing at all.
  for (int i = 0; i < 2; ++i) {
    sent = 0;
    f.Refresh();
    h.Advance(25);
    OnScreenOf(f);
  }
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(OnScreenOf(f), SurfaceOf(f));
}

TEST_F(ChangedRuns, WhatTheToolkitPaintedMeanwhileIsKnown) {
  // Changes under a heavy control go through the toolkit; once it has gone, the changes that go
  // straight to the window again are told from what the toolkit painted, not from what was sent
  // before it.
  Animate();
  form::CommandButton button(f, "button");
  button.Move(50, 10, 40, 20);
  OnScreenOf(f);
  for (int i = 0; i < 3; ++i) Step(10, 0);  // each change reaches under the button
  button.Visible = false;
  OnScreenOf(f);
  for (int i = 0; i < 3; ++i) {
    Step(-10, 0);  // back where the window was last sent the sprite
    const QImage shown = OnScreenOf(f), surface = SurfaceOf(f);
    EXPECT_EQ(shown, surface) << "step " << i << ": " << FirstDifference(shown, surface);
  }
}

TEST_F(ChangedRuns, TheCopyBeginsKnowingNothing) {
  // Once the window begins to keep what it shows, the next change goes whole, as before, even
  // where the surface is black; from then on only the changed rows go.
  f.BackColor = RGB(0, 0, 0);
  OnScreenOf(f);
  int whole = 0, rows = 0;
  for (int i = 0; i < 60; ++i) {
    const long long s = Step(0, i % 2 ? 1 : -1);
    ASSERT_TRUE(s == 40 * 41 || s == 2 * 40) << "step " << i << " sent " << s;
    (s == 2 * 40 ? rows : whole) += 1;
  }
  EXPECT_GT(whole, 30);
  EXPECT_GT(rows, 10);
}

TEST_F(ChangedRuns, AWindowThatSendsLittleSendsItWhole) {
  // Below a window's pixels a second the window keeps no copy of what it shows: each change goes
  // as its whole rectangle, and after an animation the copy is let go within a second or two.
  const long long box = 40 * 41;  // the sprite's old and new place, a row apart
  EXPECT_EQ(Step(0, 1), box) << "nothing is kept before the window sends much";
  Animate();
  EXPECT_LE(Step(0, 1), 2 * 40);
  for (int i = 0; i < 4; ++i) {
    Step(0, i % 2 ? 1 : -1);
    h.Advance(600);  // slower than a window's pixels a second
  }
  EXPECT_EQ(Step(0, 1), box);
  EXPECT_EQ(OnScreenOf(f), SurfaceOf(f));
}

}  // namespace
