// Reading a rune: the slot "?" buttons, and the zoom view with its glide, growth and big "?".
#include <cmath>

#include "form1.h"

namespace {
// Text kinds step 1, 2, 0, 1, ...: interpretation, phonetic value, name line.
int NextKind(int kind) { return kind + 1 > 2 ? 0 : kind + 1; }
}  // namespace

void Form1::cmd_PastInt_Click() { Step_Slot_Text(Past()); }
void Form1::cmd_PresentInt_Click() { Step_Slot_Text(Present()); }
void Form1::cmd_FutureInt_Click() { Step_Slot_Text(Future()); }

void Form1::Step_Slot_Text(Slot s) {
  s.kind = NextKind(s.kind);
  s.text.Text = Rune_Text(s.rune, s.kind);
}

void Form1::img_Rune_Click(int Index) {
  if (Zoom_Open == True || Past_Home == False || Present_Home == False || Future_Home == False) return;
  // The slot markers (26 to 28) are places, not runes: there is nothing to zoom.
  if (Index < 1 || Index > 25) return;
  Zoom_Open = True;
  form::Image& rune = img_Rune(Index);
  Zoom_Home_Left = form::CInt(rune.Left);
  Zoom_Home_Top = form::CInt(rune.Top);
  for (int i = 1; i <= 25; ++i)
    if (i != Index) img_Rune(i).Visible = false;
  Zoom_Rune = Index;
  Zoom_Glide();

  // The rune grows over the grid area; each size is written 20 times over, the pause between sizes.
  for (int size = 700; size <= 3400; size += 100) {
    for (int Loop_Count = 1; Loop_Count <= 20; ++Loop_Count) {
      rune.Width = float(size);
      rune.Height = float(size);
    }
    form::Hold(kGrowthMs / 28);
  }

  Zoom_Kind = 1;
  Zoom_Rune = Index;
  lbl_Rune.Caption = Rune_Text(Index, 1);
  Text1.Visible = false;
  Text2.Visible = false;
  Text3.Visible = false;
  lbl_Rune.Visible = true;
  cmd_Rune.Visible = true;
  cmd_Def.Visible = true;
  cmd_PastInt.Visible = false;
  cmd_PresentInt.Visible = false;
  Label2.Visible = false;
  Label3.Visible = false;
  cmd_Cast_Past_Rune.Enabled = false;
  cmd_Cast_Present_Rune.Enabled = false;
  cmd_Cast_Future_Rune.Enabled = false;
  cmd_Reset.Enabled = false;
  // Disabling the focused button passes the focus along the tab order onto EXIT, where a Space would
  // end the program: the view's own "?" takes it instead.
  cmd_Def.SetFocus();
}

// 50 steps onto the top left cell, slow at both ends: the pause after step k is proportional to
// |25 - k| (625 units in all), then a snap onto the cell.
void Form1::Zoom_Glide() {
  form::Image& rune = img_Rune(Zoom_Rune);
  Zoom_Step_X = (rune.Left - img_Rune(1).Left) / 50;
  Zoom_Step_Y = -(rune.Top - img_Rune(1).Top) / 50;
  for (int k = 1; k <= 50; ++k) {
    rune.Top = rune.Top + Zoom_Step_Y;
    rune.Left = rune.Left - Zoom_Step_X;
    form::Hold(kZoomGlideMs * std::abs(25 - k) / 625);
  }
  rune.Left = img_Rune(1).Left;
  rune.Top = img_Rune(1).Top;
}

void Form1::cmd_Def_Click() {
  Zoom_Kind = NextKind(Zoom_Kind);
  lbl_Rune.Caption = Rune_Text(Zoom_Rune, Zoom_Kind);
  // Only the panel changes, and nothing else here would bring it to the screen.
  lbl_Rune.Refresh();
}

void Form1::cmd_Rune_Click() {
  ShowRuneGrid(true);
  Zoom_Open = False;
  lbl_Rune.Visible = false;
  cmd_Def.Visible = false;
  cmd_Rune.Visible = false;
  for (form::CommandButton* b : {&cmd_PastInt, &cmd_PresentInt}) b->Visible = true;
  Label2.Visible = true;
  Label3.Visible = true;
  for (form::TextBox* t : {&Text1, &Text2, &Text3}) t->Visible = true;
  form::Image& rune = img_Rune(Zoom_Rune);
  rune.Width = 680;
  rune.Height = 680;
  rune.Left = Zoom_Home_Left;
  rune.Top = Zoom_Home_Top;
  for (form::CommandButton* b : {&cmd_Cast_Past_Rune, &cmd_Cast_Present_Rune, &cmd_Cast_Future_Rune, &cmd_Reset})
    b->Enabled = true;
  cmd_Cast_Past_Rune.SetFocus();  // as the window opened, rather than on EXIT
}
