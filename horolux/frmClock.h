// The desk clock's one window: an analogue face that stays square, a caption with time, date and
// day, three chime switches, a 24-hour alarm and a stop-watch on the same face.
#pragma once

#include <cstdint>
#include <string>

#include "form/runtime.h"

class frmClock : public form::Form {
 public:
  frmClock();

  // Controls, in the stored layout's order.
  form::Label Label1{*this, "Label1"};
  form::Label lblOnOff{*this, "lblOnOff"};
  form::CheckBox chkOnOff{*this, "chkOnOff"};
  form::TextBox txtAlarmTime{*this, "txtAlarmTime"};
  form::Label Label2{*this, "Label2"};
  form::CommandButton cmdTimer{*this, "cmdTimer"};
  form::Label lblTimer{*this, "lblTimer"};
  form::Label lblChimes{*this, "lblChimes"};
  form::Label lblHMS{*this, "lblHMS"};
  form::CheckBox chkH{*this, "chkH"};
  form::CheckBox chkM{*this, "chkM"};
  form::CheckBox chkS{*this, "chkS"};
  form::Shape shpCircle1{*this, "shpCircle1"};
  form::Shape shpCircle2{*this, "shpCircle2"};
  form::Shape shpCircle3{*this, "shpCircle3"};
  form::Shape shpCircle4{*this, "shpCircle4"};
  form::Line linhrs{*this, "linhrs"};
  form::Line linmins{*this, "linmins"};
  form::Line linsecs{*this, "linsecs"};
  form::Line linthours{*this, "linthours"};
  form::Line lintmins{*this, "lintmins"};
  form::Line lintsecs{*this, "lintsecs"};
  form::ControlArray<form::Label> lblNum{*this, "lblNum", 0, 11};
  form::Timer Timer1{*this, "Timer1"};
  form::Timer Timer2{*this, "Timer2"};
  form::Timer Timer3{*this, "Timer3"};
  form::Timer Timer5{*this, "Timer5"};
  form::Timer Timer6{*this, "Timer6"};

  // The colours of the face and its controls.
  static constexpr form::Colour kBlack = form::RGB(0, 0, 0);
  static constexpr form::Colour kWhite = form::RGB(255, 255, 255);
  static constexpr form::Colour kRed = form::RGB(255, 0, 0);
  static constexpr form::Colour kGreen = form::RGB(0, 255, 0);
  static constexpr form::Colour kBlue = form::RGB(0, 0, 255);
  static constexpr form::Colour kYellow = form::RGB(255, 255, 0);
  static constexpr form::Colour kDarkGrey = form::RGB(64, 64, 64);

  // Form-level state.
  form::Integer intCentreX{0}, intCentreY{0};
  form::Integer intRadius{0}, intHalfHeight{0};
  form::Array<form::Integer, 0, 60> intSecX, intSecY;
  form::Array<form::Integer, 0, 60> intMinX, intMinY;
  form::Array<form::Integer, 0, 60> intHourX, intHourY;
  form::Array<form::Integer, 0, 60> intNumX, intNumY;
  form::Array<form::Integer, 0, 60> intTickInX, intTickInY;
  form::Array<form::Integer, 0, 60> intTickOutX, intTickOutY;
  form::Integer intPos{0};
  float sngLoop{0};
  form::Integer intHour{0}, intMinute{0}, intSecond{0};
  form::Array<std::string, 0, 7> strDays;
  std::string strToday;
  form::Integer intLastHour{0}, intLastMinute{0}, intLastSecond{0};
  form::Integer intAlarmHour{0}, intAlarmMinute{0}, intAlarmDialHour{0};
  bool blnAlarmRinging{false};
  bool blnTimerRunning{false};
  double dblStartTick{0};
  std::string strElapsed;
  double dblElapsedLen{0};
  float sngTSeconds{0};
  form::Integer intTMinutes{0}, intTHours{0};
  form::Integer intTenths{0};
  float sngTSec{0};
  form::Integer intTMin{0}, intTHr{0};
  form::Integer intTenthBack1{0}, intTenthBack2{0};
  bool blnShowControls{false};

  // The window (clock_window.cpp).
  void Form_Load();
  void Form_Click();
  // The face (face_layout.cpp).
  void Form_Resize();
  // Time display (time_display.cpp).
  void Timer1_Timer();
  void SetDayName();
  // Chimes and alarm (alarm_chimes.cpp).
  void SetAlarm();
  static bool ReadAlarmText(const std::string& strAlarm, form::Integer& hour, form::Integer& minute);
  void chkOnOff_Click();
  void txtAlarmTime_Change();
  void Timer2_Timer();
  void Timer5_Timer();
  // Stop-watch (stopwatch.cpp).
  void cmdTimer_MouseDown(int Button, int Shift, float X, float Y);
  void Tbutton();
  void Timer3_Timer();
  void Timer6_Timer();

 private:
  void Layout();  // layout.cpp: every control as stored
  void PlaceAlarmDot();
  void PointStopwatchHands();
  void DrawTickMark(int i, form::Colour colour);
  bool AlarmDotFits() const;
  enum class Chime { Second, Minute, Hour };
  void SoundChime(Chime slot);
};

// The clock relies on the time text being "hh:mm:ss", two digits each.
bool IsClockText(const std::string& strTime);
// Characters start and start + 1 (from 1) of a clock text as a number.
int ClockField(const std::string& strTime, int start);
