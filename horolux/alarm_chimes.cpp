// The three chimes and the 24-hour alarm. The alarm's state is the caption of lblOnOff: the
// check box and the red dot follow it.
#include "frmClock.h"

using form::CInt;
using form::Len;
using form::Mid;
using form::Val;

namespace {
const char* const kAlarmOff = "ALARM OFF";
const char* const kAlarmOn = "ALARM ON";

bool IsValidTime(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }
}  // namespace

// The alarm time a text gives, read as SetAlarm reads it; false for a text of any other length,
// which SetAlarm leaves unread.
bool frmClock::ReadAlarmText(const std::string& strAlarm, form::Integer& hour, form::Integer& minute) {
  const int length = Len(strAlarm);
  if (length != 5 && length != 4) return false;  // the separator is never looked at
  hour = CInt(Val(Mid(strAlarm, 1, 2)));
  minute = CInt(Val(length == 5 ? Mid(strAlarm, 4, 2) : Mid(strAlarm, 3, 2)));
  return true;
}

void frmClock::SetAlarm() {
  // Any other length keeps the time last read.
  if (!ReadAlarmText(txtAlarmTime.Text, intAlarmHour, intAlarmMinute)) return;
  intAlarmDialHour = intAlarmHour > 11 ? intAlarmHour - 12 : int(intAlarmHour);
  PlaceAlarmDot();
}

// Where the hour hand will point at the alarm time, on the circle of the tick marks' outer ends.
bool frmClock::AlarmDotFits() const {
  return decltype(intTickOutX)::Holds(CInt(intAlarmDialHour * 5 + intAlarmMinute / 12.0));
}

void frmClock::PlaceAlarmDot() {
  // A typed time such as 25.00 points off the dial: the dot is taken off the face rather than
  // drawn somewhere it would be wrong, and comes back once the time fits again.
  if (!AlarmDotFits()) {
    shpCircle3.Visible = false;
    return;
  }
  const int16_t p = CInt(intAlarmDialHour * 5 + intAlarmMinute / 12.0);
  shpCircle3.Left = intTickOutX(p) - shpCircle3.Width / 2;
  shpCircle3.Top = intTickOutY(p) - shpCircle3.Height / 2;
  if (lblOnOff.Caption != kAlarmOff) shpCircle3.Visible = true;
}

void frmClock::chkOnOff_Click() {
  // Setting Value raises this handler once more, nested; it finds the caption unchanged and does
  // the same, so the caption decides and the box follows.
  if (lblOnOff.Caption != kAlarmOff) {
    chkOnOff.Value = 0;
    lblOnOff.Caption = kAlarmOff;
    shpCircle3.Visible = false;
  } else {
    chkOnOff.Value = 1;
    lblOnOff.Caption = kAlarmOn;
    SetAlarm();
    shpCircle3.Visible = AlarmDotFits();
  }
}

void frmClock::txtAlarmTime_Change() {
  // Arms on the time as last read, before this keystroke; SetAlarm inside the click reads the new text.
  if (IsValidTime(intAlarmHour, intAlarmMinute) && chkOnOff.Value == 0) chkOnOff_Click();
  const std::string strAlarm = txtAlarmTime.Text;
  const int length = Len(strAlarm);
  // Disarms on an invalid time as last read, and on a text that forms no valid time itself: an
  // alarm shown as on for 23.60 typed key by key, or for 24.00 pasted over an armed one, would
  // never ring.
  form::Integer hour, minute;
  if (!ReadAlarmText(strAlarm, hour, minute) || !IsValidTime(hour, minute) ||
      !IsValidTime(intAlarmHour, intAlarmMinute)) {
    if (chkOnOff.Value == 1) chkOnOff_Click();
  }
  if (length > 5) txtAlarmTime.Text = "";
}

void frmClock::Timer2_Timer() {
  Width = Height;
  SetAlarm();
  const std::string strTime = form::TimeText();
  if (IsClockText(strTime)) {
    const int hour = ClockField(strTime, 1);
    const int minute = ClockField(strTime, 4);
    if (minute == intAlarmMinute && chkOnOff.Value == 1 && hour == intAlarmHour) {
      // Started again every second of the alarm minute; each start cuts off the one before.
      form::PlayWaveFile(form::AppFile("Alarm.wav"), true);
      blnAlarmRinging = true;
      return;
    }
  }
  blnAlarmRinging = false;
}

void frmClock::SoundChime(Chime slot) {
  struct Twin {
    form::CheckBox& chk;
    form::Integer& intLast;
    int intNow;
    const char* file;
  };
  const Twin twin = slot == Chime::Second   ? Twin{chkS, intLastSecond, intSecond, "SChime.wav"}
                    : slot == Chime::Minute ? Twin{chkM, intLastMinute, intMinute, "MChime.wav"}
                                            : Twin{chkH, intLastHour, intHour, "HChime.wav"};
  if (twin.chk.Value == 1 && twin.intLast != twin.intNow) {
    twin.intLast = twin.intNow;
    form::PlayWaveFile(form::AppFile(twin.file), true);
  }
}

void frmClock::Timer5_Timer() {
  // The alarm drowns the chimes; in second, minute, hour order the later start cuts off the
  // earlier, so a new hour is heard as the hour chime.
  if (!blnAlarmRinging) {
    SoundChime(Chime::Second);
    SoundChime(Chime::Minute);
    SoundChime(Chime::Hour);
  }
  SetDayName();
}
