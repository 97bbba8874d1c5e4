// Radud in a real window: clicks made while a rune glides, mouse buttons, Enter, closing, placement.
#include <gtest/gtest.h>
#include <signal.h>

#include "session.h"

namespace desktop {
namespace {

// The layout's places, in pixels of the client area (the layout is in twips, 15 to the pixel).
constexpr int Px(int twips) { return twips / 15; }
struct Spot {
  int x, y;
};
struct Box {
  int x, y, w, h;
  Spot centre() const { return {x + w / 2, y + h / 2}; }
};
constexpr Box kCastPast{Px(3840), Px(240), Px(2295), Px(495)};
constexpr Box kCastPresent{Px(3840), Px(960), Px(2295), Px(495)};
constexpr Box kCastFuture{Px(3840), Px(1680), Px(2295), Px(495)};
constexpr Box kPastQuestion{Px(960), Px(4200), Px(495), Px(495)};
constexpr Box kPastText{Px(1680), Px(3840), Px(4455), Px(885)};
constexpr Box kFutureText{Px(1680), Px(5760), Px(4455), Px(885)};
constexpr Box kFutureMarker{Px(240), Px(6120), Px(495), Px(495)};
constexpr Box kPresentLabel{Px(240), Px(4920), Px(735), Px(375)};
constexpr Box kRune13{Px(240 + 720 * 2), Px(240 + 720 * 2), Px(680), Px(680)};
constexpr Spot kBackground{414, 100};  // right of the buttons: plain window colour
constexpr Spot kAway{414, 300};

class RadudWindow : public ::testing::Test {
 protected:
  Session session;
  Program radud{session, ProgramPath("radud")};
  void SetUp() override { radud.WaitForWindow(); }

  void Click(Spot s, int button = 1) { radud.Click(s.x, s.y, button); }
  QImage Part(const Box& b) { return radud.Shot().copy(b.x, b.y, b.w, b.h); }
  // A rune shows in a slot's marker once it has glided there: the marker is otherwise bare.
  bool RuneIn(const Box& marker) {
    const QImage p = Part(marker);
    int dark = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) dark += (p.pixel(x, y) & 0xffffffu) != 0xffffffu;
    return dark > marker.w * marker.h / 10;
  }
  QImage Settled() { return desktop::Settled(radud); }
};

TEST_F(RadudWindow, AClickMadeDuringAGlideActsWhenItEndsThoughThePointerMovedOn) {
  Click(kCastPast.centre());
  Pause(0.1);
  Click(kCastFuture.centre());  // the past rune is still gliding
  radud.MoveTo(kAway.x, kAway.y);
  EXPECT_TRUE(Eventually([&] { return RuneIn(kFutureMarker); }, 6)) << Keep(radud.Shot(), "radud-held-cast");
}

// A click made while the enlarged rune opens goes to what lay under the pointer then, not to the
// control that the open view puts there: the view ends as it does without the click.
TEST_F(RadudWindow, ClicksDuringTheZoomsGlideGoToWhatWasUnderThePointerWhenMade) {
  auto open = [&](Program& p, const std::function<void()>& during) {
    p.WaitForWindow();
    p.Click(kRune13.centre().x, kRune13.centre().y);
    Pause(0.3);
    during();
    p.MoveTo(kAway.x, kAway.y);
    return desktop::Settled(p);
  };
  const QImage expected = open(radud, [] {});
  struct {
    const char* name;
    Spot at;  // the SHOW ALL RUNES button and the big "?" come there when the view opens
  } clicks[] = {{"FutureTextBox", kFutureText.centre()}, {"PresentLabel", kPresentLabel.centre()}};
  for (const auto& c : clicks) {
    Program again(session, ProgramPath("radud"));
    const QImage after = open(again, [&] { again.Click(c.at.x, c.at.y); });
    EXPECT_EQ(DifferentPixels(after, expected), 0)
        << c.name << ": " << Keep(after, std::string("radud-zoom-") + c.name);
  }
}

TEST_F(RadudWindow, OnlyTheLeftButtonClicks) {
  const QImage grid = Settled();
  for (int button : {3, 2})
    for (Spot s : {kBackground, kRune13.centre()}) {  // ABOUT, or the rune enlarged, on a click
      Click(s, button);
      EXPECT_EQ(DifferentPixels(Settled(), grid), 0)
          << "button " << button << " at " << s.x << "," << s.y << ": " << Keep(radud.Shot(), "radud-button");
    }
  Click(kBackground, 1);
  EXPECT_GT(DifferentPixels(Settled(), grid), 0) << "the left button opens ABOUT";
}

TEST_F(RadudWindow, EnterPressesTheFocusedButton) {
  session.Key("Return");  // CAST PAST RUNE has the focus when the window opens
  EXPECT_TRUE(Eventually([&] { return RuneIn({Px(240), Px(4200), Px(495), Px(495)}); }, 5));
}

TEST_F(RadudWindow, ClosingDuringAGlideEndsAtOnce) {
  Click(kRune13.centre());  // the zoom's glide takes 1.5 s
  Pause(0.2);
  radud.Close();
  EXPECT_EQ(radud.WaitForExit(0.5), 0) << radud.Output();
}

TEST_F(RadudWindow, SignalsDuringAGlideEndIt) {
  Click(kCastPast.centre());
  Pause(0.2);
  radud.Signal(SIGINT);
  EXPECT_EQ(radud.WaitForExit(1.5), 128 + SIGINT) << radud.Output();
}

// Nothing owns the clipboard or the selection in a fresh session, as just after logging in: a paste
// of nothing does nothing.
TEST_F(RadudWindow, APasteOfNothingIntoASlotTextBoxDoesNothing) {
  for (const Box& text : {kPastText, kFutureText}) {
    Click(text.centre());
    session.Key("v", {"Control_L"});
    session.Key("Insert", {"Shift_L"});
    Click(text.centre(), 2);  // the middle button pastes the selection
    Pause(0.3);
    ASSERT_TRUE(radud.Running()) << "ended with " << radud.WaitForExit(1) << ": " << radud.Output();
  }
}

TEST_F(RadudWindow, OpensCentredInItsRealFrame) {
  const Rect c = radud.Client();
  const auto m = radud.Frame();
  ASSERT_TRUE(m);
  const Rect area = session.WorkArea();
  const int frame_x = c.x - m->left, frame_y = c.y - m->top;
  const int frame_w = c.w + m->left + m->right, frame_h = c.h + m->top + m->bottom;
  EXPECT_NEAR(frame_x, area.x + (area.w - frame_w) / 2, 1);
  EXPECT_NEAR(frame_y, area.y + (area.h - frame_h) / 2, 1);
}

}  // namespace
}  // namespace desktop
