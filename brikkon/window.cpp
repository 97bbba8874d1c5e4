// The window: its events, what happens when it loads, and the sounds.
#include "frmBounce.h"

frmBounce::frmBounce() : form::Form("frmBounce") {
  LoadLayout();

  on_load = [this] { Form_Load(); };
  on_mouse_move = [this](int button, int shift, float x, float y) { Form_MouseMove(button, shift, x, y); };
  Timer1.on_timer = [this] { Timer1_Timer(); };
  Timer2.on_timer = [this] { Timer2_Timer(); };
  Timer3.on_timer = [this] { Timer3_Timer(); };
  Timer4.on_timer = [this] { Timer4_Timer(); };
  Timer5.on_timer = [this] { Timer5_Timer(); };
  Timer6.on_timer = [this] { Timer6_Timer(); };
  Timer7.on_timer = [this] { Timer7_Timer(); };
  Timer8.on_timer = [this] { Timer8_Timer(); };
  Timer9.on_timer = [this] { Timer9_Timer(); };
  Timer10.on_timer = [this] { Timer10_Timer(); };
}

void frmBounce::Form_Load() {
  blnSound = form::CanPlayWaves();
  blnFirstGame = true;
  subNewGame();
}

// Every sound of the game is asynchronous and only asked for when the machine has wave output.
void frmBounce::PlaySound(const std::string& file) {
  if (blnSound) form::PlayWaveFile(form::AppFile(file), true);
}
