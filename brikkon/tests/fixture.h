// A started Brikkon window under the harness, with helpers to place the ball and read what happened.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "form/testing/harness.h"
#include "frmBounce.h"

inline const form::Colour kGreen = form::RGB(0, 255, 0);
inline const form::Colour kNavy = form::RGB(0, 0, 128);
inline const form::Colour kCyan = form::RGB(0, 255, 255);

// One run of the program; only one may be alive at a time.
class Game {
 public:
  explicit Game(bool waveOutput = true) : f(Begin(h, waveOutput)) {}

  form::testing::Harness h{PROGRAM_FILES};
  frmBounce& f;

  // Stops the main timer so a test takes the steps itself.
  void StepByHand() { f.Timer1.Enabled = false; }

  // The ball in play at (left, top) with the given move.
  void Play(float left, float top, float dx, float dy) {
    f.blnBallHeld = false;
    f.shpBall.Left = left;
    f.shpBall.Top = top;
    f.sngBallDX = dx;
    f.sngBallDY = dy;
  }

  // Takes blocks off the sheet as a strike would, without the hit test.
  void Strike(int block) {
    f.intHitBlock = int16_t(block);
    f.subKillBlock();
  }
  void StrikeAllBut(std::initializer_list<int> keep) {
    for (int i = 0; i <= 64; ++i) {
      bool kept = false;
      for (int k : keep) kept |= k == i;
      if (!kept) Strike(i);
    }
  }

 private:
  static frmBounce& Begin(form::testing::Harness& h, bool waveOutput) {
    if (!waveOutput) h.SetWaveDevices(0);
    return h.Start<frmBounce>();
  }
};

class Brikkon : public ::testing::Test, public Game {};
