// A whole game played with the mouse: a player who keeps the bat under the ball clears sheets.
#include <cmath>

#include "fixture.h"

namespace {
// Steers by relative motion as a player does: the bat moves four times the pointer's motion.
class Player {
 public:
  explicit Player(Game& g) : g_(g) {}

  void Tick(int n) {
    frmBounce& f = g_.f;
    if (f.blnBallHeld) {
      // A short drag up and to one side launches the ball.
      Move(x_, y_);
      Move(x_ + (n % 2 ? 30 : -30), y_ - 60, form::kLeftButton);
      y_ += 60;
      Move(x_, y_);
      return;
    }
    // Aim the bat so the ball lands off centre, to send it sideways across the sheet.
    const float ball = f.shpBall.Left + f.shpBall.Width / 2;
    const float aim = ball - f.shpPad.Width / 2 + float((n / 40) % 5 - 2) * 180;
    Move(x_ + (aim - f.shpPad.Left) / 4, y_);
  }

 private:
  void Move(float x, float y, int buttons = 0) {
    x = std::round(std::fmin(std::fmax(x, 0), 9555) / 15) * 15;
    g_.h.MouseMove(x, y, buttons);
    x_ = x;
  }
  Game& g_;
  float x_{4500}, y_{4500};
};
}  // namespace

TEST(Play, SteeringWithTheMouseClearsSheetsOneAfterAnother) {
  Game g;
  Player player(g);
  int n = 0;
  while (g.f.intSheet < 3 && g.h.Now() < 30 * 60 * 1000) {
    player.Tick(n++);
    g.h.Advance(g.f.Timer1.Interval);
  }
  EXPECT_GE(g.f.intSheet, 3) << "score " << g.f.intScore << " balls " << g.f.intBalls << " at " << g.h.Now();
}
