// Form1: wiring, start-up, the About screen with its ABOUT/RESET button, the background click, EXIT.
#include "form1.h"

Form1::Form1() : form::Form("Form1") {
  LoadLayout();

  on_load = [this] { Form_Load(); };
  on_click = [this] { Form_Click(); };
}

void Form1::Form_Load() {
  form::Randomize();
  Init_Runes();
}

void Form1::ShowAboutScreen(bool show) {
  for (form::Image* m : {&img_Splash1, &img_Splash2, &img_Splash3, &img_Splash4, &img_Splash5}) m->Visible = show;
  for (form::Label* l : {&lbl_Splash, &lbl_Splash2, &lbl_Splash3}) l->Visible = show;
}

void Form1::ShowRuneGrid(bool show) {
  for (int i = 1; i <= 25; ++i) img_Rune(i).Visible = show;
}

void Form1::cmd_Reset_Click() {
  if (Zoom_Open == True) return;
  if (cmd_Reset.Caption == std::string("RESET")) {
    // Runes go home future first, each retracing its own glide.
    if (Future_Home == False) Return_Future_Rune();
    if (Present_Home == False) Return_Present_Rune();
    if (Past_Home == False) Return_Past_Rune();
    cmd_Reset.Caption = std::string("ABOUT");
    ShowAboutScreen(false);
    ShowRuneGrid(true);
  } else {
    cmd_Reset.Caption = std::string("RESET");
    ShowAboutScreen(true);
    ShowRuneGrid(false);
  }
  Init_Runes();
}

void Form1::Form_Click() {
  if (Zoom_Open == False) cmd_Reset_Click();
}

// Any About picture or label leads back to the grid; the About screen shows only while no rune is out.
void Form1::About_Click() {
  cmd_Reset.Caption = std::string("ABOUT");
  ShowAboutScreen(false);
  ShowRuneGrid(true);
}

void Form1::cmd_Exit_Click() { form::End(); }
