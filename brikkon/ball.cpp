// The ball and the bat: the main step, steering and launching, the walls' flashes.
#include <cmath>

#include "frmBounce.h"

namespace {
constexpr float kMaxDX = 150, kMaxDY = 100;
constexpr float kBatGain = 4;
constexpr int16_t kFlashLength = 2;
}  // namespace

void frmBounce::Timer1_Timer() {
  const int16_t steps = intStepsPerTick;
  for (intStep = 1; intStep <= steps; ++intStep) subMain();
}

void frmBounce::FlashWall(form::Shape& wall, form::Integer& countdown) {
  wall.FillColor = kCyan;
  countdown = kFlashLength;
  PlaySound("bounce.wav");
}

void frmBounce::subMain() {
  if (blnBallHeld) {
    shpBall.Left = shpPad.Width / 2 + shpPad.Left - shpBall.Width / 2;
    shpBall.Top = shpPad.Top - shpBall.Height;
  }

  if (sngBallDX < -kMaxDX) sngBallDX = -kMaxDX;
  if (sngBallDX > kMaxDX) sngBallDX = kMaxDX;
  if (sngBallDY < -kMaxDY) sngBallDY = -kMaxDY;
  if (sngBallDY > kMaxDY) sngBallDY = kMaxDY;

  shpBall.Left = shpBall.Left + sngBallDX;
  shpBall.Top = shpBall.Top + sngBallDY;

  // A wall sends the ball away from itself. Merely reversing the move would turn a ball that is still
  // in the wall after its bounce (pushed there by the bat's bend or the ball's pulse) back into it,
  // step after step, and it would ride along the wall.
  if (shpLeftBarrier.Left + shpLeftBarrier.Width >= shpBall.Left) {
    sngBallDX = std::fabs(sngBallDX);
    FlashWall(shpLeftBarrier, intLeftFlash);
  }
  if (shpBall.Left + shpBall.Width >= shpRightBarrier.Left) {
    sngBallDX = -std::fabs(sngBallDX);
    FlashWall(shpRightBarrier, intRightFlash);
  }

  // The vertical move is applied twice a step.
  shpBall.Top = shpBall.Top + sngBallDY;
  if (shpTopBarrier.Top + shpTopBarrier.Height >= shpBall.Top) {
    sngBallDY = std::fabs(sngBallDY);
    FlashWall(shpTopBarrier, intTopFlash);
  }

  const float ballCentre = shpBall.Left + shpBall.Width / 2;
  if (!blnBallHeld && shpPad.Top + shpPad.Height > shpBall.Top && shpBall.Top + shpBall.Height >= shpPad.Top &&
      ballCentre >= shpPad.Left && ballCentre <= shpPad.Left + shpPad.Width) {
    // The further from the bat's centre, the more the bat's last motion carries the ball along.
    intPadOffset = form::CInt(std::fabs(shpPad.Width / 2 + shpPad.Left - ballCentre));
    sngBallDX = sngBallDX - (intPadOffset / (shpPad.Width / 10)) * sngMouseDX;
    sngBallDY = -std::fabs(sngBallDY) - sngMouseDY;
    PlaySound("bounce2.wav");
  }

  // Below the window's outer height the ball is lost.
  if (shpBall.Top > Height) subBallLost();

  subHitCheck();
}

void frmBounce::Form_MouseMove(int Button, int /*Shift*/, float X, float Y) {
  sngMouseDX = sngLastX - X;
  shpPad.Left = shpPad.Left - kBatGain * sngMouseDX;
  if (shpPad.Left < shpLeftBarrier.Left) shpPad.Left = shpLeftBarrier.Left;
  if (shpPad.Left + shpPad.Width > shpRightBarrier.Left + shpRightBarrier.Width)
    shpPad.Left = shpRightBarrier.Left + shpRightBarrier.Width - shpPad.Width;
  sngLastX = X;

  sngMouseDY = sngLastY - Y;
  // A resting ball keeps the bat at its height.
  if (!blnBallHeld) shpPad.Top = shpPad.Top - kBatGain * sngMouseDY;
  if (shpPad.Top < 1000) shpPad.Top = 1000;
  if (shpPad.Top > 6000) shpPad.Top = 6000;
  sngLastY = Y;

  // Launch: a drag with the left button alone.
  if (Button == form::kLeftButton && blnBallHeld) {
    sngBallDX = -kBatGain * sngMouseDX;
    blnBallHeld = false;
    sngBallDY = -sngMouseDY;
  }
}

void frmBounce::EndFlash(form::Shape& wall, form::Integer& countdown) {
  countdown = countdown - 1;
  if (countdown < 0) {
    countdown = 0;
    wall.FillColor = kNavy;
  }
}

void frmBounce::Timer2_Timer() {
  EndFlash(shpLeftBarrier, intLeftFlash);
  EndFlash(shpRightBarrier, intRightFlash);
  EndFlash(shpTopBarrier, intTopFlash);
}

// A bat contact uses only the latest mouse motion.
void frmBounce::Timer5_Timer() {
  sngMouseDX = 0;
  sngMouseDY = 0;
}
