// Brikkon under a long seeded stream of bat moves, launching drags, time and damaged sounds, with
// blocks struck now and then as a hit strikes them so that later sheets come too: after every event
// the blocks, counters and the window keep their rules.
#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/services.h"
#include "frmBounce.h"

namespace {

using form::testing::Soak;

Soak::Program Brikkon() {
  Soak::Program p;
  p.title = "Brikkon";
  p.files = PROGRAM_FILES;
  p.start = [](form::testing::Harness& h) -> form::Form& { return h.Start<frmBounce>(); };
  p.weights = {{"later", 3},    {"closein", 0.05}, {"move", 30},     {"drag", 6},      {"advance", 30},
               {"click", 1},    {"clickat", 1},    {"press", 1},     {"key", 1},       {"type", 1},
               {"resize", 0.5}, {"write", 0.5},    {"restore", 0.5}, {"devices", 0.2}, {"close", 0.03}};
  p.changing_files = {"bounce.wav", "bounce2.wav"};
  // Blocks struck as the hit test strikes them, one or all but one (a long rally): random play
  // alone would seldom finish a sheet, and the later sheets bring their own effects.
  const auto strike = [](frmBounce& f, int block) {
    if (block < 0 || block > 64 || !f.blnBlockUp[size_t(block)]) return;
    f.intHitBlock = int16_t(block);
    f.subKillBlock();
  };
  p.custom = {{"strike", 10,
               [](Soak::Rng& rng, form::Form& form) {
                 auto& f = static_cast<frmBounce&>(form);
                 std::vector<int> standing;
                 for (int i = 0; i <= 64; ++i)
                   if (f.blnBlockUp[size_t(i)]) standing.push_back(i);
                 if (standing.empty()) return std::string("0");
                 return std::to_string(standing[std::uniform_int_distribution<size_t>(0, standing.size() - 1)(rng)]);
               },
               [strike](form::testing::Harness&, form::Form& form, const std::string& args) {
                 strike(static_cast<frmBounce&>(form), std::stoi(args));
               }},
              {"rally", 0.4, [](Soak::Rng&, form::Form&) { return std::string(); },
               [strike](form::testing::Harness&, form::Form& form, const std::string&) {
                 auto& f = static_cast<frmBounce&>(form);
                 for (int i = 0, left = 65 - f.intBlocksHit; i <= 64 && left > 1; ++i)
                   if (f.blnBlockUp[size_t(i)]) strike(f, i), --left;
               }}};
  p.check = [](form::testing::Harness&, form::Form& form, const std::string&, const Soak::World&) {
    auto& f = static_cast<frmBounce&>(form);
    if (f.ScaleWidth != 9555 || f.ScaleHeight != 6825)
      return "the window's fixed size: " + form::CStr(f.ScaleWidth.get()) + " x " + form::CStr(f.ScaleHeight.get());
    int standing = 0;
    for (int i = 0; i <= 64; ++i) {
      if (f.blnBlockUp[size_t(i)] != bool(f.shpBlock(i).Visible))
        return "a block shows exactly while it stands: block " + std::to_string(i);
      standing += f.blnBlockUp[size_t(i)];
    }
    if (standing + f.intBlocksHit != 65)
      return "the blocks struck and standing make 65: " + std::to_string(f.intBlocksHit) + " struck, " +
             std::to_string(standing) + " standing";
    if (auto e = Soak::OutOfBounds({{"intStepsPerTick", double(f.intStepsPerTick), 1, 2},
                                    {"intBalls", double(f.intBalls), 0, 32767},
                                    {"intSheet", double(f.intSheet), 1, 32767},
                                    {"intScore", double(f.intScore), 0, 2147483647},
                                    {"intHighScore", double(f.intHighScore), 0, 2147483647},
                                    {"intBonus", double(f.intBonus), 0, 180},
                                    {"Timer1.Interval", double(f.Timer1.Interval), 20, 45},
                                    {"intTicks", double(f.intTicks), 0, 32767},
                                    {"intMinutes", double(f.intMinutes), 0, 546}});
        !e.empty())
      return e;
    return std::string();
  };
  p.observe = [](form::testing::Harness&, form::Form& form, Soak::Coverage& c) {
    auto& f = static_cast<frmBounce&>(form);
    c.Max("highest sheet", f.intSheet);
    c.Max("highest score", f.intScore);
    if (!f.blnBallHeld) c.Add("events with the ball in play");
  };
  return p;
}

TEST(Soak, EveryRuleHoldsThroughASeededStreamOfInput) {
  Soak soak(Brikkon());
  EXPECT_EQ(soak.Run({1, 100000, 30}), "");
}

}  // namespace
