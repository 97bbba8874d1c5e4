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
  BackColor = kBlack;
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
