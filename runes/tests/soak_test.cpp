// Radud under a long seeded stream of clicks, keys, typing and resizes: after every event the
// views, the slots and the zoom keep their rules, and a resize moves nothing.
#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <string>

#include "form1.h"

namespace {

using form::testing::Soak;

Soak::Program Radud() {
  Soak::Program p;
  p.title = "Radud";
  p.files = PROGRAM_FILES;
  p.start = [](form::testing::Harness& h) -> form::Form& { return h.Start<Form1>(); };
  p.weights = {{"later", 4},   {"closein", 0.2}, {"click", 30}, {"clickat", 8}, {"dblclickat", 1},
               {"press", 3},   {"key", 5},       {"type", 2},   {"paste", 2},   {"resize", 3},
               {"wmkeeps", 1}, {"advance", 6},   {"move", 1},   {"close", 0.2}};
  p.control_weights = {{"cmd_Exit", 0.05}};
  p.keys = {32, 13, 9, 27, 37, 39};
  p.texts = {"", " ", "FEHU", "\xE2\x80\xA8", std::string(2000, 'x')};
  p.layout_stays = true;
  p.check = [](form::testing::Harness&, form::Form& form, const std::string&, const Soak::World&) {
    auto& f = static_cast<Form1&>(form);
    const std::string caption = f.cmd_Reset.Caption;
    if (caption != "ABOUT" && caption != "RESET") return "the button reads ABOUT or RESET: " + caption;
    bool out = false;
    for (const Form1::Slot& s : {f.Past(), f.Present(), f.Future()}) {
      if (s.home != Form1::True && s.home != Form1::False) return "home flags True or False: " + std::to_string(s.home);
      if (auto e = Soak::OutOfBounds(
              {{"a slot's text kind", double(s.kind), 0, 2}, {"a slot's rune", double(s.rune), 0, 25}});
          !e.empty())
        return e;
      if (s.home == Form1::False && s.rune == 0) return std::string("a rune in every slot that is out: none");
      out = out || s.home == Form1::False;
    }
    if (f.Zoom_Open != Form1::True && f.Zoom_Open != Form1::False) return std::string("Zoom_Open True or False");
    if (auto e = Soak::OutOfBounds(
            {{"the zoom's text kind", double(f.Zoom_Kind), 0, 2}, {"the zoomed rune", double(f.Zoom_Rune), 0, 25}});
        !e.empty())
      return e;
    if (f.Zoom_Open == Form1::True && out) return std::string("no zoom while runes are out: there is one");
    // RESET in the Reading and About views, ABOUT in the Grid and Zoom views.
    const bool about = f.img_Splash1.Visible;
    if ((caption == "RESET") != (out || about))
      return "RESET exactly while runes are out or the About screen shows: " + caption + (out ? ", runes out" : "") +
             (about ? ", About shown" : "");
    return std::string();
  };
  p.observe = [](form::testing::Harness&, form::Form& form, Soak::Coverage& c) {
    auto& f = static_cast<Form1&>(form);
    c.Max("runes out at once",
          (f.Past_Home == Form1::False) + (f.Present_Home == Form1::False) + (f.Future_Home == Form1::False));
    if (f.Zoom_Open == Form1::True) c.Add("events in the zoom view");
    if (f.img_Splash1.Visible) c.Add("events on the About screen");
  };
  return p;
}

TEST(Soak, EveryRuleHoldsThroughASeededStreamOfInput) {
  Soak soak(Radud());
  EXPECT_EQ(soak.Run({1, 20000, 30}), "");
}

}  // namespace
