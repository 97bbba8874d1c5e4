// Sheets: the bonus count-up between them, the speed-up, and the five effects chosen by the sheet number.
#include "frmBounce.h"

namespace {

bool MultipleOf(int n, int k) { return n % k == 0; }
bool BorderPulseSheet(int n) { return n == 7 || n == 11 || n == 13 || n == 17 || n == 23; }
}  // namespace

void frmBounce::subNewSheet() {
  // Count the finished sheet's bonus up on screen; the window waits meanwhile.
  if (intScore > 0) {
    txtCount.Visible = true;
    const int16_t bound = intBonus;
    for (intLoop = 0; intLoop <= bound; ++intLoop) {
      txtCount.Text = "BONUS =" + form::Str(intLoop);
      txtCount.Refresh();
      form::Sleep(30);
    }
    form::Sleep(2500);
  }
  txtCount.Visible = false;

  intSheet = form::Saturated16(intSheet + 1);
  intScore = intScore + intBonus;
  const int n = intSheet;

  if (MultipleOf(n, 5)) {
    intBalls = form::Saturated16(intBalls + 1);
    Timer8.Enabled = true;
  } else {
    Timer8.Enabled = false;
    for (intLoop = 0; intLoop <= 64; ++intLoop) shpBlock(intLoop).FillColor = kGreen;
  }
  if (MultipleOf(n, 4)) {
    Timer4.Enabled = true;
  } else {
    Timer4.Enabled = false;
    shpBall.Height = 255;
    shpBall.Width = 255;
  }
  if (MultipleOf(n, 2)) {
    Timer6.Enabled = true;
  } else {
    Timer6.Enabled = false;
    shpPad.Width = 1456;
  }
  if (MultipleOf(n, 3)) {
    Timer7.Enabled = true;
  } else {
    Timer7.Enabled = false;
    shpBlock(intRedBlock).FillColor = kGreen;
  }
  if (BorderPulseSheet(n)) {
    Timer9.Enabled = true;
  } else {
    Timer9.Enabled = false;
    for (intLoop = 0; intLoop <= 64; ++intLoop) shpBlock(intLoop).BorderWidth = 3;
  }

  intBlocksHit = 0;
  for (intLoop = 0; intLoop <= 64; ++intLoop) {
    blnBlockUp(intLoop) = true;
    shpBlock(intLoop).Visible = true;
  }
  sngLastX = 0;
  blnBallHeld = true;

  int interval = int(form::Int(Timer1.Interval * 0.91));
  if (interval < 20) interval = 20;
  Timer1.Interval = interval;
  if (MultipleOf(n, 12)) {
    if (intStepsPerTick < 2) intStepsPerTick = intStepsPerTick + 1;
    Timer1.Interval = 60;
  }

  shpBall.Left = shpPad.Width / 2 + shpPad.Left;
  shpBall.Top = shpPad.Top - shpBall.Height;
  sngBallDX = 0;
  sngBallDY = 0;
  form::Beep();
  intBlocksHit = 0;
  sngMouseDX = 0;
  sngMouseDY = 0;
  shpPad.Top = 5500;
  intBorderStep = -1;
  intBonus = 180;
  intTicks = 0;
  shpTime.Width = 0;
  Timer10.Enabled = true;
}

// Ball pulse: height and width share one step and each turns it at its own limit.
void frmBounce::Timer4_Timer() {
  auto pulse = [this](form::Property<float>& side) {
    side = side + intBallStep;
    if (side > 500) {
      side = 500;
      intBallStep = -intBallStep;
    } else if (side < 150) {
      side = 150;
      intBallStep = -intBallStep;
    }
  };
  pulse(shpBall.Height);
  pulse(shpBall.Width);
}

// Bat pulse: the width overshoots its limits by up to a step; the bat keeps its centre.
void frmBounce::Timer6_Timer() {
  shpPad.Width = shpPad.Width + intPadStep;
  if (shpPad.Width > 2000) intPadStep = -intPadStep;
  if (shpPad.Width < 800) intPadStep = -intPadStep;
  shpPad.Left = shpPad.Left - intPadStep / 2.0f;
}

// Red blink: the last pick turns green again, then a standing block turns red (or green).
void frmBounce::Timer7_Timer() {
  shpBlock(intRedBlock).FillColor = kGreen;
  if (intBlocksHit < 64) {
    do {
      intRedBlock = form::Int(form::Rnd() * 65);
    } while (!blnBlockUp(intRedBlock));
    form::Shape& block = shpBlock(intRedBlock);
    block.FillColor = block.FillColor == kGreen ? kRed : kGreen;
  }
}

// Colour flicker: one block, standing or not, takes a random colour; green thirteen times in eighteen.
void frmBounce::Timer8_Timer() {
  intLoop = form::Int(form::Rnd() * 65);
  vntColour = int32_t(form::Int(form::Rnd() * 18)) + 1;
  switch (vntColour) {
    case 1:
      vntColour = kOrange;
      break;
    case 2:
      vntColour = kBlue;
      break;
    case 3:
      vntColour = kYellow;
      break;
    case 4:
      vntColour = kMagenta;
      break;
    case 5:
      vntColour = kCyan;
      break;
    default:
      vntColour = kGreen;
      break;
  }
  shpBlock(intLoop).FillColor = vntColour;
}

// Border pulse: all blocks share one border width, turning below 3 and above 28.
void frmBounce::Timer9_Timer() {
  for (intLoop = 0; intLoop <= 64; ++intLoop)
    shpBlock(intLoop).BorderWidth = shpBlock(intLoop).BorderWidth + intBorderStep;
  if (shpBlock(1).BorderWidth > 28 || shpBlock(1).BorderWidth < 3) intBorderStep = -intBorderStep;
}
