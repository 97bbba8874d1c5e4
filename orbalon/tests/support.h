// What the tests share: a started game, and small helpers that read the game's state.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "form/testing/harness.h"
#include "form1.h"

// A freshly loaded Orbalon: attract mode at wave 1, the load's wave pause already held, and no best
// score yet (a game played from the build folder leaves its HS there, and the harness copies it).
struct Game {
  form::testing::Harness h{PROGRAM_FILES};
  Form1& f = StartFresh(h);

  static Form1& StartFresh(form::testing::Harness& harness) {
    std::filesystem::remove(harness.program_folder() + "/HS");
    return harness.Start<Form1>();
  }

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

  int Count(const std::string& file) const {
    const auto& s = h.sounds();
    return int(std::count_if(s.begin(), s.end(), [&](const form::testing::SoundEvent& e) { return e.file == file; }));
  }
};

constexpr form::Colour kBlack = 0;
