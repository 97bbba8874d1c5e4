// The stored layout of frmClock. Places and sizes were designed in twips; the window works in
// pixels, so each design value is divided by 15 (every one of them is a whole pixel).

#include <string>

#include "frmClock.h"

using namespace form::layout;

namespace {
// A place designed in twips, in pixels; a line's two ends alike.
Place Twips(float left, float top, float width, float height) { return {left / 15, top / 15, width / 15, height / 15}; }
}  // namespace

void frmClock::Layout() {
  Caption = "HOROLUX";
  BackColor = kDarkGrey;
  ScaleMode = form::Scale::Pixels;
  BorderStyle = form::WindowBorder::Sizable;
  MaxButton = false;
  MinButton = false;
  StartUpPosition = form::Placement::WindowsDefault;
  SetClientArea(3765, 3285);  // 251 x 219 pixels
  Icon = form::LoadIcon(form::AppFile("Horolux.ico"));

  const form::Font bold{"MS Sans Serif", 8.25f, true};
  // The check boxes' captions are never seen: the box alone shows, named for a screen reader.
  Controls({
      {Label1, Twips(75, 0, 1095, 255), "24HR ALARM", kTransparent, {kKeep, kWhite}},
      {lblOnOff, Twips(1800, 0, 975, 255), "ALARM OFF", kTransparent, {kKeep, kWhite}},
      {chkOnOff,
       Twips(2880, 0, 255, 255),
       "Check1",
       kHidden,
       {kDarkGrey, kKeep, form::Font{}},
       "Alarm on",
       {},
       [this] { chkOnOff_Click(); }},
      {txtAlarmTime,
       Twips(75, 240, 495, 315),
       "18.00",
       kHidden,
       {kWhite, kRed, form::Font{"Arial", 8.25f, true}},
       "Alarm time",
       {},
       [this] { txtAlarmTime_Change(); }},
      {Label2, Twips(75, 1680, 495, 255), "TIMER", kTransparent, {kKeep, kWhite}},
      {cmdTimer, Twips(75, 1920, 735, 315), "START", 0, {kKeep, kKeep, form::Font{}}},
      {lblTimer, Twips(75, 2160, 1215, 255), "", kTransparent | kBorder, {kKeep, kGreen, bold}},
      {lblChimes, Twips(840, 2880, 735, 255), "CHIMES ", kTransparent, {kKeep, kWhite}},
      {lblHMS, Twips(1680, 2640, 735, 255), "H    M    S", kTransparent, {kKeep, kWhite}},
      {chkH, Twips(1560, 3120, 135, 195), "Check1", 0, {kKeep, kKeep, form::Font{}}, "Chime hours"},
      {chkM, Twips(1920, 3120, 135, 195), "Check2", 0, {kKeep, kKeep, form::Font{}}, "Chime minutes"},
      {chkS, Twips(2280, 3120, 135, 195), "Check3", 0, {kKeep, kKeep, form::Font{}}, "Chime seconds"},
      {shpCircle1, Twips(240, 600, 3135, 2775), nullptr, kCircle, {kKeep, kBlue, kKeepFont, 3}},
      {shpCircle2, Twips(1440, 1680, 255, 255), nullptr, kCircle, {kBlack}},
      {shpCircle3, Twips(600, 360, 120, 120), nullptr, kCircle | kHidden, {kRed, kWhite}},
      {shpCircle4, Twips(1080, 1680, 1125, 1125), nullptr, kCircle | kHidden, {kKeep, kGreen, kKeepFont, 2}},
      {linhrs, Twips(1560, 1920, 1920, 2160), nullptr, 0, {kKeep, kYellow, kKeepFont, 4}},
      {linmins, Twips(1560, 1800, 1560, 960), nullptr, 0, {kKeep, kBlue, kKeepFont, 2}},
      {linsecs, Twips(1560, 1800, 2520, 1800), nullptr, 0, {kKeep, kWhite, kKeepFont, 1}},
      {linthours, Twips(1560, 1440, 1560, 1800), nullptr, kHidden, {kKeep, kGreen, kKeepFont, 4}},
      {lintmins, Twips(1560, 960, 1560, 1800), nullptr, kHidden, {kKeep, kGreen, kKeepFont, 2}},
      {lintsecs, Twips(1560, 840, 1560, 1800), nullptr, kHidden, {kKeep, kGreen, kKeepFont, 1}},
  });

  struct {
    float left, top, width;
  } numerals[12] = {{2040, 600, 135},  {2400, 960, 135},  {2640, 1680, 135}, {2400, 2160, 135},
                    {2040, 2520, 135}, {1320, 2760, 135}, {720, 2520, 135},  {360, 2160, 135},
                    {360, 1560, 135},  {360, 1080, 255},  {840, 600, 255},   {1440, 480, 255}};
  lblNum.Each([&](form::Label& l, int i) {
    const std::string caption = std::to_string(i + 1);
    Controls({{l,
               Twips(numerals[i].left, numerals[i].top, numerals[i].width, 255),
               caption.c_str(),
               kTransparent,
               {kKeep, kYellow}}});
  });

  // Stop-watch ring and hands and the alarm dot over the clock hands, the hands over hub and face.
  SetStackingOrder({&Label2,     &shpCircle4, &shpCircle3, &linthours, &lintmins,  &lintsecs,   &lblHMS,
                    &lblChimes,  &lblTimer,   &Label1,     &lblOnOff,  &linhrs,    &linsecs,    &linmins,
                    &lblNum(11), &lblNum(10), &lblNum(9),  &lblNum(8), &lblNum(7), &lblNum(6),  &lblNum(5),
                    &lblNum(4),  &lblNum(3),  &lblNum(2),  &lblNum(1), &lblNum(0), &shpCircle2, &shpCircle1});
  SetTabOrder({&cmdTimer, &txtAlarmTime, &chkOnOff, &chkH, &chkM, &chkS});

  Timers({
      {Timer1, 25, 0, [this] { Timer1_Timer(); }},
      {Timer2, 1000, 0, [this] { Timer2_Timer(); }},
      {Timer3, 10, kDisabled, [this] { Timer3_Timer(); }},
      {Timer5, 50, 0, [this] { Timer5_Timer(); }},
      {Timer6, 50, kDisabled, [this] { Timer6_Timer(); }},
  });
}
