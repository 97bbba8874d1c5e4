// The rules of the game: the mothership and its bonus, the end of a wave, the end of a game with its
// rating and confetti, and the status labels.
#include <cstdlib>

#include "form1.h"

using form::Int;
using form::Rnd;
using form::Str;

namespace {
// Confetti is drawn in batches so it is seen falling, then the result stays for a while.
constexpr int kConfetti = 10000, kConfettiBatch = 1000;
constexpr double kConfettiBatchMs = 40;
constexpr double kGameOverPauseMs = 2000;

// Mothership multiplier by the distance of the missile from the ship's centre.
int16_t BonusFactor(int d) {
  if (d >= 32) return 1;
  if (d >= 24) return 2;
  if (d >= 16) return 4;
  if (d >= 8) return 8;
  if (d >= 4) return 12;
  if (d >= 2) return 16;
  if (d == 1) return 20;
  return 40;
}
}  // namespace

void Form1::MoveMothership() {
  if (blnMotherOn) {
    if (!blnMotherSound && blnSoundOn) {
      if (blnCanPlay) form::PlayWaveFile(form::AppFile("mother.wav"), true);
      blnMotherSound = true;
    }
    Imgmothership.Move(intMotherX, intMotherY);
    Imgmothership.Visible = true;
    intMotherX += 3;
    intMotherY += intMotherDY;
    intMotherCount += 1;
    if (intMotherCount > 6) {
      intMotherCount = 0;
      intMotherDY = -intMotherDY;
    }
    if (intMotherX > 650) {
      Imgmothership.Visible = false;
      blnMotherOn = false;
    }
  } else {
    blnMotherSound = false;
    if (Int(Rnd() * 250) == 1) {
      blnMotherOn = true;
      intMotherX = -100;
      intMotherY = 70;
      blnMotherSound = false;
    }
  }
}

void Form1::MothershipHit() {
  PlayEffect("expl.wav");
  intBonusFactor = BonusFactor(std::abs(intMotherX - intMissileX + 32));
  if (intGameState < 1) dblScore += 250.0 * intBonusFactor;
  blnMotherOn = false;
  Imgmothership.Visible = false;
  lblbonus.Move(intMotherX, intMotherY);
  lblbonus.Caption = Str(250 * intBonusFactor);
  lblbonus.Visible = true;
  intBonusTicks = 20;
}

void Form1::WaveCleared() {
  intWave += 1;
  if (intWave == 10 || intWave == 20) intLives += 1;
  // Formed wider than 16 bits, so the bonus keeps growing from wave 33 (33 000) on.
  if (intGameState < 1) dblScore += 1000.0 * intWave;
  SetUpWave();
}

void Form1::GameOver() {
  if (intGameState != 2) return;
  for (double threshold : {10000.0, 20000.0, 40000.0, 60000.0, 80000.0}) {
    if (dblScore > threshold) intRating += 1;
  }
  lblGameOver.Visible = true;
  lblRating.Caption = strRating(intRating);
  lblRating.Visible = true;
  lblRating.Refresh();

  for (intI = 1; intI <= kConfetti; ++intI) {
    intJ = Int(Rnd() * 640);
    intK = Int(Rnd() * 480);
    const double a = Rnd(), b = Rnd(), c = Rnd();
    Line(intJ, intK, float(intJ + Int(a * 8)), float(intK + Int(b * 6)), form::RGB(0, int(Int(c * 255)), 0), form::BF);
    if (intI % kConfettiBatch == 0) form::Hold(kConfettiBatchMs);
  }
  intK = 0;
  form::Hold(kGameOverPauseMs);

  lblGameOver.Visible = false;
  lblRating.Visible = false;
  intInvasion = 0;
  Form_DblClick();
  ResetGame();
}

void Form1::Timer3_Timer() {
  if (dblScore > dblHighScore) {
    dblHighScore = dblScore;
    blnNewHigh = true;
    strHighName = "!";
  }
  Label1.Caption = "High Score: " + Str(dblHighScore) + "  (" + strHighName + ")";
  Label2.Caption = "Lives: " + Str(intLives);
  Label3.Caption = "Score: " + Str(dblScore);
  lblwave.Caption = "Wave: " + Str(intWave);
  lblspeed.Visible = false;
}
