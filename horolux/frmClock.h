// The desk clock's one window: an analogue face that stays square, a caption with time, date and
// day, three chime switches, a 24-hour alarm and a stop-watch on the same face.
#pragma once

#include <cstdint>
#include <string>

#include "form/runtime.h"
#include "table.h"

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

  // Form-level state.
  int16_t intCentreX{0}, intCentreY{0};
  int16_t intRadius{0}, intHalfHeight{0};
  Table<int16_t, 0, 60> intSecX, intSecY;
  Table<int16_t, 0, 60> intMinX, intMinY;
  Table<int16_t, 0, 60> intHourX, intHourY;
  Table<int16_t, 0, 60> intNumX, intNumY;
  Table<int16_t, 0, 60> intTickInX, intTickInY;
  Table<int16_t, 0, 60> intTickOutX, intTickOutY;
  int16_t intPos{0};
  float sngLoop{0};
  int16_t intHour{0}, intMinute{0}, intSecond{0};
  Table<std::string, 0, 7> strDays;
  std::string strToday;
  int16_t intLastHour{0}, intLastMinute{0}, intLastSecond{0};
  int16_t intAlarmHour{0}, intAlarmMinute{0}, intAlarmDialHour{0};
  bool blnAlarmRinging{false};
  bool blnTimerRunning{false};
  double dblStartTick{0};
  std::string strElapsed;
  double dblElapsedLen{0};
  float sngTSeconds{0};
  int16_t intTMinutes{0}, intTHours{0};
  int16_t intTenths{0};
  float sngTSec{0};
  int16_t intTMin{0}, intTHr{0};
  int16_t intTenthBack1{0}, intTenthBack2{0};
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
  static bool ReadAlarmText(const std::string& strAlarm, int16_t& hour, int16_t& minute);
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
