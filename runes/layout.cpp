// The stored layout of Form1, control by control, in the order it was stored, with each control's
// handler.
#include <string>

#include "form1.h"

using namespace form::layout;

namespace {
form::Picture RunePicture(int i) { return form::LoadPicture(form::AppFile("Rune" + std::to_string(i) + ".bmp")); }

form::Font Sans(float points, bool bold = false) { return form::Font{"MS Sans Serif", points, bold}; }
}  // namespace

void Form1::LoadLayout() {
  Caption = std::string("Radud");
  BackColor = kWhite;
  BorderStyle = form::WindowBorder::Sizable;
  MaxButton = false;
  StartUpPosition = form::Placement::CenterScreen;
  ScaleMode = form::Scale::Twips;
  SetClientArea(6285, 6795);
  Icon = form::LoadIcon(form::AppFile("Radud.ico"));

  // The slot text boxes: the user may type into them; nothing reads what is typed.
  const unsigned slot_text = kMultiLine | kVerticalScroll;
  const std::string about_name[] = {Rune_Name(16), Rune_Name(14), Rune_Name(10), Rune_Name(2), Rune_Name(5)};
  const auto about = [this] { About_Click(); };
  Controls({
      {cmd_Def,
       {240, 3840, 615, 2175},
       "?",
       kHidden,
       {kKeep, kKeep, Sans(24, true)},
       nullptr,
       {},
       [this] { cmd_Def_Click(); }},
      {cmd_Rune,
       {240, 6120, 5895, 615},
       "SHOW ALL RUNES",
       kHidden,
       {kKeep, kKeep, Sans(13.5f)},
       nullptr,
       {},
       [this] { cmd_Rune_Click(); }},
      {cmd_FutureInt, {960, 6120, 495, 495}, "?", 0, {}, nullptr, {}, [this] { cmd_FutureInt_Click(); }},
      {cmd_PresentInt, {960, 5160, 495, 495}, "?", 0, {}, nullptr, {}, [this] { cmd_PresentInt_Click(); }},
      {cmd_PastInt, {960, 4200, 495, 495}, "?", 0, {}, nullptr, {}, [this] { cmd_PastInt_Click(); }},
      {cmd_Cast_Future_Rune,
       {3840, 1680, 2295, 495},
       "CAST FUTURE RUNE",
       0,
       {},
       nullptr,
       {},
       [this] { cmd_Cast_Future_Rune_Click(); }},
      {cmd_Cast_Present_Rune,
       {3840, 960, 2295, 495},
       "CAST PRESENT RUNE",
       0,
       {},
       nullptr,
       {},
       [this] { cmd_Cast_Present_Rune_Click(); }},
      {cmd_Reset, {3840, 2400, 2295, 495}, "ABOUT", 0, {}, nullptr, {}, [this] { cmd_Reset_Click(); }},
      {cmd_Exit, {3840, 3120, 2295, 495}, "EXIT", 0, {}, nullptr, {}, [this] { cmd_Exit_Click(); }},
      {Text3, {1680, 5760, 4455, 885}, nullptr, slot_text, {kDarkGreen, kGreen}},
      {Text2, {1680, 4800, 4455, 885}, nullptr, slot_text, {kDarkGreen, kGreen}},
      {Text1, {1680, 3840, 4455, 885}, nullptr, slot_text, {kDarkGreen, kGreen}},
      {cmd_Cast_Past_Rune,
       {3840, 240, 2295, 495},
       "CAST PAST RUNE",
       0,
       {},
       nullptr,
       {},
       [this] { cmd_Cast_Past_Rune_Click(); }},
      {lbl_Rune, {960, 3840, 5175, 2175}, " ", kBorder | kWordWrap | kHidden, {kDarkGreen, kWhite, Sans(9.75f)}},
      {lbl_Splash3,
       {240, 960, 3495, 495},
       "  R  U  N  E  S",
       kHidden,
       {kWhite, kDarkGreen, Sans(24, true)},
       nullptr,
       {},
       about},
      {lbl_Splash2,
       {240, 2280, 3555, 1515},
       "We have enjoyed making Radud " FORM_VERSION
       " and hope you enjoy casting the runes with it. If you have any comments, ideas or questions, we would be "
       "glad to hear from you: please write by e-mail to radud@example.org.",
       kWordWrap | kHidden,
       {kWhite, kMidGreen},
       nullptr,
       {},
       about},
      {lbl_Splash,
       {240, 1560, 3495, 615},
       "Written by the Radud authors in December 2026, with rune lore from the old Norse and English rune poems.",
       kWordWrap | kHidden,
       {kWhite, kLeafGreen},
       nullptr,
       {},
       about},
      // The About pictures spell R, U, N and S with the glyphs of runes 5, 2, 10 and 16.
      {img_Splash5,
       {3120, 240, 675, 675},
       nullptr,
       kStretch | kHidden,
       {},
       about_name[0].c_str(),
       RunePicture(16),
       about},
      {img_Splash4,
       {2400, 240, 675, 675},
       nullptr,
       kStretch | kHidden,
       {},
       about_name[1].c_str(),
       RunePicture(14),
       about},
      {img_Splash3,
       {1680, 240, 675, 675},
       nullptr,
       kStretch | kHidden,
       {},
       about_name[2].c_str(),
       RunePicture(10),
       about},
      {img_Splash2,
       {960, 240, 675, 675},
       nullptr,
       kStretch | kHidden,
       {},
       about_name[3].c_str(),
       RunePicture(2),
       about},
      {img_Splash1,
       {240, 240, 675, 675},
       nullptr,
       kStretch | kHidden,
       {},
       about_name[4].c_str(),
       RunePicture(5),
       about},
  });

  // Runes 1 to 25 fill the 5 x 5 grid, row by row; 26 to 28 are the slot markers, no picture, only
  // a place to glide to.
  for (int i = 1; i <= 28; ++i) {
    const bool rune = i <= 25;
    const std::string name = rune ? Rune_Name(i) : std::string();
    const Place grid{240 + 720 * float((i - 1) % 5), 240 + 720 * float((i - 1) / 5), 680, 680};
    const Place marker{240, 4200 + 960 * float(i - 26), 495, 495};
    Controls({{img_Rune(i),
               rune ? grid : marker,
               nullptr,
               kStretch,
               {},
               rune ? name.c_str() : nullptr,
               rune ? RunePicture(i) : form::Picture{},
               [this, i] { img_Rune_Click(i); }}});
  }

  Controls({
      {Label3, {240, 5880, 735, 375}, "FUTURE", kTransparent, {kKeep, kLeafGreen}},
      {Label2, {240, 4920, 735, 375}, "PRESENT", kTransparent, {kKeep, kLeafGreen}},
      {Label1, {240, 3960, 735, 375}, "PAST", kTransparent, {kKeep, kLeafGreen}},
  });

  std::vector<form::VisualControl*> stack{&lbl_Rune,    &lbl_Splash3, &lbl_Splash2, &lbl_Splash,  &img_Splash5,
                                          &img_Splash4, &img_Splash3, &img_Splash2, &img_Splash1, &img_Rune(2),
                                          &img_Rune(1), &Label3,      &Label2,      &Label1};
  for (int i : {28, 27, 26, 25, 8, 24, 22, 6, 23, 19, 18, 17, 16, 4, 14, 13, 12, 11, 10, 9, 20, 7, 21, 5, 15, 3})
    stack.push_back(&img_Rune(i));
  SetStackingOrder(stack);

  SetTabOrder({&cmd_Cast_Past_Rune, &Text1, &Text2, &Text3, &cmd_Exit, &cmd_Reset, &cmd_Cast_Present_Rune,
               &cmd_Cast_Future_Rune, &cmd_PastInt, &cmd_PresentInt, &cmd_FutureInt, &cmd_Rune, &cmd_Def});
}
