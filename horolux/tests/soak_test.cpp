// Horolux under a long seeded stream of clicks, alarm times typed and pasted, stop-watch presses,
// resizes, window managers that keep other sizes, clock jumps and tick counts near their turns:
// after every event the window is square, the face and the side controls keep their rules, the
// readings their ranges, and the alarm rings only when armed for a real time.
#include "form/testing/soak.h"

#include <gtest/gtest.h>

#include <string>

#include "form/services.h"
#include "frmClock.h"

namespace {

using form::testing::Soak;

Soak::Program Horolux() {
  Soak::Program p;
  p.title = "Horolux";
  p.files = PROGRAM_FILES;
  p.start = [](form::testing::Harness& h) -> form::Form& { return h.Start<frmClock>(); };
  p.weights = {{"later", 3}, {"closein", 0.05}, {"advance", 25},  {"click", 10},     {"clickat", 8}, {"press", 4},
               {"type", 6},  {"paste", 4},      {"resize", 6},    {"wmkeeps", 2},    {"wall", 3},    {"ticks", 1},
               {"key", 2},   {"write", 0.5},    {"restore", 0.5}, {"dblclickat", 1}, {"close", 0.05}};
  p.texts = {"07.30", "0730",   "18.00", "23.59", "00.00", "25.00", "24.07",
             "99.99", "-1.00",  "&H7F",  "1e5",   "12:3",  " 8.5",  "7.3",
             "abcde", "123456", "",      "9.",    ".5",    "+1.+1", "\xC3\xA9\xC3\xA9.00"};
  p.keys = {32, 13, 8, 46, 48, 55};
  p.changing_files = {"SChime.wav", "MChime.wav", "HChime.wav", "Alarm.wav"};
  // Just before the alarm time typed, or a turn of the hour or the day.
  p.wall_time = [](Soak::Rng& rng, form::Form& form) {
    auto& f = static_cast<frmClock&>(form);
    const int second = std::uniform_int_distribution<int>(55, 59)(rng);
    const int hour = f.intAlarmHour >= 0 && f.intAlarmHour <= 23 ? f.intAlarmHour : 23;
    const int minute = f.intAlarmMinute >= 1 && f.intAlarmMinute <= 59 ? f.intAlarmMinute - 1 : 59;
    return "2026 12 31 " + std::to_string(hour) + " " + std::to_string(minute) + " " + std::to_string(second);
  };
  p.check = [](form::testing::Harness& h, form::Form& form, const std::string& event, const Soak::World& world) {
    auto& f = static_cast<frmClock&>(form);
    // Square at once after a resize; within a second after a window manager kept another shape.
    if (world.wm_kept_at < 0 || h.Now() - world.wm_kept_at >= 1000) {
      if (f.Width != f.Height)
        return "a square window: " + form::CStr(f.Width.get()) + " x " + form::CStr(f.Height.get());
      if (f.Height < 1395) return "a window at least 1395 twips high: " + form::CStr(f.Height.get());
    }
    form::VisualControl* side[] = {&f.lblOnOff, &f.chkOnOff, &f.lblTimer, &f.cmdTimer,  &f.Label2, &f.chkS,
                                   &f.chkM,     &f.chkH,     &f.lblHMS,   &f.lblChimes, &f.Label1, &f.txtAlarmTime};
    for (form::VisualControl* c : side)
      if (c->Visible != f.blnShowControls) return "the side controls shown or hidden together: " + c->Name();
    const bool resized = f.Width != world.width_before || f.Height != world.height_before;
    if (event.rfind("resize", 0) == 0 && resized && f.blnShowControls != (f.Height >= 3015))
      return "side controls exactly in a window 3015 twips high or more: " + form::CStr(f.Height.get());
    if (auto e = Soak::OutOfBounds({{"intHour", double(f.intHour), 0, 11},
                                    {"intMinute", double(f.intMinute), 0, 59},
                                    {"intSecond", double(f.intSecond), 0, 60},
                                    {"intTenths", double(f.intTenths), 0, 9},
                                    {"intTMin", double(f.intTMin), 0, 59},
                                    {"intTHr", double(f.intTHr), 0, 11},
                                    {"sngTSec", double(f.sngTSec), 0, 59.99}});
        !e.empty())
      return e;
    const std::string state = f.lblOnOff.Caption;
    if (state != "ALARM OFF" && state != "ALARM ON") return "the alarm ON or OFF: " + state;
    const bool armed = state == "ALARM ON";
    if (f.chkOnOff.Value != (armed ? 1 : 0)) return std::string("the alarm's box follows its state: it does not");
    if (f.shpCircle3.Visible && !armed) return std::string("the alarm dot only while armed: it shows");
    // (Input that came during the event, after the alarm began, may have changed the alarm since.)
    const auto& sounds = h.sounds();
    for (size_t i = world.sounds_before; i < sounds.size() && !world.queued_input_came; ++i)
      if (sounds[i].file == "Alarm.wav" &&
          (!armed || f.intAlarmHour < 0 || f.intAlarmHour > 23 || f.intAlarmMinute < 0 || f.intAlarmMinute > 59))
        return "the alarm rings only when armed for a real time: " + f.txtAlarmTime.Text.get() + ", " + state;
    return std::string();
  };
  p.observe = [](form::testing::Harness& h, form::Form& form, Soak::Coverage& c) {
    auto& f = static_cast<frmClock&>(form);
    c.Max("longest stop-watch reading, minutes", f.intTMinutes);
    if (f.blnAlarmRinging) c.Add("events with the alarm ringing");
    if (f.blnTimerRunning) c.Add("events with the stop-watch running");
    if (!f.blnShowControls) c.Add("events with the side controls hidden");
    c.Max("tallest window, pixels", long(f.Height / 15));
    (void)h;
  };
  return p;
}

TEST(Soak, EveryRuleHoldsThroughASeededStreamOfInput) {
  Soak soak(Horolux());
  EXPECT_EQ(soak.Run({1, 20000, 30}), "");
}

}  // namespace
