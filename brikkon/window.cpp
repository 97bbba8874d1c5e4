// The window: its events, what happens when it loads, and the sounds.
#include "frmBounce.h"

frmBounce::frmBounce() : form::Form("frmBounce") {
  LoadLayout();

  on_load = [this] { Form_Load(); };
  on_mouse_move = [this](int button, int shift, float x, float y) { Form_MouseMove(button, shift, x, y); };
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
