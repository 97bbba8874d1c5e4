// The stored layout of Form1: every control's properties and handler, in layout order.
#include "form1.h"

using namespace form::layout;

namespace {
const form::Font kTimes{"Times New Roman", 14.25f};
const form::Font kSansBig{"MS Sans Serif", 13.5f, true};
const form::Font kSansHuge{"MS Sans Serif", 24.0f, true};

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
  BackColor = kWhite;  // the system window colour; the reset makes it black
  FillColor = kMissileGreen;
  Picture = form::LoadPicture(form::AppFile("sky.bmp"));
  Icon = form::LoadIcon(form::AppFile("orbalon.ico"));
  SetClientArea(627 * 15, 436 * 15);  // 627 x 436 pixels under the menu bar

  const form::Picture base = form::LoadPicture(form::AppFile("base.bmp"));
  Controls({
      {Label1, {2, 0, 321, 25}, "High Score : ", 0, {kBlack, kMissileGreen, kTimes}},
      {lblwave, {328, 0, 89, 25}, "Wave : 1", 0, {kBlack, kMissileGreen, kTimes}},
      {Label2, {424, 0, 73, 25}, "Lives : 0", 0, {kBlack, kMissileGreen, kTimes}},
      {Label3, {504, 0, 129, 25}, "Score : 0", 0, {kBlack, kMissileGreen, kTimes}},
      {lblspeed, {8, 24, 49, 25}, "25", kHidden, {kBlack, kDarkGreen, kSansBig}},
      {Label5,
       {104, 32, 441, 25},
       "  KEYS : LEFT AND RIGHT ARROWS, SHIFT/CTRL=Fire, ENTER=Menu ",
       kHidden,
       {kPanelBlue, kWhite, form::Font{"MS Sans Serif", 9.75f}}},
      {lblbonus, {10, 52, 63, 23}, "  1000", kHidden, {kBlack, kRed, kSansBig}},
      {Label6,
       {104, 64, 441, 145},
       kAbout,
       kWordWrap | kHidden,
       {kPanelBlue, kWhite, form::Font{"MS Sans Serif", 12.0f}}},
      {lblGameOver, {216, 216, 209, 33}, "GAME OVER", 0, {kBlack, kDarkRed, kSansHuge}},
      {lblRating, {104, 272, 441, 41}, "...::\u00A6::...", kCentred | kHidden, {kBlack, kDarkRed, kSansHuge}},
      {Imgmothership, {48, 216}, nullptr, kHidden, {}, "Mothership", form::LoadPicture(form::AppFile("Mother.bmp"))},
      {imgbases(4), {40, 320}, nullptr, 0, {}, "Base", base},
      {imgbases(0), {152, 320}, nullptr, 0, {}, "Base", base},
      {imgbases(1), {264, 320}, nullptr, 0, {}, "Base", base},
      {imgbases(2), {376, 320}, nullptr, 0, {}, "Base", base},
      {imgbases(3), {488, 320}, nullptr, 0, {}, "Base", base},
      {Image36, {16, 384}, nullptr, 0, {}, "Cannon", form::LoadPicture(form::AppFile("ship.bmp"))},
  });

  // The design grid, members in mixed order; the first march pass puts them in formation.
  const form::Picture invader = form::LoadPicture(form::AppFile("invader.bmp"));
  for (int k = 0; k <= 29; ++k) {
    const int cell = (k * 7) % 30;
    Controls({{inv(k), {float(8 + 32 * (cell % 6)), float(40 + 32 * (cell / 6))}, nullptr, 0, {}, "Invader", invader}});
  }

  Timers({
      {Timer1, 1000, 0, [this] { Timer1_Timer(); }},
      {Timer2, 25, 0, [this] { Timer2_Timer(); }},
      {Timer3, 500, 0, [this] { Timer3_Timer(); }},
      {Timer4, 60, 0, [this] { Timer4_Timer(); }},
      {Timer6, 30, 0, [this] { Timer6_Timer(); }},
  });

  Menus({
      {mnuGame(1), "Game"},
      {mnuStart(2), "Start", 0, [this] { mnuStart_Click(); }},
      {mnuExit(3), "Exit", 0, [this] { mnuExit_Click(); }},
      {mnuSkill(9), "Skill"},
      {mnuEasy(10), "Easy", 0, [this] { mnuSkill_Click(mnuEasy(10)); }},
      {mnuMedium(11), "Medium", kChecked, [this] { mnuSkill_Click(mnuMedium(11)); }},
      {mnuHard(12), "Hard", 0, [this] { mnuSkill_Click(mnuHard(12)); }},
      {mnuSpeed(13), "Speed"},
      {mnuSlow(14), "Slow", 0, [this] { mnuSpeedItem_Click(mnuSlow(14)); }},
      {mnuMed(15), "Med", kChecked, [this] { mnuSpeedItem_Click(mnuMed(15)); }},
      {mnuFast(16), "Fast", 0, [this] { mnuSpeedItem_Click(mnuFast(16)); }},
      {mnuBombs(17), "Bombs"},
  });
  for (const BombItem& item : BombItems()) {
    const int n = item.number;
    const std::string caption = std::to_string(n);
    Menus({{item.menu, caption.c_str(), n == 10 ? kChecked : 0u, [this, n] { mnuBombNumber_Click(n); }}});
  }
  Menus({
      {mnuBombSpeed(32), "Bomb Speed"},
      // The game starts with one bomb step a tick, so the check mark says Low.
      {mnuLow(33), "Low", kChecked, [this] { mnuBombSpeedItem_Click(false); }},
      {mnuHigh(34), "High", 0, [this] { mnuBombSpeedItem_Click(true); }},
      {mnuMissile(27), "Missile"},
      {mnumis1(28), "Slow", 0, [this] { mnuMissileItem_Click(1); }},
      {mnumis2(29), "Medium", 0, [this] { mnuMissileItem_Click(2); }},
      {mnumis3(30), "Fast", 0, [this] { mnuMissileItem_Click(3); }},
      {mnumis4(31), "Full", kChecked, [this] { mnuMissileItem_Click(4); }},
      {mnuOptions(4), "Options"},
      {mnuMusicon(35), "Music on", kDisabled},
      {mnuSound(5), "Sound on", kChecked, [this] { mnuSound_Click(); }},
      {mnuHidemenu(9), "Hide menu", 0, [this] { mnuHidemenu_Click(); }},
      {mnuHelp(6), "Help"},
      {mnuKeys(7), "Keys", 0, [this] { mnuKeys_Click(); }},
      {mnuAbout(8), "About", 0, [this] { mnuAbout_Click(); }},
  });
}
