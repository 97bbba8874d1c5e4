// The window's life cycle: load, reset, attract mode and the start of a game.
#include "form1.h"

Form1::Form1() : form::Form("Form1") {
  Layout();
  BindEvents();
}

void Form1::BindEvents() {
  on_load = [this] { Form_Load(); };
  on_dblclick = [this] { Form_DblClick(); };
  on_key_down = [this](int keycode, int shift) { Form_KeyDown(keycode, shift); };
  on_key_up = [this](int keycode, int shift) { Form_KeyUp(keycode, shift); };
  Timer1.on_timer = [this] { Timer1_Timer(); };
  Timer2.on_timer = [this] { Timer2_Timer(); };
  Timer3.on_timer = [this] { Timer3_Timer(); };
  Timer4.on_timer = [this] { Timer4_Timer(); };
  Timer6.on_timer = [this] { Timer6_Timer(); };

  auto bind = [](form::ControlArray<form::Menu>& item, std::function<void()> handler) {
    item.Each([handler](form::Menu& m, int) { m.on_click = handler; });
  };
  bind(mnuStart, [this] { mnuStart_Click(); });
  bind(mnuExit, [this] { mnuExit_Click(); });
  bind(mnuEasy, [this] { mnuSkill_Click(mnuEasy(10)); });
  bind(mnuMedium, [this] { mnuSkill_Click(mnuMedium(11)); });
  bind(mnuHard, [this] { mnuSkill_Click(mnuHard(12)); });
  bind(mnuSlow, [this] { mnuSpeedItem_Click(mnuSlow(14)); });
  bind(mnuMed, [this] { mnuSpeedItem_Click(mnuMed(15)); });
  bind(mnuFast, [this] { mnuSpeedItem_Click(mnuFast(16)); });
  bind(mnu1, [this] { mnu1_Click(); });
  bind(mnu2, [this] { mnu2_Click(); });
  bind(mnu3, [this] { mnu3_Click(); });
  bind(mnu4, [this] { mnu4_Click(); });
  bind(mnu5, [this] { mnu5_Click(); });
  bind(mnu6, [this] { mnu6_Click(); });
  bind(mnu7, [this] { mnu7_Click(); });
  bind(mnu8, [this] { mnu8_Click(); });
  bind(mnu9, [this] { mnu9_Click(); });
  bind(mnu10, [this] { mnu10_Click(); });
  bind(mnu15, [this] { mnu15_Click(); });
  bind(mnu20, [this] { mnu20_Click(); });
  bind(mnu25, [this] { mnu25_Click(); });
  bind(mnu30, [this] { mnu30_Click(); });
  bind(mnuLow, [this] { mnuBombSpeedItem_Click(false); });
  bind(mnuHigh, [this] { mnuBombSpeedItem_Click(true); });
  bind(mnumis1, [this] { mnuMissileItem_Click(1); });
  bind(mnumis2, [this] { mnuMissileItem_Click(2); });
  bind(mnumis3, [this] { mnuMissileItem_Click(3); });
  bind(mnumis4, [this] { mnuMissileItem_Click(4); });
  bind(mnuSound, [this] { mnuSound_Click(); });
  bind(mnuHidemenu, [this] { mnuHidemenu_Click(); });
  bind(mnuKeys, [this] { mnuKeys_Click(); });
  bind(mnuAbout, [this] { mnuAbout_Click(); });
}

void Form1::Form_Load() {
  blnFastBombs = false;
  intMissileSpeed = 4;
  intBombCount = 10;
  blnCanPlay = form::CanPlayWaves();
  if (blnCanPlay) blnSoundOn = true;
  ResetGame();
}

void Form1::ResetGame() {
  intCannonDir = 0;
  intMotherDY = 1;
  BackColor = form::colours::Black;
  Image36.Visible = true;
  if (!blnNewHigh) {
    ReadHighScore();
  } else {
    EnterHighScore();
  }
  blnMissileOn = false;
  intCannonX = 1;
  intCannonY = 400;
  intGameState = 2;
  intLives = 0;
  intRating = 0;
  const char* const ratings[] = {"BEGINNER", "TRY AGAIN", "SPACE-CADET", "WELL DONE", "EXPERT", "INVADER-KING"};
  for (int i = 0; i <= 5; ++i) strRating(i) = ratings[i];
  Form_DblClick();
  SetUpWave();
}

// Starts attract mode, but only from the ending state: a double click by the user never gets here.
void Form1::Form_DblClick() {
  if (intGameState != 2) return;
  form::mciSendStringA("close all", nullptr, 0, nullptr);
  intWave = 1;
  intCannonX = 1;
  intGameState = 1;
}

void Form1::mnuStart_Click() {
  intCannonX = 1;
  dblScore = 0;
  for (int j = 1; j <= 30; ++j) {
    sngBombX[j] = 0;
    sngBombY[j] = 0;
  }
  blnMissileOn = false;
  Cls();
  intGameState = 2;
  Form_DblClick();
  intGameState = 0;
  SetUpWave();
  intRating = 0;
  intLives = 3;
  Label6.Visible = false;
  lblGameOver.Visible = false;
  ShowMenus(false);
}
