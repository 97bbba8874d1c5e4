// Laying the face out for the window's size: square frame, face, hub, stop-watch ring, the twelve
// position tables every hand, numeral, tick mark and the alarm dot take their points from, the
// numerals and the controls pinned to the corners.
#include <cmath>

#include "frmClock.h"

using form::CInt;

void frmClock::Form_Resize() {
  // Side controls only fit a window at least 3015 twips tall.
  if (Height < 3015 && blnShowControls) Form_Click();
  if (Height >= 3015 && !blnShowControls) Form_Click();
  if (Height < 1395) Height = 1395;
  Width = Height;  // both are outer sizes: the frame, as the user sees it, is square

  intCentreX = CInt(ScaleWidth / 2);
  intCentreY = CInt(ScaleHeight / 2);

  // The face: 80 % of the inner width, centred.
  shpCircle1.Left = ScaleWidth / 10;
  shpCircle1.Width = ScaleWidth - 2 * shpCircle1.Left;
  shpCircle1.Height = shpCircle1.Width;
  intRadius = CInt(shpCircle1.Width / 2);
  intHalfHeight = CInt(shpCircle1.Height / 2);
  shpCircle1.Top = intCentreY - intHalfHeight;

  // The hub keeps its stored size and sits on the face's centre.
  shpCircle2.Left = intRadius + shpCircle1.Left - shpCircle2.Width / 2;
  shpCircle2.Top = intHalfHeight + shpCircle1.Top - shpCircle2.Height / 2;

  // The stop-watch ring, concentric at 80 % of the face.
  shpCircle4.Height = shpCircle1.Height * 0.8;
  shpCircle4.Width = shpCircle1.Width * 0.8;
  shpCircle4.Left = intCentreX - shpCircle4.Width / 2;
  shpCircle4.Top = intCentreY - shpCircle4.Height / 2;

  // The position tables, once per resize, so no tick ever computes a sine. Position n lies at
  // (60 - n) steps of 0.1047 rad anticlockwise from 12 o'clock.
  struct Circle {
    form::Array<form::Integer, 0, 60>& X;
    form::Array<form::Integer, 0, 60>& Y;
    double k;
  };
  const Circle circles[] = {{intSecX, intSecY, 0.7}, {intHourX, intHourY, 0.45},    {intMinX, intMinY, 0.6},
                            {intNumX, intNumY, 0.9}, {intTickInX, intTickInY, 0.7}, {intTickOutX, intTickOutY, 0.8}};
  intPos = 60;
  for (sngLoop = 0; sngLoop <= 6.34f; sngLoop = sngLoop + 0.1047f) {
    const double s = std::sin(double(sngLoop)), c = std::cos(double(sngLoop));
    for (const Circle& circle : circles) {
      circle.X(intPos) = CInt(intCentreX - intRadius * circle.k * s);
      circle.Y(intPos) = CInt(intCentreY - intRadius * circle.k * c);
    }
    intPos -= 1;
  }

  // The numerals, roughly centred on their anchors at 0.9 R.
  for (sngLoop = 1; sngLoop <= 12; sngLoop = sngLoop + 1) {
    const int n = int(sngLoop);
    form::Label& numeral = lblNum(n - 1);
    numeral.Caption = form::Str(n);
    numeral.Left = intNumX(5 * n) - 3 * form::Len(numeral.Caption.get());
    numeral.Top = intNumY(5 * n) - 7;
  }

  // The alarm corner, top right.
  lblOnOff.Left = ScaleWidth - lblOnOff.Width;
  chkOnOff.Left = ScaleWidth - chkOnOff.Width;
  chkOnOff.Top = lblOnOff.Top + lblOnOff.Height;

  // The stop-watch corner, bottom left, stacked upwards.
  lblTimer.Top = ScaleHeight - lblTimer.Height - 5;
  cmdTimer.Top = lblTimer.Top - cmdTimer.Height;
  Label2.Top = cmdTimer.Top - Label2.Height;

  // The chime corner, bottom right.
  chkS.Left = ScaleWidth - chkS.Width - 5;
  chkM.Left = chkS.Left - chkM.Width - 10;
  chkH.Left = chkM.Left - chkH.Width - 10;
  chkS.Top = ScaleHeight - chkS.Height - 5;
  chkM.Top = chkS.Top;
  chkH.Top = chkM.Top;
  lblHMS.Left = chkH.Left;
  lblHMS.Top = chkH.Top - lblHMS.Height;
  lblChimes.Left = ScaleWidth - lblChimes.Width + 5;
  lblChimes.Top = Label2.Top;

  PlaceAlarmDot();
  // A stopped stop-watch has no tick to move its hands onto the new face.
  if (blnTimerRunning) PointStopwatchHands();

  // Wipes the tick marks; Timer1 draws them again at the new size within 25 ms.
  Refresh();
}
