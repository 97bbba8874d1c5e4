// Radud's window: the rune grid, the three slots, the About screen and the zoom view.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "form/runtime.h"

class Form1 : public form::Form {
 public:
  Form1();

  // Controls in the stored layout's order (top of the stack first).
  form::CommandButton cmd_Def{*this, "cmd_Def"};
  form::CommandButton cmd_Rune{*this, "cmd_Rune"};
  form::CommandButton cmd_FutureInt{*this, "cmd_FutureInt"};
  form::CommandButton cmd_PresentInt{*this, "cmd_PresentInt"};
  form::CommandButton cmd_PastInt{*this, "cmd_PastInt"};
  form::CommandButton cmd_Cast_Future_Rune{*this, "cmd_Cast_Future_Rune"};
  form::CommandButton cmd_Cast_Present_Rune{*this, "cmd_Cast_Present_Rune"};
  form::CommandButton cmd_Reset{*this, "cmd_Reset"};
  form::CommandButton cmd_Exit{*this, "cmd_Exit"};
  form::TextBox Text3{*this, "Text3"};
  form::TextBox Text2{*this, "Text2"};
  form::TextBox Text1{*this, "Text1"};
  form::CommandButton cmd_Cast_Past_Rune{*this, "cmd_Cast_Past_Rune"};
  form::Label lbl_Rune{*this, "lbl_Rune"};
  form::Label lbl_Splash3{*this, "lbl_Splash3"};
  form::Label lbl_Splash2{*this, "lbl_Splash2"};
  form::Label lbl_Splash{*this, "lbl_Splash"};
  form::Image img_Splash5{*this, "img_Splash5"};
  form::Image img_Splash4{*this, "img_Splash4"};
  form::Image img_Splash3{*this, "img_Splash3"};
  form::Image img_Splash2{*this, "img_Splash2"};
  form::Image img_Splash1{*this, "img_Splash1"};
  form::ControlArray<form::Image> img_Rune{*this, "img_Rune", 1, 28};
  form::Label Label3{*this, "Label3"};
  form::Label Label2{*this, "Label2"};
  form::Label Label1{*this, "Label1"};

  // Integer is 16-bit; flags hold -1 for True and 0 for False.
  static constexpr int16_t True = -1, False = 0;

  // The colours of the layout.
  static constexpr form::Colour kWhite = form::RGB(255, 255, 255);
  static constexpr form::Colour kGreen = form::RGB(0, 255, 0);
  static constexpr form::Colour kMidGreen = form::RGB(0, 192, 0);
  static constexpr form::Colour kLeafGreen = form::RGB(0, 128, 0);
  static constexpr form::Colour kDarkGreen = form::RGB(0, 64, 0);

  // Form-level state.
  form::Array<form::Array<std::string, 0, 2>, 0, 25> Rune_Table;  // read and written through Rune_Text
  form::Array<float, 0, 28> Home_Top, Home_Left;
  form::Integer Past_Rune{0}, Present_Rune{0}, Future_Rune{0};
  form::Integer Past_Kind{0}, Present_Kind{0}, Future_Kind{0};
  form::Integer Past_Home{0}, Present_Home{0}, Future_Home{0};
  float Past_Start_Top{0}, Present_Start_Top{0}, Future_Start_Top{0};
  float Past_Step_X{0}, Past_Step_Y{0};
  float Present_Step_X{0}, Present_Step_Y{0};
  float Future_Step_X{0}, Future_Step_Y{0};
  form::Integer Picked_Rune{0};
  float Glide_Ratio{0};
  form::Integer Zoom_Open{False};
  form::Integer Zoom_Rune{0};
  form::Integer Zoom_Kind{0};
  form::Integer Zoom_Home_Left{0}, Zoom_Home_Top{0};
  float Zoom_Step_X{0}, Zoom_Step_Y{0};

  // Real durations of the pauses (ms). The step counts and profiles are fixed; these make them feel
  // deliberate on any machine.
  static constexpr double kForwardGlideMs = 800;  // the 7500 rounds of a forward glide
  static constexpr double kZoomGlideMs = 1500;    // the 625 units of |25 - k| over the zoom's 50 steps
  static constexpr double kGrowthMs = 600;        // the 28 sizes of the growth

  // The catalogue (catalogue.cpp). Bounded like the table it stands for: index 0..25, kind 0..2.
  std::string& Rune_Text(int index, int kind);
  void Init_Runes();
  // What the picture of a rune shows, as a screen reader says it: the first name of its name line.
  static std::string Rune_Name(int index);

  // Window, About screen, EXIT (window.cpp).
  void Form_Load();
  void Form_Click();
  void cmd_Reset_Click();
  void About_Click();
  void cmd_Exit_Click();

  // Casting (casting.cpp).
  void cmd_Cast_Past_Rune_Click();
  void cmd_Cast_Present_Rune_Click();
  void cmd_Cast_Future_Rune_Click();
  void Pick_Rune();
  void Glide_Past_Rune();
  void Glide_Present_Rune();
  void Glide_Future_Rune();
  void Return_Past_Rune();
  void Return_Present_Rune();
  void Return_Future_Rune();

  // Reading a rune (reading.cpp).
  void cmd_PastInt_Click();
  void cmd_PresentInt_Click();
  void cmd_FutureInt_Click();
  void img_Rune_Click(int Index);
  void Zoom_Glide();
  void cmd_Def_Click();
  void cmd_Rune_Click();

  // The fields of one slot; the past, present and future routines are one routine over these.
  struct Slot {
    int marker;  // index of the slot's marker image, the glide's target
    form::TextBox& text;
    form::Integer& home;
    form::Integer& rune;
    form::Integer& kind;
    float& start_top;
    float& step_x;
    float& step_y;
  };
  Slot Past() { return {26, Text1, Past_Home, Past_Rune, Past_Kind, Past_Start_Top, Past_Step_X, Past_Step_Y}; }
  Slot Present() {
    return {27, Text2, Present_Home, Present_Rune, Present_Kind, Present_Start_Top, Present_Step_X, Present_Step_Y};
  }
  Slot Future() {
    return {28, Text3, Future_Home, Future_Rune, Future_Kind, Future_Start_Top, Future_Step_X, Future_Step_Y};
  }

 private:
  void LoadLayout();  // layout.cpp
  void ShowAboutScreen(bool show);
  void ShowRuneGrid(bool show);
  void Cast_Rune(Slot s);
  void Glide_Rune(Slot s);
  void Return_Rune(Slot s);
  void Step_Slot_Text(Slot s);
};
