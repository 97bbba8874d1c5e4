// Game flow: lost balls, game over and the next game, the sheet clock with its bonus, the status labels.
#include "frmBounce.h"

void frmBounce::subBallLost() {
  blnBallHeld = true;
  shpPad.Top = 5500;
  shpBall.Left = shpPad.Width / 2 + shpPad.Left;
  shpBall.Top = shpPad.Top - shpBall.Height;
  intBalls = intBalls - 1;
  sngBallDX = 0;
  sngBallDY = 0;
  if (intBalls == 0) subNewGame();
}

void frmBounce::subNewGame() {
  if (!blnFirstGame) {
    // The final score and sheet stay up for five seconds; the window waits meanwhile.
    txtDisplay.Visible = true;
    txtDis2.Visible = true;
    txtDis1.Visible = true;
    txtDis1.Text = "SCORE:" + form::Str(intScore);
    txtDis2.Text = "SHEET:" + form::Str(intSheet);
    txtDisplay.Refresh();
    txtDis1.Refresh();
    txtDis2.Refresh();
    form::Sleep(5000);
  }
  txtDisplay.Visible = false;
  txtDis1.Visible = false;
  txtDis2.Visible = false;

  intBonus = 0;
  intBalls = 5;
  intScore = 0;
  intSheet = 0;
  intStepsPerTick = 1;
  subNewSheet();
  intBallStep = 15;
  intPadStep = 50;
  blnFirstGame = false;
}

// The sheet clock: half-second ticks run the time bar up and the bonus down.
void frmBounce::Timer10_Timer() {
  shpTime.Width = shpTime.Width + 43.4f;
  if (shpTime.Width >= 7815) shpTime.Width = 7815;
  intTicks = form::Saturated16(intTicks + 1);
  intBonus = intBonus - 1;
  if (intBonus < 0) intBonus = 0;
  intMinutes = form::Int(intTicks / 60.0);
  if (intMinutes > 2) {
    txtTime.Text = std::string("AGES");
  } else {
    txtTime.Text =
        form::RightOf(form::Str(intMinutes), 2) + ":" + form::RightOf(form::Str(intTicks - 60 * intMinutes), 2);
  }
  txtBonus.Text = form::Str(intBonus);
}

void frmBounce::Timer3_Timer() {
  if (intScore > intHighScore) intHighScore = intScore;
  lblScore.Caption = "SCORE:" + form::Str(intScore);
  lblBalls.Caption = "BALLS:" + form::Str(intBalls);
  lblHighscore.Caption = "HIGHSCORE:" + form::Str(intHighScore);
  lblSheet.Caption = "SHEET:" + form::Str(intSheet);
}
