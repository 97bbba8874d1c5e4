// The stored layout of Form1, control by control, in the order it was stored.
#include <string>

#include "form1.h"

namespace {
form::Picture RunePicture(int i) { return form::LoadPicture(form::AppFile("Rune" + std::to_string(i) + ".bmp")); }

const form::Colour kDarkGreen = form::RGB(0, 64, 0);
}  // namespace

void Form1::LoadLayout() {
  Caption = std::string("Radud");
  BackColor = form::RGB(255, 255, 255);
  BorderStyle = form::WindowBorder::Sizable;
  MaxButton = false;
  StartUpPosition = form::Placement::CenterScreen;
  ScaleMode = form::Scale::Twips;
  SetClientArea(6285, 6795);
  Icon = form::LoadIcon(form::AppFile("Radud.ico"));

  cmd_Def.Move(240, 3840, 615, 2175);
  cmd_Def.Caption = std::string("?");
  cmd_Def.Font = form::Font{"MS Sans Serif", 24, true};
  cmd_Def.Visible = false;

  cmd_Rune.Move(240, 6120, 5895, 615);
  cmd_Rune.Caption = std::string("SHOW ALL RUNES");
  cmd_Rune.Font = form::Font{"MS Sans Serif", 13.5f};
  cmd_Rune.Visible = false;

  cmd_FutureInt.Move(960, 6120, 495, 495);
  cmd_FutureInt.Caption = std::string("?");
  cmd_PresentInt.Move(960, 5160, 495, 495);
  cmd_PresentInt.Caption = std::string("?");
  cmd_PastInt.Move(960, 4200, 495, 495);
  cmd_PastInt.Caption = std::string("?");

  cmd_Cast_Future_Rune.Move(3840, 1680, 2295, 495);
  cmd_Cast_Future_Rune.Caption = std::string("CAST FUTURE RUNE");
  cmd_Cast_Present_Rune.Move(3840, 960, 2295, 495);
  cmd_Cast_Present_Rune.Caption = std::string("CAST PRESENT RUNE");
  cmd_Reset.Move(3840, 2400, 2295, 495);
  cmd_Reset.Caption = std::string("ABOUT");
  cmd_Exit.Move(3840, 3120, 2295, 495);
  cmd_Exit.Caption = std::string("EXIT");

  // The slot text boxes: the user may type into them; nothing reads what is typed.
  for (form::TextBox* box : {&Text3, &Text2, &Text1}) {
    box->MultiLine = true;
    box->ScrollBars = form::kScrollVertical;
    box->BackColor = kDarkGreen;
    box->ForeColor = form::RGB(0, 255, 0);
  }
  Text3.Move(1680, 5760, 4455, 885);
  Text2.Move(1680, 4800, 4455, 885);
  Text1.Move(1680, 3840, 4455, 885);

  cmd_Cast_Past_Rune.Move(3840, 240, 2295, 495);
  cmd_Cast_Past_Rune.Caption = std::string("CAST PAST RUNE");

  lbl_Rune.Move(960, 3840, 5175, 2175);
  lbl_Rune.Caption = std::string(" ");
  lbl_Rune.BackColor = kDarkGreen;
  lbl_Rune.ForeColor = form::RGB(255, 255, 255);
  lbl_Rune.Font = form::Font{"MS Sans Serif", 9.75f};
  lbl_Rune.BorderStyle = form::kFixedSingle;
  lbl_Rune.WordWrap = true;
  lbl_Rune.Visible = false;

  lbl_Splash3.Move(240, 960, 3495, 495);
  lbl_Splash3.Caption = std::string("  R  U  N  E  S");
  lbl_Splash3.BackColor = form::RGB(255, 255, 255);
  lbl_Splash3.ForeColor = kDarkGreen;
  lbl_Splash3.Font = form::Font{"MS Sans Serif", 24, true};
  lbl_Splash3.Visible = false;

  lbl_Splash2.Move(240, 2280, 3555, 1515);
  lbl_Splash2.Caption = std::string("We have enjoyed making Radud " FORM_VERSION
                                    " and hope you enjoy casting the runes with it. If you have any comments, "
                                    "ideas or questions, we would be glad to hear from you: please write by "
                                    "e-mail to radud@example.org.");
  lbl_Splash2.BackColor = form::RGB(255, 255, 255);
  lbl_Splash2.ForeColor = form::RGB(0, 192, 0);
  lbl_Splash2.WordWrap = true;
  lbl_Splash2.Visible = false;

  lbl_Splash.Move(240, 1560, 3495, 615);
  lbl_Splash.Caption = std::string(
      "Written by the Radud authors in December 2026, with rune lore from the old Norse and "
      "English rune poems.");
  lbl_Splash.BackColor = form::RGB(255, 255, 255);
  lbl_Splash.ForeColor = form::RGB(0, 128, 0);
  lbl_Splash.WordWrap = true;
  lbl_Splash.Visible = false;

  // The About pictures spell R, U, N and S with the glyphs of runes 5, 2, 10 and 16.
  struct SplashImage {
    form::Image& image;
    float left;
    int rune;
  };
  for (const SplashImage& s :
       {SplashImage{img_Splash5, 3120, 16}, SplashImage{img_Splash4, 2400, 14}, SplashImage{img_Splash3, 1680, 10},
        SplashImage{img_Splash2, 960, 2}, SplashImage{img_Splash1, 240, 5}}) {
    s.image.Stretch = true;
    s.image.Picture = RunePicture(s.rune);
    s.image.AccessibleName = Rune_Name(s.rune);
    s.image.Move(s.left, 240, 675, 675);
    s.image.Visible = false;
  }

  // Runes 1 to 25 fill the 5 x 5 grid, row by row.
  for (int i = 1; i <= 25; ++i) {
    form::Image& m = img_Rune(i);
    m.Stretch = true;
    m.Picture = RunePicture(i);
    m.AccessibleName = Rune_Name(i);
    m.Move(240 + 720 * float((i - 1) % 5), 240 + 720 * float((i - 1) / 5), 680, 680);
  }

  for (form::Label* l : {&Label3, &Label2, &Label1}) {
    l->BackStyle = form::kTransparent;
    l->ForeColor = form::RGB(0, 128, 0);
  }
  Label3.Move(240, 5880, 735, 375);
  Label3.Caption = std::string("FUTURE");
  Label2.Move(240, 4920, 735, 375);
  Label2.Caption = std::string("PRESENT");
  Label1.Move(240, 3960, 735, 375);
  Label1.Caption = std::string("PAST");

  // The slot markers: no picture, only a place to glide to.
  img_Rune(26).Stretch = true;
  img_Rune(26).Move(240, 4200, 495, 495);
  img_Rune(27).Stretch = true;
  img_Rune(27).Move(240, 5160, 495, 495);
  img_Rune(28).Stretch = true;
  img_Rune(28).Move(240, 6120, 495, 495);

  std::vector<form::VisualControl*> stack{&lbl_Rune,    &lbl_Splash3, &lbl_Splash2, &lbl_Splash,  &img_Splash5,
                                          &img_Splash4, &img_Splash3, &img_Splash2, &img_Splash1, &img_Rune(2),
                                          &img_Rune(1), &Label3,      &Label2,      &Label1};
  for (int i : {28, 27, 26, 25, 8, 24, 22, 6, 23, 19, 18, 17, 16, 4, 14, 13, 12, 11, 10, 9, 20, 7, 21, 5, 15, 3})
    stack.push_back(&img_Rune(i));
  SetStackingOrder(stack);

  SetTabOrder({&cmd_Cast_Past_Rune, &Text1, &Text2, &Text3, &cmd_Exit, &cmd_Reset, &cmd_Cast_Present_Rune,
               &cmd_Cast_Future_Rune, &cmd_PastInt, &cmd_PresentInt, &cmd_FutureInt, &cmd_Rune, &cmd_Def});
}
