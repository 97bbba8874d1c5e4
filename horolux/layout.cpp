// The stored layout of frmClock. Places and sizes were designed in twips; the window works in
// pixels, so each design value is divided by 15 (every one of them is a whole pixel).

#include "frmClock.h"

using form::RGB;

namespace {
constexpr float px(float twips) { return twips / 15; }
const form::Colour kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kDarkGrey = RGB(64, 64, 64);

void CaptionLabel(form::Label& l, const char* caption, float left, float top, float width, float height) {
  l.Caption = caption;
  l.Move(px(left), px(top), px(width), px(height));
  l.ForeColor = kWhite;
  l.BackStyle = form::kTransparent;
}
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

  CaptionLabel(Label1, "24HR ALARM", 75, 0, 1095, 255);
  CaptionLabel(lblOnOff, "ALARM OFF", 1800, 0, 975, 255);

  chkOnOff.Caption = "Check1";  // never seen: the box alone shows
  chkOnOff.AccessibleName = "Alarm on";
  chkOnOff.Move(px(2880), px(0), px(255), px(255));
  chkOnOff.BackColor = kDarkGrey;
  chkOnOff.Font = form::Font{};
  chkOnOff.Visible = false;

  txtAlarmTime.Text = "18.00";
  txtAlarmTime.AccessibleName = "Alarm time";
  txtAlarmTime.Move(px(75), px(240), px(495), px(315));
  txtAlarmTime.ForeColor = kRed;
  txtAlarmTime.BackColor = kWhite;
  txtAlarmTime.Font = form::Font{"Arial", 8.25f, true};
  txtAlarmTime.Visible = false;

  CaptionLabel(Label2, "TIMER", 75, 1680, 495, 255);

  cmdTimer.Caption = "START";
  cmdTimer.Move(px(75), px(1920), px(735), px(315));
  cmdTimer.Font = form::Font{};

  lblTimer.Caption = "";
  lblTimer.Move(px(75), px(2160), px(1215), px(255));
  lblTimer.ForeColor = kGreen;
  lblTimer.BorderStyle = form::kFixedSingle;
  lblTimer.BackStyle = form::kTransparent;
  lblTimer.Font = form::Font{"MS Sans Serif", 8.25f, true};

  CaptionLabel(lblChimes, "CHIMES ", 840, 2880, 735, 255);
  CaptionLabel(lblHMS, "H    M    S", 1680, 2640, 735, 255);

  struct {
    form::CheckBox& box;
    const char* caption;  // never seen
    const char* name;
    float left;
  } chimes[] = {{chkH, "Check1", "Chime hours", 1560},
                {chkM, "Check2", "Chime minutes", 1920},
                {chkS, "Check3", "Chime seconds", 2280}};
  for (auto& c : chimes) {
    c.box.Caption = c.caption;
    c.box.AccessibleName = c.name;
    c.box.Move(px(c.left), px(3120), px(135), px(195));
    c.box.Font = form::Font{};
  }

  shpCircle1.Kind = form::kCircle;
  shpCircle1.Move(px(240), px(600), px(3135), px(2775));
  shpCircle1.BorderColor = kBlue;
  shpCircle1.BorderWidth = 3;
  shpCircle1.FillStyle = form::kFillTransparent;

  shpCircle2.Kind = form::kCircle;
  shpCircle2.Move(px(1440), px(1680), px(255), px(255));
  shpCircle2.FillStyle = form::kFillSolid;

  shpCircle3.Kind = form::kCircle;
  shpCircle3.Move(px(600), px(360), px(120), px(120));
  shpCircle3.BorderColor = kWhite;
  shpCircle3.FillStyle = form::kFillSolid;
  shpCircle3.FillColor = kRed;
  shpCircle3.Visible = false;

  shpCircle4.Kind = form::kCircle;
  shpCircle4.Move(px(1080), px(1680), px(1125), px(1125));
  shpCircle4.BorderColor = kGreen;
  shpCircle4.BorderWidth = 2;
  shpCircle4.FillStyle = form::kFillTransparent;
  shpCircle4.Visible = false;

  struct {
    form::Line& line;
    float x1, y1, x2, y2;
    form::Colour colour;
    int width;
    bool visible;
  } lines[] = {
      {linhrs, 1560, 1920, 1920, 2160, kYellow, 4, true},  {linmins, 1560, 1800, 1560, 960, kBlue, 2, true},
      {linsecs, 1560, 1800, 2520, 1800, kWhite, 1, true},  {linthours, 1560, 1440, 1560, 1800, kGreen, 4, false},
      {lintmins, 1560, 960, 1560, 1800, kGreen, 2, false}, {lintsecs, 1560, 840, 1560, 1800, kGreen, 1, false},
  };
  for (auto& l : lines) {
    l.line.X1 = px(l.x1);
    l.line.Y1 = px(l.y1);
    l.line.X2 = px(l.x2);
    l.line.Y2 = px(l.y2);
    l.line.BorderColor = l.colour;
    l.line.BorderWidth = l.width;
    l.line.Visible = l.visible;
  }

  struct {
    float left, top, width;
  } numerals[12] = {{2040, 600, 135},  {2400, 960, 135},  {2640, 1680, 135}, {2400, 2160, 135},
                    {2040, 2520, 135}, {1320, 2760, 135}, {720, 2520, 135},  {360, 2160, 135},
                    {360, 1560, 135},  {360, 1080, 255},  {840, 600, 255},   {1440, 480, 255}};
  lblNum.Each([&](form::Label& l, int i) {
    l.Caption = std::to_string(i + 1);
    l.Move(px(numerals[i].left), px(numerals[i].top), px(numerals[i].width), px(255));
    l.ForeColor = kYellow;
    l.BackStyle = form::kTransparent;
  });

  // Stop-watch ring and hands and the alarm dot over the clock hands, the hands over hub and face.
  SetStackingOrder({&Label2,     &shpCircle4, &shpCircle3, &linthours, &lintmins,  &lintsecs,   &lblHMS,
                    &lblChimes,  &lblTimer,   &Label1,     &lblOnOff,  &linhrs,    &linsecs,    &linmins,
                    &lblNum(11), &lblNum(10), &lblNum(9),  &lblNum(8), &lblNum(7), &lblNum(6),  &lblNum(5),
                    &lblNum(4),  &lblNum(3),  &lblNum(2),  &lblNum(1), &lblNum(0), &shpCircle2, &shpCircle1});
  SetTabOrder({&cmdTimer, &txtAlarmTime, &chkOnOff, &chkH, &chkM, &chkS});

  Timer1.Interval = 25;
  Timer1.Enabled = true;
  Timer2.Interval = 1000;
  Timer2.Enabled = true;
  Timer3.Interval = 10;
  Timer3.Enabled = false;
  Timer5.Interval = 50;
  Timer5.Enabled = true;
  Timer6.Interval = 50;
  Timer6.Enabled = false;
}
