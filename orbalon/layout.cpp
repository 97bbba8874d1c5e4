// The stored layout of Form1: every control's properties, in layout order.
#include "form1.h"

namespace {
using form::RGB;
const form::Font kTimes{"Times New Roman", 14.25f};
const form::Font kSansBig{"MS Sans Serif", 13.5f, true};
const form::Font kSansHuge{"MS Sans Serif", 24.0f, true};

void SetLabel(form::Label& l, float left, float top, float width, float height, const std::string& caption,
              form::Colour back, form::Colour fore, const form::Font& font, bool visible) {
  l.Move(left, top, width, height);
  l.Caption = caption;
  l.BackStyle = form::kOpaque;
  l.BackColor = back;
  l.ForeColor = fore;
  l.Font = font;
  l.Visible = visible;
}

const char* const kAbout = " ORBALON " FORM_VERSION
                           "\n\n Hold the line behind the five bases, shoot down the marching invaders and "
                           "hit the mothership near its centre for the big bonus.\n\n"
                           " By the Orbalon developers: tell us what you think!";
}  // namespace

void Form1::Layout() {
  ScaleMode = form::Scale::Pixels;
  Caption = "   ";
  BorderStyle = form::WindowBorder::None;
  MaxButton = false;
  StartUpPosition = form::Placement::CenterScreen;
  BackColor = form::colours::White;  // the system window colour; the reset makes it black
  FillColor = RGB(0, 255, 0);
  Picture = form::LoadPicture(form::AppFile("sky.bmp"));
  Icon = form::LoadIcon(form::AppFile("orbalon.ico"));
  SetClientArea(627 * 15, 436 * 15);  // 627 x 436 pixels under the menu bar

  const form::Colour green = RGB(0, 255, 0);
  SetLabel(Label1, 2, 0, 321, 25, "High Score : ", 0, green, kTimes, true);
  SetLabel(lblwave, 328, 0, 89, 25, "Wave : 1", 0, green, kTimes, true);
  SetLabel(Label2, 424, 0, 73, 25, "Lives : 0", 0, green, kTimes, true);
  SetLabel(Label3, 504, 0, 129, 25, "Score : 0", 0, green, kTimes, true);
  SetLabel(lblspeed, 8, 24, 49, 25, "25", 0, RGB(0, 128, 0), kSansBig, false);
  SetLabel(Label5, 104, 32, 441, 25, "  KEYS : LEFT AND RIGHT ARROWS, SHIFT/CTRL=Fire, ENTER=Menu ", RGB(0, 0, 192),
           RGB(255, 255, 255), form::Font{"MS Sans Serif", 9.75f}, false);
  SetLabel(lblbonus, 10, 52, 63, 23, "  1000", 0, RGB(255, 0, 0), kSansBig, false);
  SetLabel(Label6, 104, 64, 441, 145, kAbout, RGB(0, 0, 192), RGB(255, 255, 255), form::Font{"MS Sans Serif", 12.0f},
           false);
  Label6.WordWrap = true;
  SetLabel(lblGameOver, 216, 216, 209, 33, "GAME OVER", 0, RGB(192, 0, 0), kSansHuge, true);
  SetLabel(lblRating, 104, 272, 441, 41, "...::\u00A6::...", 0, RGB(192, 0, 0), kSansHuge, false);
  lblRating.Alignment = form::kCenter;

  Imgmothership.Picture = form::LoadPicture(form::AppFile("Mother.bmp"));
  Imgmothership.AccessibleName = "Mothership";
  Imgmothership.Move(48, 216);
  Imgmothership.Visible = false;

  const form::Picture base = form::LoadPicture(form::AppFile("base.bmp"));
  const float baseLeft[5] = {152, 264, 376, 488, 40};  // by index 0..4
  for (int b = 0; b <= 4; ++b) {
    imgbases(b).Picture = base;
    imgbases(b).AccessibleName = "Base";
    imgbases(b).Move(baseLeft[b], 320);
  }

  Image36.Picture = form::LoadPicture(form::AppFile("ship.bmp"));
  Image36.AccessibleName = "Cannon";
  Image36.Move(16, 384);

  // The design grid, members in mixed order; the first march pass puts them in formation.
  const form::Picture invader = form::LoadPicture(form::AppFile("invader.bmp"));
  for (int k = 0; k <= 29; ++k) {
    const int cell = (k * 7) % 30;
    inv(k).Picture = invader;
    inv(k).AccessibleName = "Invader";
    inv(k).Move(float(8 + 32 * (cell % 6)), float(40 + 32 * (cell / 6)));
  }

  Timer1.Interval = 1000;
  Timer2.Interval = 25;
  Timer3.Interval = 500;
  Timer4.Interval = 60;
  Timer6.Interval = 30;

  mnuGame(1).Caption = "Game";
  mnuStart(2).Caption = "Start";
  mnuExit(3).Caption = "Exit";
  mnuSkill(9).Caption = "Skill";
  mnuEasy(10).Caption = "Easy";
  mnuMedium(11).Caption = "Medium";
  mnuMedium(11).Checked = true;
  mnuHard(12).Caption = "Hard";
  mnuSpeed(13).Caption = "Speed";
  mnuSlow(14).Caption = "Slow";
  mnuMed(15).Caption = "Med";
  mnuMed(15).Checked = true;
  mnuFast(16).Caption = "Fast";
  mnuBombs(17).Caption = "Bombs";
  mnu1(18).Caption = "1";
  mnu2(19).Caption = "2";
  mnu3(20).Caption = "3";
  mnu4(21).Caption = "4";
  mnu5(22).Caption = "5";
  mnu6(23).Caption = "6";
  mnu7(24).Caption = "7";
  mnu8(25).Caption = "8";
  mnu9(26).Caption = "9";
  mnu10(27).Caption = "10";
  mnu10(27).Checked = true;
  mnu15(28).Caption = "15";
  mnu20(29).Caption = "20";
  mnu25(30).Caption = "25";
  mnu30(31).Caption = "30";
  mnuBombSpeed(32).Caption = "Bomb Speed";
  mnuLow(33).Caption = "Low";
  // The game starts with one bomb step a tick, so the check mark says Low.
  mnuLow(33).Checked = true;
  mnuHigh(34).Caption = "High";
  mnuMissile(27).Caption = "Missile";
  mnumis1(28).Caption = "Slow";
  mnumis2(29).Caption = "Medium";
  mnumis3(30).Caption = "Fast";
  mnumis4(31).Caption = "Full";
  mnumis4(31).Checked = true;
  mnuOptions(4).Caption = "Options";
  mnuMusicon(35).Caption = "Music on";
  mnuMusicon(35).Enabled = false;
  mnuSound(5).Caption = "Sound on";
  mnuSound(5).Checked = true;
  mnuHidemenu(9).Caption = "Hide menu";
  mnuHelp(6).Caption = "Help";
  mnuKeys(7).Caption = "Keys";
  mnuAbout(8).Caption = "About";
}
