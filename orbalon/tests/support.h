// What the tests share: a started game, and small helpers that read the game's state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "form/testing/harness.h"
#include "form1.h"

// A freshly loaded Orbalon: attract mode at wave 1, the load's wave pause already held, and no best
// score yet (the harness's folder holds the program's pictures and sounds alone).
struct Game {
  form::testing::Harness h{PROGRAM_FILES};
  Form1& f = h.Start<Form1>();

  // Puts the game in play at the current settings, as Start does (Enter brings the bar back first).
  void Play() {
    if (!f.mnuGame(1).Visible) {
      h.KeyDown(13);
      h.KeyUp(13);
    }
    h.Choose(f.mnuStart(2));
  }

  // One formation pass, so the images stand where the data stood (the first pass after a set-up).
  void Pass() { f.MoveInvaders(); }
};

constexpr form::Colour kBlack = 0;
