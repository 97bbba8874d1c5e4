// The menu bar, its settings and the keys.
#include <initializer_list>

#include "form1.h"

namespace {
// Exactly one item of a group carries the check mark.
void CheckOnly(form::Menu& chosen, std::initializer_list<form::Menu*> group) {
  for (form::Menu* item : group) item->Checked = (item == &chosen);
}
}  // namespace

void Form1::Form_KeyDown(int KeyCode, int Shift) {
  if (Shift != 0 || KeyCode == 37 || KeyCode == 39 || KeyCode == 13 || KeyCode == 0) {
    Label5.Visible = false;
    blnBadKey = false;
  } else {
    blnBadKey = true;
    Label5.Visible = true;
  }
  if (KeyCode == 187 && Timer2.Interval < 500) {
    Timer2.Interval = Timer2.Interval + 1;
    lblspeed.Caption = form::Str(int(Timer2.Interval));
    lblspeed.Visible = true;
  }
  if (KeyCode == 189 && Timer2.Interval > 2) {
    Timer2.Interval = Timer2.Interval - 1;
    lblspeed.Caption = form::Str(int(Timer2.Interval));
    lblspeed.Visible = true;
  }
  if (KeyCode == 37 && intGameState <= 0 && intCannonX > 0) intCannonDir = -1;
  if (KeyCode == 39 && intGameState <= 0 && intCannonX < 590) intCannonDir = 1;
  if (Shift != 0 && intGameState <= 0 && !blnMissileOn) FireMissile();

  if (KeyCode == 13 && !mnuGame(1).Visible) {
    ShowMenus(true);
  } else if (blnBadKey) {
    return;
  } else {
    ShowMenus(false);
  }
  Label5.Visible = false;
  Label6.Visible = false;
}

void Form1::Form_KeyUp(int KeyCode, int /*Shift*/) {
  if ((KeyCode == 37 || KeyCode == 39) && intGameState <= 0) intCannonDir = 0;
}

// The eight top-level menus always go together, in this order.
void Form1::ShowMenus(bool blnShow) {
  for (form::Menu* m : {&mnuGame(1), &mnuSkill(9), &mnuOptions(4), &mnuHelp(6), &mnuBombs(17), &mnuSpeed(13),
                        &mnuMissile(27), &mnuBombSpeed(32)})
    m->Visible = blnShow;
}

void Form1::mnuExit_Click() {
  form::mciSendStringA("close all", nullptr, 0, nullptr);
  form::End();
}

void Form1::mnuSkill_Click(form::Menu& chosen) { CheckOnly(chosen, {&mnuEasy(10), &mnuMedium(11), &mnuHard(12)}); }

void Form1::mnuSpeedItem_Click(form::Menu& chosen) { CheckOnly(chosen, {&mnuSlow(14), &mnuMed(15), &mnuFast(16)}); }

std::vector<Form1::BombItem> Form1::BombItems() {
  return {{mnu1(18), 1},   {mnu2(19), 2},   {mnu3(20), 3},   {mnu4(21), 4},  {mnu5(22), 5},
          {mnu6(23), 6},   {mnu7(24), 7},   {mnu8(25), 8},   {mnu9(26), 9},  {mnu10(27), 10},
          {mnu15(28), 15}, {mnu20(29), 20}, {mnu25(30), 25}, {mnu30(31), 30}};
}

void Form1::mnuBombNumber_Click(int intNumber) {
  for (const BombItem& item : BombItems()) item.menu.Checked = (item.number == intNumber);
  for (int j = 1; j <= 30; ++j) {
    Line(sngBombX[j], sngBombY[j], sngBombX[j] + 2, sngBombY[j] + 2, 0, form::BF);
    sngBombX[j] = 0;
    sngBombY[j] = 0;
  }
  intBombCount = intNumber;
}

void Form1::mnuBombSpeedItem_Click(bool blnHigh) {
  CheckOnly(blnHigh ? mnuHigh(34) : mnuLow(33), {&mnuLow(33), &mnuHigh(34)});
  blnFastBombs = blnHigh;
}

void Form1::mnuMissileItem_Click(int16_t intSpeed) {
  intMissileSpeed = intSpeed;
  form::Menu* const items[] = {&mnumis1(28), &mnumis2(29), &mnumis3(30), &mnumis4(31)};
  CheckOnly(*items[intSpeed - 1], {items[0], items[1], items[2], items[3]});
}

void Form1::mnuSound_Click() {
  if (blnSoundOn) {
    blnSoundOn = false;
    mnuSound(5).Checked = false;
  } else {
    blnSoundOn = true;
    mnuSound(5).Checked = true;
  }
}

void Form1::mnuHidemenu_Click() { ShowMenus(false); }

void Form1::mnuKeys_Click() { Label5.Visible = true; }

void Form1::mnuAbout_Click() {
  Label6.Visible = true;
  form::MsgBox("OK?", form::vbOKOnly, form::AppTitle());
  Label6.Visible = false;
}
