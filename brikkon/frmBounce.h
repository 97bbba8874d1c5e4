// Brikkon's one window: a bat, a ball and sheets of 65 blocks that can be struck only while green.
#pragma once

#include <cstdint>
#include <string>

#include "form/runtime.h"

class frmBounce : public form::Form {
 public:
  frmBounce();

  // Controls, in the order of the stored layout.
  form::TextBox txtTime{*this, "txtTime"};
  form::TextBox txtCount{*this, "txtCount"};
  form::Timer Timer10{*this, "Timer10"};
  form::Timer Timer9{*this, "Timer9"};
  form::Timer Timer8{*this, "Timer8"};
  form::Timer Timer7{*this, "Timer7"};
  form::TextBox txtDis2{*this, "txtDis2"};
  form::TextBox txtDis1{*this, "txtDis1"};
  form::Timer Timer6{*this, "Timer6"};
  form::TextBox txtDisplay{*this, "txtDisplay"};
  form::Timer Timer5{*this, "Timer5"};
  form::Timer Timer4{*this, "Timer4"};
  form::Timer Timer3{*this, "Timer3"};
  form::Timer Timer2{*this, "Timer2"};
  form::Timer Timer1{*this, "Timer1"};
  form::TextBox txtBonus{*this, "txtBonus"};
  form::Label lblBonus{*this, "lblBonus"};
  form::Shape shpRightBarrier{*this, "shpRightBarrier"};
  form::Label lblTime{*this, "lblTime"};
  form::Shape shpLeftBarrier{*this, "shpLeftBarrier"};
  form::ControlArray<form::Shape> shpBlock{*this, "shpBlock", 0, 64};
  form::Label lblHighscore{*this, "lblHighscore"};
  form::Label lblSheet{*this, "lblSheet"};
  form::Label lblBalls{*this, "lblBalls"};
  form::Label lblScore{*this, "lblScore"};
  form::Shape shpTime{*this, "shpTime"};
  form::Shape shpBonus{*this, "shpBonus"};
  form::Shape shpTopBarrier{*this, "shpTopBarrier"};
  form::Shape shpBall{*this, "shpBall"};
  form::Shape shpPad{*this, "shpPad"};

  // The colours of the layout and of the play: a block strikes only while green, the walls flash cyan.
  static constexpr form::Colour kBlack = form::RGB(0, 0, 0);
  static constexpr form::Colour kWhite = form::RGB(255, 255, 255);
  static constexpr form::Colour kRed = form::RGB(255, 0, 0);
  static constexpr form::Colour kDarkRed = form::RGB(192, 0, 0);
  static constexpr form::Colour kGreen = form::RGB(0, 255, 0);
  static constexpr form::Colour kBlue = form::RGB(0, 0, 255);
  static constexpr form::Colour kNavy = form::RGB(0, 0, 128);
  static constexpr form::Colour kYellow = form::RGB(255, 255, 0);
  static constexpr form::Colour kOlive = form::RGB(192, 192, 0);
  static constexpr form::Colour kCyan = form::RGB(0, 255, 255);
  static constexpr form::Colour kMagenta = form::RGB(255, 0, 255);
  static constexpr form::Colour kOrange = form::RGB(255, 128, 0);
  static constexpr form::Colour kPeach = form::RGB(255, 192, 128);

  // Form-level state, in declaration order. Integers are 16-bit and checked; the counters that
  // hours of play can drive to the top of their range (sheets, balls, clock ticks) stop there
  // instead (form::Saturated16), so a long game never ends the program.
  float sngLastX{0};
  bool blnBallHeld{false};
  float sngMouseDX{0};
  float sngBallDX{0};
  float sngBallDY{0};
  form::Integer intLoop{0};
  form::Integer intStep{0};
  form::Integer intLeftFlash{0}, intRightFlash{0}, intTopFlash{0};
  form::Integer intStepsPerTick{0};
  form::Integer intHitBlock{0};
  form::Array<bool, 0, 64> blnBlockUp;
  form::Integer intBlocksHit{0};
  // The score and the best score are kept 32-bit: a long game must neither end the program nor
  // stop counting at 32767.
  int32_t intScore{0};
  int32_t intHighScore{0};
  form::Integer intBalls{0};
  form::Integer intSheet{0};
  form::Integer intBallStep{0};
  form::Integer intPadStep{0};
  float sngMouseDY{0};
  float sngLastY{0};
  form::Integer intRedBlock{0};
  int32_t vntColour{0};  // the colour flicker's draw, then its colour
  form::Integer intBorderStep{0};
  form::Integer intPadOffset{0};
  form::Integer intBonus{0};
  form::Integer intTicks{0};
  form::Integer intMinutes{0};
  bool blnFirstGame{false};
  bool blnSound{false};

  // Load (window.cpp)
  void Form_Load();
  void PlaySound(const std::string& file);

  // Ball and bat (ball.cpp)
  void Timer1_Timer();
  void subMain();
  void Form_MouseMove(int Button, int Shift, float X, float Y);
  void Timer2_Timer();
  void Timer5_Timer();

  // Blocks and hits (blocks.cpp)
  void subHitCheck();
  int16_t fncFindBlock(const float& x, const float& y);
  void subKillBlock();

  // Sheets and their effects (sheets.cpp)
  void subNewSheet();
  void Timer4_Timer();
  void Timer6_Timer();
  void Timer7_Timer();
  void Timer8_Timer();
  void Timer9_Timer();

  // Game flow, clock and score (game.cpp)
  void subBallLost();
  void subNewGame();
  void Timer3_Timer();
  void Timer10_Timer();

  static constexpr int16_t kNoBlock = -1;  // fncFindBlock's answer when no standing block holds the point

 private:
  void LoadLayout();  // layout.cpp
  // One wall's flash: the three walls share it, each with its own countdown.
  void FlashWall(form::Shape& wall, form::Integer& countdown);
  void EndFlash(form::Shape& wall, form::Integer& countdown);
};
