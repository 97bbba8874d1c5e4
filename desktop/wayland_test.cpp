// The programs on a Wayland desktop (weston): through its X server where it offers one, on
// Wayland alone where it does not, there with frames of their own that offer only the buttons their
// layouts give, and windows that keep their sizes whatever the compositor asks.
#include "wayland.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "session.h"

namespace desktop {
namespace {

// No window manager: the compositor's output stays at the top left, and the keys go to it.
constexpr Session::Options kBare{1280, 1024, false};

// A click as a hand makes it, the pointer come to rest first.
void ClickAt(Session& s, int x, int y) {
  s.MoveTo(x, y);
  Pause(0.2);
  s.Click(x, y);
}

// A drag from (x, y) by (dx, dy) in ten steps, as a hand makes it, until `done`: the pointer at
// rest before the press, and the compositor given time to take the drag over once pressed. A busy
// machine may still have the press reach the compositor too late for it; the user drags again.
bool DragUntil(Session& s, int x, int y, int dx, int dy, const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    s.MoveTo(x, y);
    Pause(0.3);
    s.Drag(x, y, dx, dy, 0.05, 0.6);
    s.MoveTo(0, 0);  // away from every window
    if (Eventually(done, 3)) return true;
  }
  return false;
}

TEST(WaylandDesktop, WithAnXServerTheProgramsGoThroughItUnlessTheUserChoosesWayland) {
  Session session(kBare);
  Compositor weston(session);
  {
    Program radud(session, ProgramPath("radud"), weston.WaylandWithX());
    EXPECT_TRUE(radud.WaitForWindow()) << "an X window of its own";
  }
  auto chosen = weston.WaylandWithX();
  chosen["QT_QPA_PLATFORM"] = "wayland";
  Program radud(session, ProgramPath("radud"), chosen);
  EXPECT_GT(weston.WaitForWindow().w, 0);
  EXPECT_EQ(radud.MainWindow(), 0u) << "the user chose Wayland";
}

// The compositor's own keys maximise a window and show it full screen, whatever its layout says:
// the window takes the state and undoes it, the program goes on, and the window is as it was.
TEST(WaylandAlone, MaximiseAndFullScreenAreUndoneAndTheWindowKeepsItsSize) {
  Session session(kBare);
  Compositor weston(session);
  for (const std::string name : {"brikkon", "horolux", "orbalon"}) {
    SCOPED_TRACE(name);
    Program p(session, ProgramPath(name), weston.WaylandAlone());
    weston.PointerAway();
    const Rect before = weston.WaitForWindow();
    // The keys go to the window last clicked: its title bar (Orbalon has none: its sky).
    ClickAt(session, before.x + before.w / 2, before.y + (name == "orbalon" ? before.h / 2 : 10));
    weston.PointerAway();
    for (const char* key : {"m", "f"}) {
      session.Key(key, {"Control_L", "Shift_L"});
      Pause(0.7);  // the compositor's request, and the window's answer
      ASSERT_TRUE(p.Running()) << "ended after Ctrl+Shift+" << key << ":\n" << p.Output();
      const Rect after = weston.WaitForWindow();
      EXPECT_EQ(after.w, before.w) << "Ctrl+Shift+" << key << ": " << Keep(weston.Grab(), name + "-after-" + key);
      EXPECT_EQ(after.h, before.h) << "Ctrl+Shift+" << key;
    }
    p.Signal(SIGTERM);
    EXPECT_EQ(p.WaitForExit(), 128 + SIGTERM) << "what it said:\n" << p.Output();
    ASSERT_TRUE(Eventually([&] { return weston.Windows().w == 0; })) << "its window stays on the compositor";
  }
}

TEST(WaylandFrame, OffersNoButtonTheLayoutDoesNotGiveMovesByItsTitleBarAndClosesByItsButton) {
  Session session(kBare);
  Compositor weston(session);
  Program brikkon(session, ProgramPath("brikkon"), weston.WaylandAlone());
  weston.PointerAway();
  const Rect box = weston.WaitForWindow();
  // Where the toolkit's own title bar has its maximise and minimise buttons: Brikkon has neither.
  for (int from_right : {40, 63}) ClickAt(session, box.x + box.w - from_right, box.y + 15);
  weston.PointerAway();
  Pause(0.5);
  ASSERT_TRUE(brikkon.Running()) << brikkon.Output();
  EXPECT_EQ(weston.WaitForWindow(), box);

  // The title bar moves the window, the way the pointer goes.
  const int dx = box.x > 200 ? -120 : 120, dy = box.y > 150 ? -60 : 60;
  ASSERT_TRUE(DragUntil(session, box.x + 80, box.y + 10, dx, dy, [&] { return weston.Windows().x != box.x; }));
  const Rect moved = weston.WaitForWindow();
  EXPECT_EQ(moved.x - box.x, dx);
  EXPECT_EQ(moved.y - box.y, dy);
  EXPECT_EQ(moved.w, box.w);
  EXPECT_EQ(moved.h, box.h);

  // The close button, at the title bar's right end, ends the program as closing does.
  ClickAt(session, moved.x + moved.w - 13, moved.y + 12);
  EXPECT_EQ(brikkon.WaitForExit(5), 0) << brikkon.Output();
}

TEST(WaylandFrame, HoroluxsBorderResizesItAndItStaysSquare) {
  Session session(kBare);
  Compositor weston(session);
  Program horolux(session, ProgramPath("horolux"), weston.WaylandAlone());
  weston.PointerAway();
  const Rect box = weston.WaitForWindow();
  // A corner of the frame dragged outwards, one with room on the output to grow into (the window
  // stands wherever the compositor put it, and the pointer must stay on the output).
  const bool right = box.x + box.w + 100 < weston.width(), down = box.y + box.h + 50 < weston.height();
  const int x = right ? box.x + box.w - 2 : box.x + 1, y = down ? box.y + box.h - 2 : box.y + 1;
  // Grown, and square again (frame and all) within its clock's second.
  Rect grown;
  EXPECT_TRUE(DragUntil(session, x, y, right ? 80 : -80, down ? 30 : -30,
                        [&] {
                          grown = weston.Windows();
                          return grown.w > box.w && grown.w == grown.h;
                        }))
      << grown.w << " x " << grown.h << " from " << box.w << " x " << box.h << ": "
      << Keep(weston.Grab(), "horolux-resized");
  EXPECT_TRUE(horolux.Running()) << horolux.Output();
}

}  // namespace
}  // namespace desktop
