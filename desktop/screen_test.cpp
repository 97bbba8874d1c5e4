// The direct screen writes against the toolkit's own path: what the window shows must not depend on
// which of them carried the pixels, after covering and uncovering, minimising and restoring,
// opening and closing menus and boxes.
#include <gtest/gtest.h>

#include "session.h"

namespace desktop {
namespace {

const std::map<std::string, std::string> kDirect{{"FORM_NO_SCREEN_WRITES", ""}};
const std::map<std::string, std::string> kToolkit{{"FORM_NO_SCREEN_WRITES", "1"}};

// Radud, which stands still between clicks: a rune opened enlarged (its glide goes through the
// screen path), then covered and uncovered, then minimised and restored.
std::vector<QImage> RadudThroughTheWindowSystem(Session& s, const std::map<std::string, std::string>& env) {
  Program radud(s, ProgramPath("radud"), env);
  radud.WaitForWindow();
  radud.Click(134, 134);  // the middle rune of the grid
  std::vector<QImage> shots{Settled(radud)};
  s.Cover(radud.Client());
  Pause(0.3);
  s.Uncover();
  shots.push_back(Settled(radud));
  radud.Minimise();
  Pause(0.3);
  radud.Restore();
  shots.push_back(Settled(radud));
  return shots;
}

TEST(ScreenPath, RadudShowsTheSamePixelsEitherWay) {
  Session s;
  const auto direct = RadudThroughTheWindowSystem(s, kDirect);
  const auto toolkit = RadudThroughTheWindowSystem(s, kToolkit);
  const char* step[] = {"opened", "uncovered", "restored"};
  for (size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(DifferentPixels(direct[i], direct[0]), 0)
        << "direct writes, " << step[i] << ": " << Keep(direct[i], std::string("screen-direct-") + step[i]);
    EXPECT_EQ(DifferentPixels(toolkit[i], direct[0]), 0)
        << "toolkit, " << step[i] << ": " << Keep(toolkit[i], std::string("screen-toolkit-") + step[i]);
  }
}

// Orbalon's game stands still while a message box is open: its menu, chosen through the bar, gives
// way to the box, and the game under both must show as it is, the window covered and uncovered.
class OrbalonScreenPath : public ::testing::TestWithParam<bool> {};

TEST_P(OrbalonScreenPath, MenusAndBoxesLeaveNothingBehind) {
  Session s;
  Program orbalon(s, ProgramPath("orbalon"), GetParam() ? kToolkit : kDirect);
  orbalon.WaitForWindow();
  Pause(3);  // the first wave is under way
  const uint32_t menu_face = 0xd4d0c8;
  // Help, then About: the box opens and the game stops behind it.
  orbalon.Click(348, 8);
  ASSERT_TRUE(Eventually([&] { return orbalon.Windows().size() >= 1; }));
  Pause(0.3);
  s.Key("Down");
  s.Key("Down");
  s.Key("Return");
  ASSERT_TRUE(Eventually([&] { return orbalon.Windows().size() == 2; })) << orbalon.Output();
  Pause(0.5);
  const xcb_window_t box = orbalon.Windows()[1];
  const Rect c = orbalon.Client(), b = orbalon.Client(box);
  const Margins m = orbalon.Frame(box).value_or(Margins{});
  // The game as shown, with the box (and its frame) blanked out.
  auto game = [&] {
    QImage g = orbalon.Shot(orbalon.Windows()[0]);
    for (int y = b.y - m.top - c.y; y < b.y + b.h + m.bottom - c.y; ++y)
      for (int x = b.x - m.left - c.x; x < b.x + b.w + m.right - c.x; ++x)
        if (g.valid(x, y)) g.setPixel(x, y, 0);
    return g;
  };
  const QImage frozen = game();
  // Where the menu was, the game shows: nothing of the menu's face is left below the bar.
  EXPECT_EQ(PixelsOf(frozen.copy(300, 20, 160, 120), menu_face), 0)
      << Keep(frozen, std::string("screen-orbalon-menu-") + (GetParam() ? "toolkit" : "direct"));
  s.Cover(c);
  Pause(0.3);
  s.Uncover();
  Pause(0.5);
  const QImage uncovered = game();
  EXPECT_EQ(DifferentPixels(uncovered, frozen), 0)
      << Keep(uncovered, std::string("screen-orbalon-uncovered-") + (GetParam() ? "toolkit" : "direct"));
  s.Key("Return");  // the box goes, the game goes on
  EXPECT_TRUE(Eventually([&] { return orbalon.Windows().size() == 1; }));
  EXPECT_TRUE(orbalon.Running());
}

// A picture at twice the size, every pixel a square of 2 × 2.
QImage Doubled(const QImage& a) {
  QImage d(a.width() * 2, a.height() * 2, QImage::Format_RGB32);
  for (int y = 0; y < d.height(); ++y)
    for (int x = 0; x < d.width(); ++x) d.setPixel(x, y, a.pixel(x / 2, y / 2));
  return d;
}

// A form that animates fast for three seconds, so that only its changed pixels go to a window on
// a remote display, and then stands still: it must show what the toolkit's own path shows, and again once covered
// and uncovered. At a scale factor of 2, where the X server scales what it is sent (or the toolkit
// scales it, on its own path), it must show the same pixels, each a square of 2 × 2.
QImage StillAnimation(Session& s, const std::map<std::string, std::string>& env, bool cover) {
  Program a(s, ProgramPath("desktop_animation"), env);
  a.WaitForWindow();
  Pause(1);  // under way
  QImage still = Settled(a);
  if (cover) {
    s.Cover(a.Client());
    Pause(0.3);
    s.Uncover();
    const QImage uncovered = Settled(a);
    EXPECT_EQ(DifferentPixels(uncovered, still), 0) << Keep(uncovered, "animation-uncovered");
  }
  return still;
}

TEST(ScreenPath, OnlyTheChangedPixelsTravelAndTheWindowShowsTheSurface) {
  // Over the network, where pixels are dear enough to tell the changed ones from a copy.
  Session s(Session::Options{.network = true});
  const QImage toolkit = StillAnimation(s, kToolkit, false);
  const QImage direct = StillAnimation(s, kDirect, true);
  EXPECT_EQ(DifferentPixels(direct, toolkit), 0)
      << Keep(direct, "animation-direct") << " against " << Keep(toolkit, "animation-toolkit");
  const QImage want = Doubled(toolkit);
  for (const auto* path : {&kDirect, &kToolkit}) {
    auto env = *path;
    env["QT_SCALE_FACTOR"] = "2";
    const std::string name = path == &kDirect ? "animation-scaled-by-server" : "animation-scaled-by-toolkit";
    const QImage scaled = StillAnimation(s, env, false);
    EXPECT_EQ(DifferentPixels(scaled, want), 0) << Keep(scaled, name) << " against " << Keep(want, "animation-doubled");
  }
}

INSTANTIATE_TEST_SUITE_P(Orbalon, OrbalonScreenPath, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Toolkit" : "DirectWrites"); });

}  // namespace
}  // namespace desktop
