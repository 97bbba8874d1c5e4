// Casting: a drawn rune glides from its cell onto a slot's marker, and back home again.
#include <cmath>

#include "form1.h"

void Form1::cmd_Cast_Past_Rune_Click() { Cast_Rune(Past()); }
void Form1::cmd_Cast_Present_Rune_Click() { Cast_Rune(Present()); }
void Form1::cmd_Cast_Future_Rune_Click() { Cast_Rune(Future()); }

void Form1::Glide_Past_Rune() { Glide_Rune(Past()); }
void Form1::Glide_Present_Rune() { Glide_Rune(Present()); }
void Form1::Glide_Future_Rune() { Glide_Rune(Future()); }

void Form1::Return_Past_Rune() { Return_Rune(Past()); }
void Form1::Return_Present_Rune() { Return_Rune(Present()); }
void Form1::Return_Future_Rune() { Return_Rune(Future()); }

void Form1::Cast_Rune(Slot s) {
  if (Zoom_Open == True) return;
  cmd_Reset.Caption = std::string("RESET");
  ShowAboutScreen(false);
  ShowRuneGrid(true);
  if (s.home == False) {
    Return_Rune(s);
    s.home = True;
  }
  Pick_Rune();
  s.rune = Picked_Rune;

  // The steps go through the ratio of the two distances, all in Singles.
  const int r = s.rune, m = s.marker;
  s.start_top = Home_Top(r);
  float start_left = Home_Left(r);
  float target_top = Home_Top(m);
  float target_left = Home_Left(m);
  float dx = start_left - target_left;
  float dy = target_top - s.start_top;
  float ratio, step_x, step_y;
  if (dx > dy) {
    ratio = dx / dy;
    if (ratio == 0) ratio = 0.1f;
    step_x = dx / 25;
    step_y = step_x / ratio;
  } else {
    if (dx == 0) dx = 1;
    ratio = dy / dx;
    step_y = dy / 25;
    step_x = step_y / ratio;
  }
  Glide_Ratio = ratio;
  s.step_x = step_x;
  s.step_y = step_y;

  Glide_Rune(s);
  s.home = False;
}

// Draws until the rune's row is none of those the latest past, present and future runes came from.
// Rows are compared to the whole twip: a rune that came home a hair off its cell is still in its row.
void Form1::Pick_Rune() {
  auto row_taken = [this](float top) {
    for (float start : {Past_Start_Top, Present_Start_Top, Future_Start_Top})
      if (std::lround(top) == std::lround(start)) return true;
    return false;
  };
  do {
    Picked_Rune = form::Int(form::Rnd() * 25 + 1);
  } while (row_taken(Home_Top(Picked_Rune)));
}

// 25 steps, slow at first: the pause after step k is 25 x (25 - k) rounds, 7500 in all.
void Form1::Glide_Rune(Slot s) {
  form::Image& rune = img_Rune(s.rune);
  for (int k = 1; k <= 25; ++k) {
    rune.Top = rune.Top + s.step_y;
    rune.Left = rune.Left - s.step_x;
    form::Hold(kForwardGlideMs * 25 * std::abs(25 - k) / 7500);
  }
  s.text.Text = Rune_Text(s.rune, s.kind);
  s.text.SetFocus();
}

// Retraces the slot's last glide without a pause: the rune is next painted where the 25 steps
// leave it, at once on a RESET, or with the first step of the recast's new glide.
void Form1::Return_Rune(Slot s) {
  form::Image& rune = img_Rune(s.rune);
  for (int k = 1; k <= 25; ++k) {
    rune.Top = rune.Top - s.step_y;
    rune.Left = rune.Left + s.step_x;
  }
  s.text.Text = std::string(" ");
  s.home = True;
}
